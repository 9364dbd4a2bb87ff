#pragma once
// "ORVIK3 firmware update": the window of the firmware writing. A 500 ms timer runs one step of
// the writing at a time (the timer is stopped while a step runs and started again after it);
// CANCEL asks the writing to stop and becomes "Exit" at the end. Enter and Escape are swallowed.

#include <memory>
#include <string>
#include <vector>

#include <QTimer>

#include "common/ui/BaseDialog.h"
#include "qvutility/core/RFWriter.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qvutility {

class CRFWriteDlg : public pelmora::CBaseDialog, public RFWriteView {
  Q_OBJECT
 public:
  CRFWriteDlg(CZeloV5Ctl& host, const std::vector<CSFormatDt>& records, int16_t node, QWidget* parent = nullptr);
  ~CRFWriteDlg() override;

  void SetTimeOut(unsigned ms) { machine_->SetTimeOut(ms); }
  CRFWriteMachine& Machine() { return *machine_; }
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  // The button 1025.
  void OnButton();

  // RFWriteView
  void SetPhaseTitle(const std::string& text, bool visible) override;
  void SetProgressTitle(const std::string& text) override;
  void SetAction(const std::string& text, bool visible) override;
  void SetOverall(int value) override;
  void SetPhase(int value) override;
  void ShowResult(const std::string& text) override;
  void SetButton(const std::string& text, bool enabled) override;
  void PlayClip(int clip) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void RunStep();

  std::unique_ptr<CRFWriteMachine> machine_;
  QTimer tick_;
  QTimer animation_;
  int frame_ = 0;
  int clip_ = 0;
  QLabel *animationLabel_ = nullptr, *phaseTitle_ = nullptr, *action_ = nullptr, *progressTitle_ = nullptr;
  QLabel *icon_ = nullptr, *result_ = nullptr;
  QProgressBar *overall_ = nullptr, *phase_ = nullptr;
  QPushButton* button_ = nullptr;
};

}  // namespace qvutility
