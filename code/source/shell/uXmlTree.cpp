/*
 * Builds an element tree whose attributes keep their insertion order, then serialises it with
 * QXmlStreamWriter depth first, writing each element's attributes before its children.
 */
#include "shell/uXmlTree.h"

#include <QXmlStreamWriter>

#include "shell/uFileHelpers.h"

TXmlTree& TXmlTree::Set(const QString& name, const QString& value) {
  // Exact-name linear search. Setting "w" twice keeps its first position with the new value, so
  // the written order is the order of first setting.
  for (auto& attribute : Attributes)
    if (attribute.first == name) {
      attribute.second = value;
      return *this;
    }
  Attributes.append({name, value});
  return *this;
}

TXmlTree& TXmlTree::Add(const QString& tag) {
  // Children is a deque, whose emplace_back leaves references to existing elements valid; a QList
  // could reallocate and invalidate them.
  Children.emplace_back(tag);
  return Children.back();
}

static void WriteElement(QXmlStreamWriter& xml, const TXmlTree& element) {
  xml.writeStartElement(element.Tag);
  for (const auto& attribute : element.Attributes) xml.writeAttribute(attribute.first, attribute.second);
  for (const TXmlTree& child : element.Children) WriteElement(xml, child);
  xml.writeEndElement();
}

QByteArray XmlTreeBytes(const TXmlTree& root) {
  QByteArray data;
  QXmlStreamWriter xml(&data);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(2);
  xml.writeStartDocument(QStringLiteral("1.0"));
  WriteElement(xml, root);
  xml.writeEndDocument();
  return data;
}

bool WriteXmlTree(const TXmlTree& root, const QString& file, QString* error) {
  // The whole document is built in memory before the file is touched.
  return WriteFileAtomic(file, XmlTreeBytes(root), error);
}
