/*
 * Prints or previews an editor's text through the QScintilla printer, or writes it to a PDF file,
 * with each page headed by the file name and the page number. Each of the three entry points first
 * clears the editor's occurrence marks and then builds a TEditorPrinter from the title. That
 * printer's formatPage draws the header and shrinks the printable area before the text is laid
 * out. The printer lives on the stack of each call, so it exists only while its dialog or PDF
 * output runs.
 */
#include "editor/ui/uEditorPrint.h"

#include <Qsci/qsciprinter.h>

#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

#include "editor/ui/uEditorEx.h"

namespace {
// Pages headed by the document's name and the page number.
class TEditorPrinter : public QsciPrinter {
 public:
  // Only the file name part of the title is kept, so a title of /a/b.js heads each page as b.js;
  // the same name is given to the print system as the document name.
  explicit TEditorPrinter(const QString& title) : FTitle(QFileInfo(title).fileName()) {
    // Long lines wrap at word boundaries instead of being cut at the page edge.
    setWrapMode(QsciScintilla::WrapWord);
    setDocName(FTitle);
  }

  // Called for each page both when measuring (drawing false) and when painting, and the area
  // shrinks the same way in both cases so measured and printed page breaks agree. The header takes
  // one font line plus 6 pixels: the text, a 2-pixel gap, the rule, and the rest as space before
  // the body.
  void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override {
    const QFontMetrics metrics(painter.font());
    const int height = metrics.height() + 6;
    if (drawing) {
      const QRect header(area.left(), area.top(), area.width(), metrics.height());
      painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, FTitle);
      // Drawn into the same header rectangle as the title, but right-aligned, so the page number
      // sits at the far edge.
      painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, QString::number(pageNumber));
      painter.drawLine(area.left(), area.top() + metrics.height() + 2, area.right(), area.top() + metrics.height() + 2);
    }
    area.setTop(area.top() + height);
  }

 private:
  QString FTitle;
};

}  // namespace

// Returns false for a null editor or a cancelled dialog; otherwise it returns the printer's
// printRange result.
bool PrintDocument(QWidget* parent, TEditorEx* editor, const QString& title) {
  if (!editor) return false;
  editor->ClearOccurrences();  // screen marks are no part of the page
  TEditorPrinter printer(title);
  QPrintDialog dialog(&printer, parent);
  // Lets the user pick any page range from 1 to 9999.
  dialog.setMinMax(1, 9999);
  const bool selection = editor->HasSelection();
  // The selection choice is offered only when the editor has a selection, and in that case it is
  // also preselected.
  dialog.setOption(QAbstractPrintDialog::PrintSelection, selection);
  if (selection) printer.setPrintRange(QPrinter::Selection);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The cast reaches QPrinter's own printRange getter, which QsciPrinter's printRange overloads
  // hide. Both the dialog choice and a live selection are required. Only whole lines from the
  // selection's first line to its last line are printed, and the columns are dropped.
  if (static_cast<QPrinter&>(printer).printRange() == QPrinter::Selection && selection) {
    int fromLine, fromIndex, toLine, toIndex;
    editor->getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
    return printer.printRange(editor, fromLine, toLine);
  }
  return printer.printRange(editor);
}

void PreviewDocument(QWidget* parent, TEditorEx* editor, const QString& title) {
  if (!editor) return;
  editor->ClearOccurrences();
  TEditorPrinter printer(title);
  QPrintPreviewDialog dialog(&printer, parent);
  // Each paint request from the preview, such as after a zoom or page setup change, lays out the
  // whole text again into the same printer object.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&printer, editor](QPrinter*) { printer.printRange(editor); });
  dialog.exec();
}

// No dialog is shown: the output format and file are set directly, and the result is printRange's,
// or false for a null editor.
bool PrintDocumentToPdf(TEditorEx* editor, const QString& title, const QString& pdfPath) {
  if (!editor) return false;
  editor->ClearOccurrences();
  TEditorPrinter printer(title);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdfPath);
  return printer.printRange(editor);
}
