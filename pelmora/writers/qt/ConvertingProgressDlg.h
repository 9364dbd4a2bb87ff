#pragma once
// The progress window of a conversion or a segment scan (dialog template 130, caption "Making a
// movie file"): the progress bar 1109, the centred message 1025, the remaining text 235 and
// the time text 234 (right-aligned), and Cancel. Its close button is greyed. Controls keep
// their ids as object names ("id1109" ...); Cancel is "id2".

#include <QDialog>

#include <functional>

#include "pelmora/writers/ConvertingHost.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace pelmora {

class CConvertingProgressDlg : public QDialog, public ProgressFace {
  Q_OBJECT
 public:
  explicit CConvertingProgressDlg(QWidget* parent = nullptr);

  bool Create(const std::string& caption, const std::string& message, std::function<void()> onCancel) override;
  void Show(bool show) override;
  void SetRange(int total) override;
  void SetRemainingText(const std::string& text) override;
  void SetTimeText(const std::string& text) override;
  void Step() override;
  void Destroy() override;

 protected:
  void reject() override;

 private:
  QProgressBar* progress_;
  QLabel* message_;
  QLabel* remaining_;
  QLabel* time_;
  QPushButton* cancel_;
  std::function<void()> onCancel_;
};

}  // namespace pelmora
