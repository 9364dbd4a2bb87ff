#pragma once
// CamCfgDetailDlg: "Detail setting of camera configuration" (template 489). One row per port of
// every DE-5 camera of the list, the head of each port chosen in place; "Yes" turns the rows
// into one configuration text (G_CAMCFGEX form) per camera, keyed by the camera's nickname.
// Sending them is the control bar's work.

#include <map>
#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"
#include "common/camctl/CamInfoParams.h"

namespace pelmora {

class CDevCtlDoc;
class CamcfgExList;

class CamCfgDetailDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplate = 489;
  static constexpr int kIdList = 1925;
  static constexpr int kIdYes = 1;
  static constexpr int kIdCancel = 2;
  static constexpr int kRowHeight = 17;

  CamCfgDetailDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent = nullptr);

  const std::map<std::string, std::string>& GetDetailTexts() const { return m_detailTexts; }
  CamcfgExList* List() const { return m_list; }

  bool OnInitDialog() override;
  void OnOK() override;
  // OK: the texts of the edited configuration, then the dialog ends.
  void OnYes();
  // "Yes" is enabled while some row of the edited row's camera keeps a head.
  void OnHeadEdited(int row);
  // The list's current row changes: answered 0, nothing else is done.
  int OnListItemChanged() { return 0; }
  void BuildConfigurationTexts();

 private:
  void SetupList();
  int AddCameraRows(const CCamcfgExParam& heads);

  std::vector<CDevCtlDoc*> m_docs;
  CamcfgExList* m_list = nullptr;
  std::map<std::string, std::string> m_detailTexts;
};

}  // namespace pelmora
