/*
 * Help dialog listing the scene canvas's mouse and key shortcuts in a two-column grid, with a
 * Close button below. Each label gets a numbered object name so that the language table can
 * replace its designed text.
 */
#include "shell/ui/uDlgHotKey.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// Designed texts; the language table replaces them (labels lblKeyN / lblDoN).
const char* const kShortcuts[][2] = {
    {"Click", "Select an object"},
    {"Ctrl+Click", "Add or remove an object from the selection"},
    {"Drag on empty space", "Select the objects inside the frame"},
    {"Drag a selected object", "Move the selection"},
    {"Ctrl+Arrow keys", "Move the selection by one pixel"},
    {"Shift+Arrow keys", "Resize the selection by one pixel"},
    {"Ctrl+C / Ctrl+V", "Copy and paste the selection"},
    {"Delete", "Delete the selection"},
    {"Mouse wheel", "Scroll the scene"},
};
}  // namespace

// Rows are numbered from 1, so the names run lblKey1/lblDo1 up to lblKey9/lblDo9. FinishCreate
// comes last so that the table texts overwrite the designed ones.
TdlgHotKey::TdlgHotKey(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("dlgHotKey"));
  auto* grid = new QGridLayout(this);
  int row = 0;
  for (const auto& entry : kShortcuts) {
    auto* key = new QLabel(QString::fromLatin1(entry[0]), this);
    key->setObjectName(QStringLiteral("lblKey%1").arg(row + 1));
    auto* effect = new QLabel(QString::fromLatin1(entry[1]), this);
    effect->setObjectName(QStringLiteral("lblDo%1").arg(row + 1));
    grid->addWidget(key, row, 0);
    grid->addWidget(effect, row, 1);
    ++row;
  }
  auto* close = new QPushButton(tr("Close"), this);
  close->setObjectName(QStringLiteral("btnClose"));
  grid->addWidget(close, row, 1, Qt::AlignRight);
  connect(close, &QPushButton::clicked, this, [this] { Done(1); });
  SetDefaultButton(close);
  FinishCreate();
}

// The dialog runs modally on the stack and is destroyed on return; its result is ignored.
void TdlgHotKey::Execute() {
  TdlgHotKey dialog;
  dialog.Exec();
}
