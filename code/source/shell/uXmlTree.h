#pragma once
// An XML element tree that keeps attributes in the order they were set, for
// files whose attribute order is part of their documented form (the DOM
// writes attributes in hash order).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <deque>

class TXmlTree {
 public:
  explicit TXmlTree(QString tag = QString()) : Tag(std::move(tag)) {}

  // Replaces the value of an attribute that is set, else appends it.
  TXmlTree& Set(const QString& name, const QString& value);
  TXmlTree& Set(const QString& name, int value) { return Set(name, QString::number(value)); }
  // Appends a child element; the reference stays valid as more are added.
  TXmlTree& Add(const QString& tag);

  QString Tag;
  QList<QPair<QString, QString>> Attributes;
  std::deque<TXmlTree> Children;
};

// The document: declaration version "1.0" encoding "UTF-8", elements
// indented by two blanks.
QByteArray XmlTreeBytes(const TXmlTree& root);
// Written through a temporary file renamed over the old one.
bool WriteXmlTree(const TXmlTree& root, const QString& file, QString* error = nullptr);
