#pragma once
// Printing of a document: the print dialog (page range, selection, copies)
// or a preview, each page headed with the file name and page number.
#include <QString>

class QWidget;
class TEditorEx;

// Shows the print dialog and prints; false when cancelled.
bool PrintDocument(QWidget* parent, TEditorEx* editor, const QString& title);
void PreviewDocument(QWidget* parent, TEditorEx* editor, const QString& title);
// Prints the whole document into a PDF file; false when it failed.
bool PrintDocumentToPdf(TEditorEx* editor, const QString& title, const QString& pdfPath);
