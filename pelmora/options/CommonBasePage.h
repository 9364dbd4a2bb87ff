#pragma once
// The base of the pages that show camera settings: the connection indicator at the top (icon
// 1902 and text 1903) and the enabling by the connected cameras' common state (1 READY, 2 VIEW,
// 3 ARM, 0 mixed, 4 no camera). Mode 0 is the Options sheet, mode 1 the camera-connection
// sheet. CConnectionSettingPage edits the working switch of the settings sent at connection.

#include "pelmora/options/OptionSheets.h"

class QGridLayout;
class QLabel;

namespace pelmora {

class CCommonBasePage : public COptionPage {
  Q_OBJECT
 public:
  // The indicator's icon resources.
  static constexpr int kIconEffective = 284;
  static constexpr int kIconInvalid = 202;
  static constexpr int kIconNotConnected = 302;

  CCommonBasePage(unsigned templateId, int captionId, int mode, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnSetActive() override;
  // Enables or disables the page's value controls (by default every child control but the
  // indicator).
  virtual void EnableControls(bool enable);
  void UpdateConnectIndicator();
  void HideConnectIndicator();
  // The icon resource the indicator shows now (0 when hidden).
  int IndicatorIcon() const { return indicatorIcon_; }
  // True when the camera state enables camera values (1, 2 or 4).
  bool StateAllowsValues() const { return m_nCamState == 1 || m_nCamState == 2 || m_nCamState == 4; }
  bool InConnectSheet() const { return m_nMode == 1; }
  const OptionSheetEnv* Env() const;

  int m_nCamState = 0;
  bool m_bDisabled = false;
  int m_nMode = 0;
  COptionPropertySheetBase* m_pSheet = nullptr;

 protected:
  // The page's own controls go below the indicator into this grid.
  QGridLayout* Grid() const { return grid_; }

 private:
  QGridLayout* grid_;
  int indicatorIcon_ = 0;
};

class CConnectionSettingPage : public CCommonBasePage {
  Q_OBJECT
 public:
  explicit CConnectionSettingPage(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  // The working switch follows the radios when the page is left.
  bool OnKillActive() override;
};

}  // namespace pelmora
