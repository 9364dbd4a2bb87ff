// What the camera document changes of the common document base: type text, frame rate, play
// rate, exposure display and record date texts; and the alternate-line drawing of live images.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {
constexpr int kStringUnsupportedBitmap = 33;
constexpr const char* kEmptyMemoryDateText = "**/**/** **:**:**.******";
}  // namespace

std::string CDevCtlDoc::GetTypeText() const {
  auto* self = const_cast<CDevCtlDoc*>(this);
  std::string text = self->GetModelCodeText();
  if (self->IsRecSettingAvailable()) text += "(I.I.)";
  return text;
}

int CDevCtlDoc::GetFrameRate() const {
  auto* self = const_cast<CDevCtlDoc*>(this);
  std::string text;
  if (self->IsCameraConnected()) {
    text = self->IsMemoryEmpty() ? self->GetRecRateText() : self->GetPlayRecRateText();
  } else {
    text = self->GetRecRateText();
    if (text == "---") text.clear();
  }
  const int rate = text.empty() ? 0 : std::atoi(text.c_str());
  return rate > 0 ? rate : CLuvexDoc::GetFrameRate();
}

void CDevCtlDoc::ApplyPlayRateText(const std::string& text) {
  if (m_bTickMaster)
    SelectPlayRateText(text);
  else
    CLuvexDoc::ApplyPlayRateText(text);
}

void CDevCtlDoc::SetExposureDisplay(int mode) {
  CLuvexDoc::SetExposureDisplay(mode);
  if (!IsMemoryEmpty()) SendPlayPosition(GetCurrentPos());  // the camera redraws
}

std::string CDevCtlDoc::GetRecordStampText(int layout) const {
  auto* self = const_cast<CDevCtlDoc*>(this);
  if (!self->IsCameraConnected()) return "---";
  if (self->IsMemoryEmpty()) return kEmptyMemoryDateText;
  std::string text;
  if (layout == 6) return CLuvexDoc::GetCurrentBlockTimeTextLong();
  if (layout == 2) {
    CLuvexDoc::GetCurrentBlockTimeText(text);
    return text;
  }
  const int block = blockList.kind == SBILIST::kMultiTrigger ? GetCurrentPos().block : 0;
  return BlockStampText(block, layout);
}

std::string CDevCtlDoc::BlockStampText(int block, int layout) const {
  std::string text = triggerTimes.GetItemText(block, layout);
  if (text.empty() && block >= 0 && block < blockList.GetCount()) text = blockList.GetBlock(block).t0Time.Format(layout);
  return text;
}

std::string CDevCtlDoc::GetBlockTriggerTimeText(int block) {
  if (!IsCameraConnected()) return "---";
  if (IsMemoryEmpty()) return kEmptyMemoryDateText;
  return BlockStampText(block, 4);
}

void CDevCtlDoc::GetRecordDateTime(std::string* out) const { *out = GetRecordStampText(2); }
void CDevCtlDoc::GetCurrentBlockTimeText(std::string& out) const { out = GetRecordStampText(2); }
std::string CDevCtlDoc::GetCurrentBlockTimeTextLong() const { return GetRecordStampText(6); }

bool CDevCtlDoc::StretchIntoAlternateLines(const platform::gdi::Bitmap& source,
                                           platform::gdi::Bitmap& target) {
  const int bits = source.bitCount();
  if (bits != target.bitCount() || (bits != 8 && bits != 24)) {
    platform::window::messageBox(LoadString(kStringUnsupportedBitmap));
    return false;
  }
  const platform::gdi::Dib& from = source.dib();
  platform::gdi::Dib& to = target.dib();
  const int64_t sw = from.width(), sh = from.height();
  const int64_t tw = to.width(), th = to.height() / 2;  // every other line
  if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return true;
  // Fit the width, or the height when the width would overflow it; keep the aspect.
  int64_t dw = tw, dh = sh * tw / sw;
  if (dh > th) {
    dh = th;
    dw = std::max<int64_t>(1, sw * th / sh);
  }
  const int64_t ox = (tw - dw) / 2, oy = (th - dh) / 2;
  const int bytes = bits / 8;
  const uint8_t* src = from.bits();
  uint8_t* dst = to.bits();
  for (int64_t y = 0; y < dh; ++y) {
    const uint8_t* srow = src + static_cast<size_t>(y * sh / dh) * from.stride();
    uint8_t* drow = dst + static_cast<size_t>(2 * (oy + y)) * to.stride();
    for (int64_t x = 0; x < dw; ++x)
      std::memcpy(drow + (ox + x) * bytes, srow + (x * sw / dw) * bytes, bytes);
  }
  return true;
}

}  // namespace pelmora
