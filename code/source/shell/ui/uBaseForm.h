#pragma once
// The root of every window of the program: the common icon, the bitmap and
// language tables, and the registry of live windows that a language switch
// walks through.
//
// Construction order: a concrete window builds its components in its own
// constructor and then calls FinishCreate(), which loads the icon and runs
// ApplyBitmaps and ApplyLanguage (virtual calls do not reach a derived class
// from a base constructor, hence the explicit step).
#include <QList>
#include <QWidget>

class TImageList;

class TfrmBase : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmBase(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TfrmBase() override;

  // The class name the tables know this window by (its Qt class name).
  QString FormClassName() const { return QString::fromLatin1(metaObject()->className()); }

  // Sets the pictures named by the bitmap table for this window class.
  virtual void ApplyBitmaps();
  // Sets the texts named by the current language for this window class;
  // windows that build texts of their own extend it.
  virtual void ApplyLanguage();

  // Image 0 is the check mark used in menus.
  TImageList* CheckImages() const { return FCheckImages; }

  // Every TfrmBase alive right now, oldest first.
  static QList<TfrmBase*> LiveWindows();
  // Runs ApplyLanguage on every live window (after a language switch).
  static void ApplyLanguageToAll();

  // The main window, over which dialogs centre themselves (null before it exists).
  static QWidget* MainForm();
  static void SetMainForm(QWidget* form);

  // Centres the window on the screen (or on `over` when given).
  void CenterOn(const QWidget* over = nullptr);

 protected:
  // Called once by the concrete class at the end of its constructor.
  void FinishCreate();
  bool Created() const { return FCreated; }

 private:
  void LoadIcon();
  TImageList* FCheckImages;
  bool FCreated = false;
};
