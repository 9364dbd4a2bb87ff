#pragma once
// Small pieces every dialog uses: controls named by their numeric id ("id1385"), the up-down
// arrows of an edit, a combo box that reports its list opening and closing, and modal results
// in the numbers callers compare against.

#include <QComboBox>
#include <QDialog>
#include <QString>
#include <QWidget>

#include <string>

class QAbstractButton;
class QLineEdit;

namespace pelmora {

// Modal results.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
inline constexpr int kIdWizFinish = 12325;

// Names the control after its id ("id1385") and returns it.
template <class W>
W* WithId(W* widget, int id) {
  widget->setObjectName(QStringLiteral("id%1").arg(id));
  return widget;
}

// The control of that id below `root` (null when there is none or it has another class).
template <class W>
W* Control(const QWidget* root, int id) {
  return root ? root->findChild<W*>(QStringLiteral("id%1").arg(id)) : nullptr;
}
QWidget* ControlWidget(const QWidget* root, int id);

// Enables, shows or reads the text of the control of an id (nothing when it is missing).
void EnableControl(const QWidget* root, int id, bool enable);
void ShowControl(const QWidget* root, int id, bool show);
bool IsControlEnabled(const QWidget* root, int id);
std::string ControlText(const QWidget* root, int id);
void SetControlText(const QWidget* root, int id, const std::string& text);
// The button's check state; false without a button.
bool IsButtonChecked(const QAbstractButton* button);
// Hides the window when it is shown (nothing without a window).
void HideWindowIfVisible(QWidget* window);

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

// Runs the dialog modally and answers kIdOk or kIdCancel.
int RunModal(QDialog& dialog);

// The up-down arrows beside an edit. Each press reports a delta: the up arrow gives `upDelta`
// (+1 for arrows over an ascending range, -1 where the control's range is the default one),
// the down arrow its negation.
class UpDown : public QWidget {
  Q_OBJECT
 public:
  explicit UpDown(int upDelta = 1, QWidget* parent = nullptr);
  // Presses one arrow as a click would.
  void Press(bool up);

 signals:
  void deltaPos(int delta);

 private:
  int upDelta_;
};

// A combo box that reports its list dropping down and closing up.
class NotifyingCombo : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  void showPopup() override;
  void hidePopup() override;

 signals:
  void dropDown();
  void closeUp();
};

}  // namespace pelmora
