#pragma once
// CamCfgSetDlg: "Update of camera configuration information" (template 465). For every DE-5
// camera of a list it shows the stored camera head configuration beside the heads connecting
// now and asks whether the configuration is to be updated: "Yes" takes the heads connecting
// now, "No" keeps it, "Detail setting" edits it port by port (CamCfgDetailDlg). The dialog
// decides only; the control bar applies the answer (it runs the dialog as ICameraConfigRun).

#include <map>
#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"
#include "common/camctl/CamInfoParams.h"
#include "pelmora/cambar/CameraBarHosts.h"

namespace pelmora {

class CDevCtlDoc;
class CToolTipListCtrl;

class CamCfgSetDlg : public CBaseDialog, public ICameraConfigRun {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplate = 465;
  static constexpr int kIdIcon = 1804;
  static constexpr int kIdMessage = 1800;
  static constexpr int kIdConfigCaption = 1805;
  static constexpr int kIdConnectedCaption = 1806;
  static constexpr int kIdConfigList = 1802;
  static constexpr int kIdConnectedList = 1803;
  static constexpr int kIdQuestion = 1801;
  static constexpr int kIdYes = 1;
  static constexpr int kIdNo = 2;
  static constexpr int kIdDetail = 4;
  static constexpr int kStringDiffers = 4029;
  static constexpr int kStringLosesImages = 4030;
  // m_resultMode
  static constexpr int kResultNo = 0;
  static constexpr int kResultYes = 1;
  static constexpr int kResultDetail = 2;

  CamCfgSetDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent = nullptr);

  int GetResultMode() const { return m_resultMode; }
  const std::map<std::string, std::string>& GetDetailTexts() const { return m_detailTexts; }
  bool IsConfigurationCurrent() const;
  int GetHeadConnectionState() const;
  static bool IsOwnHeadConnected(CDevCtlDoc* doc);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDetailSetting();

  // The control bar's view of the dialog.
  bool NothingToChange() override { return IsConfigurationCurrent(); }
  int DoModal() override { return CBaseDialog::DoModal(); }
  int Choice() override { return m_resultMode; }
  std::map<std::string, std::string> NewConfigurations() override { return m_detailTexts; }

  // The text of the message area ("\r\n" between lines).
  const std::string& MessageText() const { return m_messageText; }
  CToolTipListCtrl* ConfigList() const { return m_configList; }
  CToolTipListCtrl* ConnectedList() const { return m_connectedList; }
  // The camera table file that names the heads (the program's by default).
  std::string cameraTablePath;

 private:
  void SetupHeadListColumns(CToolTipListCtrl* list, bool configuration);
  int FillHeadList(CToolTipListCtrl* list, const CBaseInfoParam& heads, bool configuration);
  void AppendRow(CToolTipListCtrl* list, const std::vector<std::string>& cells);
  bool LosesImages() const;
  // A line for every connected camera's head text (G_CAMINFO, L_POINFO) that is not a list of
  // entries the dialog can read.
  std::vector<std::string> HeadTextFaults() const;

  std::vector<CDevCtlDoc*> m_docs;
  CToolTipListCtrl* m_configList = nullptr;
  CToolTipListCtrl* m_connectedList = nullptr;
  int m_resultMode = kResultNo;
  std::map<std::string, std::string> m_detailTexts;
  std::string m_messageText;
};

}  // namespace pelmora
