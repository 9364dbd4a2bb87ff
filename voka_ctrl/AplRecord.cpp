#include "voka_ctrl/AplRecord.h"

#include <algorithm>
#include <cstring>

namespace voka_ctrl {

namespace {

constexpr size_t kCommentChars = 255;
// White-balance rows in the order the record keeps them: "REG", "3100K", "5000K", "9000K".
constexpr int kWbOrder[CV4Dsp::kWhiteBalances] = {3, 0, 1, 2};

}  // namespace

void FillAplRecord(const CV4Settings& s, uint8_t* apl) {
  std::memset(apl, 0, kAplBytes);
  const CV4Play& p = s.play;
  const int32_t t = p.TriggerFrame();
  apl[0] = p.WhiteBalance().code;
  apl[1] = p.Enhancement().code;
  apl[2] = static_cast<uint8_t>(p.ShutterIndex() - 1);
  apl[3] = 1;
  apl[4] = static_cast<uint8_t>(p.trgSel);
  apl[5] = p.rotation;
  apl[6] = p.Gain().code;
  PutLe32(apl, 8, p.trgFrames[CV4::kCustom]);
  PutLe32(apl, 12, p.CustomExposure());
  for (size_t i = 0; i < CV4Dsp::kWhiteBalances; ++i)
    for (size_t c = 0; c < 3; ++c)
      PutLe16(apl, 16 + 8 * i + 2 * c, p.WhiteBalanceCode(kWbOrder[i], static_cast<CV4Dsp::Channel>(c)));
  for (size_t i = 0; i < CV4Dsp::kEnhancements; ++i) {
    PutLe16(apl, 56 + 4 * i, p.Enhancements()[i].horizontal);
    PutLe16(apl, 58 + 4 * i, p.Enhancements()[i].vertical);
  }
  PutLe32(apl, 76, static_cast<uint32_t>(s.saveBeg - t));
  PutLe32(apl, 80, static_cast<uint32_t>(s.saveEnd - t));
  PutLe16(apl, 84, s.drpId);
  PutLe16(apl, 86, p.nscene);
  PutLe32(apl, 88, static_cast<uint32_t>(s.plyBeg - t));
  PutLe32(apl, 92, static_cast<uint32_t>(s.plyEnd - t));
  PutLe32(apl, 96, static_cast<uint32_t>(-t));
  PutLe32(apl, 100, static_cast<uint32_t>(kLastMemoryFrame - t));
  const size_t length = std::min(p.comment.size(), kCommentChars);
  std::memcpy(apl + 104, p.comment.data(), length);
}

}  // namespace voka_ctrl
