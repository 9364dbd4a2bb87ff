// The JD document's camera position and play rate, the cached model features the selection
// lists test, and the download operations of the interface.
#include "common/camctl/ZeloCtl.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/JdTextUtil.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"

namespace pelmora {

void CZeloDoc::RefreshOptionFlags() {
  uint32_t flags = 0;
  if (GetParamLong(jdid::kSegmentCount) > 0) flags |= 1;
  if (GetParamShort(jdid::kRecEstMode) >= 0) flags |= 2;
  if (GetParamLong(jdid::kCurrentBlock) >= 0) flags |= 4;
  if (GetParamShort(jdid::kRecKnee) >= 0) flags |= 8;
  m_nOptionFlags = flags;
}

int CZeloDoc::LoadSettingParams() {
  if (!IsCameraConnected()) return 0;
  RefreshOptionFlags();
  RefreshColourFilters();
  InitCustomShutter();
  RefreshShutterInfo();
  return 1;
}

int CZeloDoc::SetCameraPos(const FramePos& pos) {
  if (!IsCameraConnected()) return 0;
  if (m_nRecordingKind != 1 && GetCurrentBlock() != pos.block && SelectBlock(pos.block) != 1) return 0;
  try {
    return m_pZeloCtl->SetCurrentFrame(Node(), pos.frame) ? 1 : 0;
  } catch (const std::exception& e) {
    ShowReadError(e.what());
  }
  return 0;
}

// "n/d" or "n": numerator in the upper, denominator in the lower 16 bits.
int CZeloDoc::SetPlayRateText(const std::string& text) {
  const std::string trimmed = jdutil::Trim(text);
  const auto numerator = jdutil::LeadingNumber(trimmed);
  if (!numerator || *numerator < 0 || *numerator > 0xFFFF) return 0;
  int32_t denominator = 1;
  if (const size_t slash = trimmed.find('/'); slash != std::string::npos) {
    const auto d = jdutil::LeadingNumber(std::string_view(trimmed).substr(slash + 1));
    if (!d || *d < 1 || *d > 0xFFFF) return 0;
    denominator = *d;
  }
  const auto packed = static_cast<int32_t>((static_cast<uint32_t>(*numerator) << 16) |
                                           static_cast<uint32_t>(denominator));
  if (GetParamLong(jdid::kPlayRate) == packed) return 1;
  return SetParamLong(jdid::kPlayRate, packed);
}

int CZeloDoc::SelectPlayRateText(const std::string& text) { return SetPlayRateText(text); }

// Downloads go through the control's download channel, which this document does not drive.
int CZeloDoc::DownloadRange(const FramePos&, const FramePos&) { return 0; }
int CZeloDoc::DownloadWithConversion(const FramePos&, const FramePos&) { return 0; }

}  // namespace pelmora
