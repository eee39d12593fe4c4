#pragma once
// Code help in the editor on top of the analysis: the completion list (with
// the kinds' images and a help box), parameter hints, go-to-definition, and
// the expansion of code templates.
//
// A query looks at the document's text as it stands in the editor, and for
// a script of the project also at the engine function list and the other
// scripts (those open in the editor from their editor text).
#include <QObject>
#include <QPointer>

#include "editor/analysis/uScriptQuery.h"

class QPlainTextEdit;
class QTimer;
class TDocument;
class TEditorEx;
class TScriptAnalysis;
class TfrmMain_edit;

// Replaces `token` left of the caret (when the text there ends with it) by
// the template: later lines take the caret line's indentation, and the
// caret goes where the template's first "|" was. Nothing in a read-only
// editor.
void ExpandTemplate(TEditorEx* editor, const QString& token, const QString& templateText);

// The symbol images of the completion list and the code trees, by the
// image index of a kind (uSynObject.h); 0 a file, 8 a folder.
QPixmap SymbolPixmap(int index);

class TCodeAssist : public QObject {
  Q_OBJECT
 public:
  TCodeAssist(TfrmMain_edit& window, TScriptAnalysis& analysis);

  // The query of a document at its caret (qkPath ignores the caret).
  TSynResults Query(TDocument* doc, TQueryKind kind, const QString& text) const;
  // Opens the completion list at the caret; false when nothing is offered.
  bool ShowCompletion(TDocument* doc);
  // Shows the parameters of the call the caret is in; false when none is known.
  bool ShowParamHint(TDocument* doc);
  // Moves to the declaration of the word at the caret (opening its file).
  bool GoToDefinition(TDocument* doc);
  // Opens the object's file and moves to its name.
  bool GoToObject(const trSynObject& object);

  // What the list and the hint show (for tests).
  const TSynResults& CompletionItems() const { return FItems; }
  QString HelpText() const;
  QString HintText() const { return FHint; }

 private:
  void CharTyped(TDocument* doc, QChar c);
  void Accepted(TEditorEx* editor, const QString& name);
  void ShowHelp(int index);
  void HideHelp();
  TEditorEx* Editor() const;

  TfrmMain_edit& FWindow;
  TScriptAnalysis& FAnalysis;
  QTimer* FCompleteTimer;
  QTimer* FHintTimer;
  QPointer<TDocument> FPending;
  QPointer<TEditorEx> FListEditor;
  TSynResults FItems;
  QString FHint;
  QPointer<QPlainTextEdit> FHelp;  // a child of the editor it shows beside
};
