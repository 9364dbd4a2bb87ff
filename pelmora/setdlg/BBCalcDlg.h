#pragma once
// CBBCalcDlg: the small caption-less progress window of a black-balance calculation (template
// 129). It starts the measurement on each camera (G_BB set to an empty text), one document per
// physical camera at a time, shows a status line per camera, and ends when every camera has
// reported "VALID" or "NONE" (kIdOk only when none failed) or when the time-out expires
// (kIdCancel). The control bar hands it every change of a camera's G_BB while it runs.

#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"
#include "pelmora/cambar/CameraBarHosts.h"

class QLabel;
class QTimer;

namespace pelmora {

class CDevCtlDoc;

class CBBCalcDlg : public CBaseDialog, public IBBCalcRun {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplate = 129;
  static constexpr int kIdStatus = 1016;
  static constexpr int kTimerId = 10000;
  static constexpr int kStringCalculating = 247;
  // The window: 12 pixels per camera line below 80 pixels of frame and heading.
  static constexpr int kLineHeight = 12;
  static constexpr int kBaseHeight = 80;
  static constexpr int kStatusMargin = 20;
  static constexpr int kWindowWidth = 281;
  // Camera kinds that measure their own black balance: VOKA Eye, QV, WK.
  static constexpr int kKindVoka = 0;
  static constexpr int kKindQv = 1;
  static constexpr int kKindWk = 5;

  CBBCalcDlg(const std::vector<CDevCtlDoc*>& docs, int timeoutMs, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  int DoModal() override;
  void OnBBStatusChanged(CDevCtlDoc* doc) override;
  std::string ErrorText() const override { return GetStatusListText(); }
  // "\t%-19s\t%s\n" per camera: its title (with " CAMERA " and the head port when the camera
  // table gives one) and its G_BB text.
  std::string GetStatusListText() const;
  // The time-out (kTimerId) ends the dialog with kIdCancel.
  void OnTimer(int id);

  const std::vector<CDevCtlDoc*>& Documents() const { return m_docs; }
  const std::vector<CDevCtlDoc*>& Waiting() const { return m_waiting; }
  const std::vector<CDevCtlDoc*>& Running() const { return m_running; }
  int Timeout() const { return m_timeout; }
  bool IsTimerActive() const;
  // The result the dialog ended with (0 while it runs).
  int EndResult() const { return m_endResult; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  static bool TakesPart(CDevCtlDoc* doc);
  void FitToCameraCount();
  void FitStatus();
  void StartCalculations();
  // Starts the next waiting head of the camera whose measurement ended; it stays waiting until
  // its own end is reported.
  void StartNextHead(CDevCtlDoc* finished);
  void UpdateStatusText();
  void Finish(int result);

  std::vector<CDevCtlDoc*> m_docs;
  std::vector<CDevCtlDoc*> m_waiting;
  std::vector<CDevCtlDoc*> m_running;
  int m_timeout;
  bool m_active = false;
  // A camera failed its measurement (NONE) or refused to start it.
  bool m_failed = false;
  int m_endResult = 0;
  // Cameras that reported while the measurements were being started.
  std::vector<CDevCtlDoc*> m_earlyReports;
  QLabel* m_status = nullptr;
  QTimer* m_timer = nullptr;
  QPoint m_dragOffset;
};

}  // namespace pelmora
