#pragma once
// CExpRadioBtnDlg: the grid's exposure timing picker. Changing the exposure timing of a QV
// camera with several heads can change the shutter and low light of its heads, so Cancel puts
// those back too, for every head whose timing was not "STANDARD" when the picker opened.

#include <string>
#include <vector>

#include "pelmora/setdlg/RadioBtnDlg.h"

namespace pelmora {

class CExpRadioBtnDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  static constexpr int kCaptionId = 183;  // "Exposure Timing"
  static constexpr int kParameterId = 78;
  static constexpr int kShutterColumn = 6;
  static constexpr int kLowLightColumn = 24;

  struct HeadRecord {
    CDevCtlDoc* doc = nullptr;
    std::string shutter;
    std::string lowLight;
  };

  CExpRadioBtnDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid);

  // Nothing when no value was in force; else the timing of every camera, then shutter and low
  // light of every recorded head.
  bool DoCancel() override;

  const std::vector<HeadRecord>& Heads() const { return m_heads; }

 protected:
  std::vector<HeadRecord> m_heads;
};

}  // namespace pelmora
