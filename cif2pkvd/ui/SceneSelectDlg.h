#pragma once
// The scene dialog of the import server: every scene of the open cartridge in a list (type, ID,
// scene number, trigger time, frame rate, first and last frame), the selected scene's first
// frame previewed, and OK for a vi or zr2 scene.

#include <QDialog>
#include <QTableWidget>
#include <QString>

class QLabel;
class QPushButton;

namespace cif2pkvd {

class SceneReader;
class RGBObject;

class CJazSceneList : public QTableWidget {
 public:
  explicit CJazSceneList(QWidget* parent) : QTableWidget(parent) {}
  int Init(SceneReader* reader);
  void FillRows();
  // The focused row, or -1.
  int GetFocusedItem() const;
  // The read failure naming the scenes whose rows are not shown; empty when every row is.
  QString UnreadableNote() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  SceneReader* m_reader = nullptr;
};

class CSceneSelectDlg : public QDialog {
 public:
  static constexpr int kTemplate = 211;
  CSceneSelectDlg(int chosen, SceneReader* reader, const QString& caption, QWidget* parent = nullptr);

  void SetMessage(const QString& message) { m_messageText = message; }
  int Chosen() const { return m_chosen; }
  CJazSceneList* List() const { return m_list; }
  QPushButton* OkButton() const { return m_ok; }
  QLabel* MessageLine() const { return m_message; }
  QWidget* Preview() const { return m_preview; }
  int exec() override;
  void accept() override;

 protected:
  // Message boxes with only an OK button; replaced by tests.
  virtual void showMessage(const QString& text);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void selectionChanged();

  SceneReader* m_reader;
  int m_chosen;
  int m_handled = -1;  // the row whose selection was last handled
  QString m_caption, m_messageText;
  CJazSceneList* m_list;
  QWidget* m_preview;
  QLabel* m_message;
  QPushButton* m_ok;
  QPushButton* m_cancel;
};

}  // namespace cif2pkvd
