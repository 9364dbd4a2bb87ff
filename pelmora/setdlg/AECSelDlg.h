#pragma once
// The grid's auto-exposure (AE) picker. AE and the image trigger cannot both be in use on a
// camera: the picker keeps both settings of every camera as they were when it opened, and when
// the operator confirms an AE level with OK while some camera uses the image trigger it asks
// whether to switch the image trigger off (and close) or to put AE back as it was (and stay
// open). CImgTrgSelDlg is the same picker for the image trigger.

#include <string>
#include <vector>

#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/setdlg/RadioBtnDlg.h"

namespace pelmora {

// AE and image-trigger settings of the cameras when a picker opened, in document order.
struct AECSelOpening {
  std::vector<ImageTriggerParam> imageTriggers;
  std::vector<CAESettingParam> aeSettings;

  void Read(const std::vector<CDevCtlDoc*>& docs);
  bool AnyImageTriggerOn() const;
  bool AnyAEOn() const;
};

class CAECSelDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  static constexpr int kCaptionId = 1013;  // "AE"
  static constexpr int kParameterId = 63;
  static constexpr int kQuestionId = 4122;

  CAECSelDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid);

  // Asks when the image trigger is in use and an AE level is in force; false keeps the picker
  // open (AE put back).
  bool DoOK() override;
  // Also makes `index` the value in force (-1 included).
  void CheckButton(int index, int flag = 1) override;

  const AECSelOpening& Opening() const { return m_opening; }
  bool InUse() const { return m_inUse != 0; }

 protected:
  AECSelOpening m_opening;
  int m_inUse = 0;  // some camera used the image trigger at opening
};

}  // namespace pelmora
