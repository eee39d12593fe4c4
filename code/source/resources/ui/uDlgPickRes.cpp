/*
 * Lists the filled items of one collection, each with an optional thumbnail scaled into a 48-pixel
 * square, in a list that allows several rows to be chosen. Every row carries its item's ID, and
 * ChosenIDs collects the IDs of the selected rows. Execute runs the dialog without a parent and
 * returns those IDs only on OK.
 */
#include "resources/ui/uDlgPickRes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "resources/uKelRes.h"
#include "shell/uSettingLanguage.h"

namespace {
constexpr int kThumbSize = 48;
}

TdlgPickRes::TdlgPickRes(const TKelRes& res, const TThumbnail& thumbnail, QWidget* parent)
    : TfrmBaseDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(tr("Choose one or more resources:"), this);
  title->setObjectName("lblTitle");
  lstItems = new QListWidget(this);
  lstItems->setObjectName("lstItems");
  lstItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstItems->setIconSize(QSize(kThumbSize, kThumbSize));
  for (const TKelResItem* item : res.Items()) {
    // Empty items are skipped, so row numbers do not match item indexes. That is why each row
    // stores its ID in the user role.
    if (item->Empty()) continue;
    // A row reads as "ID  Name", or as the ID alone when the item has no name.
    const QString text = item->Name().isEmpty()
                             ? QString::number(item->ID())
                             : QStringLiteral("%1  %2").arg(item->ID()).arg(item->Name());
    auto* row = new QListWidgetItem(text, lstItems);
    row->setData(Qt::UserRole, item->ID());
    // When no thumbnail function is given, or it returns a null image, the row has no icon.
    const QImage picture = thumbnail ? thumbnail(*item) : QImage();
    if (!picture.isNull())
      row->setIcon(QPixmap::fromImage(picture.scaled(kThumbSize, kThumbSize, Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation)));
  }
  if (lstItems->count() > 0) lstItems->setCurrentRow(0);
  layout->addWidget(title);
  layout->addWidget(lstItems);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName("btnOK");
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName("btnCancel");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  SetDefaultButton(ok);
  connect(ok, &QPushButton::clicked, this, [this] { Done(1); });
  connect(cancel, &QPushButton::clicked, this, [this] { Done(2); });
  // A double-click accepts the dialog, the same as OK.
  connect(lstItems, &QListWidget::itemDoubleClicked, this, [this] { Done(1); });
  resize(360, 420);
  FinishCreate();
  // With no filled items, the title shows a message and OK is disabled, leaving Cancel as the only
  // way out.
  if (lstItems->count() == 0) {
    title->setText(GetMsg(QStringLiteral("Msg_PickResEmpty")));
    ok->setEnabled(false);
  }
}

QList<int> TdlgPickRes::ChosenIDs() const {
  // IDs come back in row order, not in the order the rows were clicked.
  QList<int> ids;
  for (int row = 0; row < lstItems->count(); ++row)
    if (lstItems->item(row)->isSelected()) ids << lstItems->item(row)->data(Qt::UserRole).toInt();
  return ids;
}

QList<int> TdlgPickRes::Execute(const TKelRes& res, const TThumbnail& thumbnail) {
  TdlgPickRes dialog(res, thumbnail);
  return dialog.Exec() == 1 ? dialog.ChosenIDs() : QList<int>();
}
