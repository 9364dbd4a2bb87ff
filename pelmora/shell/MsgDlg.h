#pragma once
// The modeless message window (dialog 129): one text (control 1016) that long operations show
// while they run.

#include <QDialog>
#include <string>

class QLabel;

namespace pelmora {

class CMsgDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CMsgDlg(QWidget* parent = nullptr);
  void SetText(const std::string& text);
  std::string Text() const;

 private:
  QLabel* text_;
};

}  // namespace pelmora
