/*
 * Provides a find window over a scene document: the window has no parent and stays on top. The
 * radio buttons pick a criterion, which Criterion reads back. The Find button, or Return in the
 * text box, runs FindNext. FindNext searches the project starting from the first selected object.
 * On a match, the found spirit becomes the only selection, and that selection is the starting
 * point for the next search.
 */
#include "design/ui/uFind.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/uKelSpirit.h"
#include "model/uSceneDocument.h"

namespace {

// The white header with a bold title and one line of text, as the program's
// small dialogs have it.
QWidget* MakeHeader(QWidget* parent, const char* titleName, const QString& title, const char* textName,
                    const QString& text) {
  // Builds a frame with a white window background that holds a bold title label and, optionally,
  // one plain text label, laid out top to bottom.
  auto* header = new QFrame(parent);
  header->setObjectName(QStringLiteral("pnlHeader"));
  header->setAutoFillBackground(true);
  QPalette palette = header->palette();
  palette.setColor(QPalette::Window, Qt::white);
  header->setPalette(palette);
  auto* layout = new QVBoxLayout(header);
  auto* titleLabel = new QLabel(title, header);
  titleLabel->setObjectName(QString::fromLatin1(titleName));
  QFont bold = titleLabel->font();
  bold.setBold(true);
  titleLabel->setFont(bold);
  layout->addWidget(titleLabel);
  // A null textName gives a header with only the title.
  if (textName) {
    auto* textLabel = new QLabel(text, header);
    textLabel->setObjectName(QString::fromLatin1(textName));
    layout->addWidget(textLabel);
  }
  return header;
}

}  // namespace

TfrmFind::TfrmFind(TSceneDocument& doc, QWidget* parent) : TfrmBaseShow(parent), FDoc(doc) {
  setObjectName(QStringLiteral("frmFind"));
  setWindowTitle(QStringLiteral("查找"));
  // Only the system menu: no minimize or maximize.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  layout->addWidget(MakeHeader(this, "lblTitle", QStringLiteral("查找精灵"), "lblHint",
                               QStringLiteral("选择条件查找精灵。")));
  auto* body = new QVBoxLayout;
  body->setContentsMargins(12, 4, 12, 0);
  auto radio = [&](const char* name, const QString& caption) {
    auto* button = new QRadioButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    body->addWidget(button);
    return button;
  };
  radbtnSpiritID = radio("radbtnSpiritID", QStringLiteral("精灵ID"));
  radbtnSpiritName = radio("radbtnSpiritName", QStringLiteral("精灵名称"));
  radbtnSpiritMemo = radio("radbtnSpiritMemo", QStringLiteral("精灵描述"));
  radbtnCoordParentID = radio("radbtnCoordParentID", QStringLiteral("相对坐标的父亲精灵ID"));
  radbtnSizeParentID = radio("radbtnSizeParentID", QStringLiteral("相对尺寸的父亲精灵ID"));
  // Spirit ID is the default criterion.
  radbtnSpiritID->setChecked(true);
  edtFindText = new QLineEdit(this);
  edtFindText->setObjectName(QStringLiteral("edtFindText"));
  body->addWidget(edtFindText);
  btnFind = new QPushButton(QStringLiteral("查找(&F)"), this);
  btnFind->setObjectName(QStringLiteral("btnFind"));
  body->addWidget(btnFind, 0, Qt::AlignRight);
  layout->addLayout(body);
  connect(btnFind, &QPushButton::clicked, this, [this] { FindNext(); });
  // Return in the text box searches the same way the button does.
  connect(edtFindText, &QLineEdit::returnPressed, this, [this] { FindNext(); });
  FinishCreate();
}

// The buttons are tested in this order. If none of the listed ones is checked, spirit ID is
// returned.
TFindBy TfrmFind::Criterion() const {
  if (radbtnSpiritName->isChecked()) return TFindBy::Name;
  if (radbtnSpiritMemo->isChecked()) return TFindBy::Description;
  if (radbtnCoordParentID->isChecked()) return TFindBy::CoordParentID;
  if (radbtnSizeParentID->isChecked()) return TFindBy::SizeParentID;
  return TFindBy::SpiritID;
}

bool TfrmFind::FindNext() {
  // The layer tree's focused row is the first selected object.
  const QList<TKelUI*> selected = FDoc.SelectedObjects();
  // The first selected object is the starting point; with no selection, nullptr is passed.
  TKelSpirit* found = FindSpirit(*FDoc.Project(), Criterion(), edtFindText->text(),
                                 selected.isEmpty() ? nullptr : selected.first());
  // When nothing matches, the selection is left untouched.
  if (!found) return false;
  FDoc.SelectOnly(found);
  return true;
}
