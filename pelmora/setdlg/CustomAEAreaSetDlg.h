#pragma once
// CCustomAEAreaSetDlg "Custom AOI" (template 457): the modeless window in which the operator
// types the auto-exposure rectangle of a QV camera, its lower-left corner relative to the image
// centre and its size in pixels ("x y width height", camera parameter 2062). While it is shown
// the camera's view is at fit magnification; OK and Cancel put the earlier magnification back,
// Cancel also the area it found. Enter applies, Escape does not close.

#include <cstdint>
#include <string>
#include <utility>

#include "common/ui/BaseDialog.h"

class QKeyEvent;

namespace pelmora {

class CDevCtlDoc;

class CCustomAEAreaSetDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplate = 457;
  static constexpr int kIdX = 1765, kIdY = 1766, kIdWidth = 1767, kIdHeight = 1768;
  static constexpr int kIdApply = 4;
  static constexpr int kIdCentre = 1931;
  static constexpr int kParamMagnification = 1088;

  CCustomAEAreaSetDlg(CDevCtlDoc* doc, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  // Saves the camera's area and magnification, switches to fit and shows the area.
  void Reinitialize();
  void ShowArea();
  // Read-only edits and disabled OK, Cancel and centring while the camera is busy (0).
  void EnableControls(bool enable);
  bool Validate();
  void Apply();
  void Restore();
  void OnCentre();
  void UpdateApplyButton();
  // Whether OK or Cancel closed it since it was last initialised.
  bool IsClosed() const { return m_bClosed; }

  void OnOK() override;
  void OnCancel() override;

  int32_t m_width = 1, m_height = 1, m_x = 1, m_y = 1;
  std::string m_savedArea;
  std::string m_savedMagnification;
  std::pair<int32_t, int32_t> m_xRange{-640, 639};
  std::pair<int32_t, int32_t> m_yRange{-512, 511};
  std::pair<int32_t, int32_t> m_widthRange{1, 1280};
  std::pair<int32_t, int32_t> m_heightRange{1, 1024};

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void NotifyMagnification();
  std::string AreaText() const;
  CDevCtlDoc* m_pDoc;
  bool m_bClosed = false;
};

}  // namespace pelmora
