#pragma once
// CWarningSetDlg (template 471, "Warning display ON/OFF Setting"): which warnings the selected
// QV-series cameras report, as a bit mask sent to each camera. One camera starts from its own
// mask, several from the program's default mask.

#include <string>
#include <vector>

#include "common/ui/DialogBases.h"
#include "pelmora/setdlg/RangeInputDlg.h"

namespace pelmora {

class CDevCtlDoc;

class CWarningSetDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 471;
  static constexpr int kIdInfo = 1096;
  static constexpr int kIdFrameRate = 1754;
  static constexpr int kIdIrq = 1755;
  static constexpr int kIdBattery = 1752;
  static constexpr int kIdRtcBattery = 1753;
  static constexpr int kIdBlackBalance = 1758;
  // The parameter id of the notice sent to a camera's frame after its mask changed.
  static constexpr int kNoticeParamId = 120;

  struct MaskBox {
    int id;
    const char* text;
    int bit;
  };
  static const MaskBox kBoxes[5];

  CWarningSetDlg(const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid);

  void SetInfoText(const std::string& text);
  // The mask the boxes start from with several cameras (the program's default).
  void SetDefaultMask(int mask) { m_defaultMask = mask; }
  // The OR of the ticked boxes' bits.
  int CheckedMask() const;

  bool OnInitDialog() override;
  bool DoOK() override;
  bool DoCancel() override { return true; }

  std::string m_infoText;
  std::vector<CDevCtlDoc*> m_docs;
  CameraGridLink m_grid;
  bool m_hasGrid = false;
  int m_defaultMask = 0;
};

}  // namespace pelmora
