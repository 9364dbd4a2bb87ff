// The JD and F2 section views. This file sees the recorded-file reader's own section classes;
// the converters see only the views.
#include "jd_pkvd_fc/fc/FcSections.h"

#include "jd_pkvd_fc/pkvd/DefectSection.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"

namespace jd_pkvd_fc {

int JdFcPlay::RecordedColorKind(const GnComPlay& play) { return (play.GetFrameHeaderType() & 0x0F) == 1 ? 1 : 2; }

int JdFcPlay::GetWBSel() const { return play_.GetWhiteBalance(); }
int JdFcPlay::GetWBGainR(int preset) const { return play_.GetWBGainR(preset); }
int JdFcPlay::GetWBGainG(int preset) const { return play_.GetWBGainG(preset); }
int JdFcPlay::GetWBGainB(int preset) const { return play_.GetWBGainB(preset); }
int JdFcPlay::GetGainSel() const { return play_.GetGain(); }
int JdFcPlay::GetEnhSel() const { return play_.GetEnhance(); }
int JdFcPlay::GetGammaSel() const { return play_.GetGamma(); }
int JdFcPlay::GetKneeSel() const { return play_.GetKnee(); }
int JdFcPlay::GetChromaSel() const { return play_.GetChroma(); }
int JdFcPlay::GetLutSel() const { return play_.GetLutSel(); }

int GnFcFsz::GetFrameWidth() const { return fsz_.GetFrameWidth(); }
int GnFcFsz::GetFrameHeight() const { return fsz_.GetFrameHeight(); }
int GnFcFsz::GetDispWidth() const { return fsz_.GetDispWidth(); }
int GnFcFsz::GetDispHeight() const { return fsz_.GetDispHeight(); }
int GnFcFsz::GetBitDepth() const { return fsz_.GetBitDepth(); }
int GnFcFsz::ToDispRows(int n) const { return fsz_.ToDispRows(n); }
int GnFcFsz::ToSensorRows(int y) const { return fsz_.ToSensorRows(y); }
bool GnFcFsz::GetVerticalStretch() const { return fsz_.GetVerticalStretch(); }
void GnFcFsz::SetVerticalStretch(bool on) const { const_cast<GnFsz&>(fsz_).SetVerticalStretch(on); }
int GnFcFsz::GetReadoutMode() const { return fsz_.GetHeadWord(); }

size_t GnFcDefect::GetPointCount() const { return defect_.GetDefectList().size(); }
std::vector<DefectPoint> GnFcDefect::GetPoints() const {
  std::vector<DefectPoint> points;
  points.reserve(defect_.GetDefectList().size());
  for (const auto& p : defect_.GetDefectList()) points.push_back({p.x, p.y});
  return points;
}
int GnFcDefect::GetAreaWidth() const { return defect_.GetAreaWidth(); }
int GnFcDefect::GetAreaHeight() const { return defect_.GetAreaHeight(); }
uint16_t GnFcDefect::GetDefectParam1() const {
  return static_cast<uint16_t>(defect_.GetBinWord1());
}
uint16_t GnFcDefect::GetDefectParam2() const { return defect_.GetBinWord2(); }
uint16_t GnFcDefect::GetDefectParam3() const { return defect_.GetBinWord3(); }

namespace {
struct OwningJdFcDefect : FcDefect {
  explicit OwningJdFcDefect(std::span<const uint8_t> section) : defect(section), view(defect) {}
  size_t GetPointCount() const override { return view.GetPointCount(); }
  std::vector<DefectPoint> GetPoints() const override { return view.GetPoints(); }
  int GetAreaWidth() const override { return view.GetAreaWidth(); }
  int GetAreaHeight() const override { return view.GetAreaHeight(); }
  uint16_t GetDefectParam1() const override { return view.GetDefectParam1(); }
  uint16_t GetDefectParam2() const override { return view.GetDefectParam2(); }
  uint16_t GetDefectParam3() const override { return view.GetDefectParam3(); }
  JdDefect defect;
  GnFcDefect view;
};
}  // namespace

std::unique_ptr<FcDefect> MakeJdFcDefect(std::span<const uint8_t> section) {
  return std::make_unique<OwningJdFcDefect>(section);
}

}  // namespace jd_pkvd_fc
