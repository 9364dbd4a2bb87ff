#pragma once
// The grid's image-trigger picker: CAECSelDlg with the roles of AE and the image trigger
// exchanged. Its Cancel closes at once; the values applied by clicks stay.

#include <vector>

#include "pelmora/setdlg/AECSelDlg.h"

namespace pelmora {

class CImgTrgSelDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  static constexpr int kCaptionId = 4127;  // "ImageTrigger"
  static constexpr int kParameterId = 128;
  static constexpr int kQuestionId = 4121;

  CImgTrgSelDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid);

  // Asks when AE is in use and an image-trigger level is in force; false keeps the picker open
  // (image trigger put back).
  bool DoOK() override;
  bool DoCancel() override { return true; }
  void CheckButton(int index, int flag = 1) override;

  const AECSelOpening& Opening() const { return m_opening; }
  bool InUse() const { return m_inUse != 0; }

 protected:
  AECSelOpening m_opening;
  int m_inUse = 0;  // some camera used AE at opening
};

}  // namespace pelmora
