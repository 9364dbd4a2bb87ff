#include "jd_pkvd_fc/fc/ViSections.h"

#include <algorithm>
#include <iterator>

#include "jd_pkvd_fc/fc/CompandedFc.h"

#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/ViPlay.h"

namespace jd_pkvd_fc {

int ViFcPlay::GetColorKind() const { return play_.GetRecord().U16(716) == 0 ? 2 : 1; }
int ViFcPlay::GetWBSel() const { return play_.GetWhiteBalance(); }
int ViFcPlay::GetWBGainR(int preset) const { return play_.GetWBGainR(preset); }
int ViFcPlay::GetWBGainG(int preset) const { return play_.GetWBGainG(preset); }
int ViFcPlay::GetWBGainB(int preset) const { return play_.GetWBGainB(preset); }
int ViFcPlay::GetGainSel() const { return play_.GetGain(); }
int ViFcPlay::GetEnhSel() const { return play_.GetEnhance(); }
int ViFcPlay::GetGammaSel() const { return play_.GetGamma(); }
int ViFcPlay::GetKneeSel() const { return play_.GetKnee(); }
int ViFcPlay::GetChromaSel() const { return play_.GetChroma(); }

namespace {
// Offsets in the play record: the recording block follows the 48-byte section head.
constexpr size_t kRecordingBlock = ViPlay::kRecordingBlock;
constexpr size_t kCurrentPreset = kRecordingBlock + 686;
constexpr size_t kMatrixEntries = kRecordingBlock + 1240;
constexpr size_t kMatrixEntryBytes = 24;
// The entries end where the gain selector begins (1432 of the recording block).
constexpr int kMatrixPresets = 8;
// The tone sets of the gamma selections: for set k the luminance gamma index at 1162 + 4k, the
// chroma gamma index at 1160 + 4k and the chroma black index at 1161 + 4k.
constexpr size_t kToneSets = kRecordingBlock + 1160;
// The aperture sets of the enhancement selections: for set k the horizontal low gain at
// 1210 + 4k, the horizontal high gain at 1208 + 4k and the vertical gain at 1209 + 4k.
constexpr size_t kApertureSets = kRecordingBlock + 1208;
// The gains of the two colour differences.
constexpr size_t kColourDifference1 = kRecordingBlock + 1193;
constexpr size_t kColourDifference2 = kRecordingBlock + 1192;

// Offsets in the frame-size record: the recorder's frame-size block follows the 48-byte head.
constexpr size_t kFrameSizeBlock = 48;
constexpr size_t kPatternWord = kFrameSizeBlock + 4;   // the recorder's size mode
constexpr size_t kPatternValue = kFrameSizeBlock + 6;  // the recorder's frame rate
constexpr size_t kPostTableParam = kFrameSizeBlock + 132;
// The three gain settings' table selectors (16-bit at 134, 136, 138), each naming one of the
// three 192-byte level tables at 162, 354 and 546.
constexpr size_t kLevelTableSelectors = kFrameSizeBlock + 134;
constexpr size_t kLevelTables[3] = {kFrameSizeBlock + 162, kFrameSizeBlock + 354, kFrameSizeBlock + 546};

int8_t Signed(uint8_t byte) { return static_cast<int8_t>(byte); }
}  // namespace

int ViFcPlay::GetCurrentPreset() const { return play_.GetRecord().S16(kCurrentPreset); }

bool ViFcPlay::GetMatrixEntry(int preset, std::array<uint8_t, 24>& entry) const {
  entry.fill(0);
  if (preset < 0 || preset >= kMatrixPresets) return false;
  const size_t at = kMatrixEntries + kMatrixEntryBytes * static_cast<size_t>(preset);
  for (size_t i = 0; i < entry.size(); ++i) entry[i] = play_.GetRecord().U8(at + i);
  return true;
}

std::array<int8_t, 3> ViFcPlay::GetLevelBytes(int t) const {
  // The gamma settings 2, 4 and 0 are the recorder's selections 0, 1 and 2.
  const int set = t == 2 ? 0 : t == 4 ? 1 : t == 0 ? 2 : -1;
  if (set < 0) return {0, 0, 0};
  const SectionRecord& r = play_.GetRecord();
  const size_t at = kToneSets + 4 * static_cast<size_t>(set);
  return {Signed(r.U8(at + 2)), Signed(r.U8(at)), Signed(r.U8(at + 1))};
}

std::array<int8_t, 2> ViFcPlay::GetOffsetBytes(int t) const {
  if (t != 100) return {0, 0};
  const SectionRecord& r = play_.GetRecord();
  return {Signed(r.U8(kColourDifference1)), Signed(r.U8(kColourDifference2))};
}

std::array<int8_t, 3> ViFcPlay::GetColourBytes(int t) const {
  // The enhancement settings 0, 2, 4 and 6 are the recorder's selections 0 to 3.
  if (t != 0 && t != 2 && t != 4 && t != 6) return {0, 0, 0};
  const SectionRecord& r = play_.GetRecord();
  const size_t at = kApertureSets + 4 * static_cast<size_t>(t / 2);
  return {Signed(r.U8(at + 2)), Signed(r.U8(at)), Signed(r.U8(at + 1))};
}

int ViFcFsz::GetFrameWidth() const { return fsz_.GetFrameWidth(); }
int ViFcFsz::GetFrameHeight() const { return fsz_.GetFrameHeight(); }
int ViFcFsz::GetDispWidth() const { return fsz_.GetDispWidth(); }
int ViFcFsz::GetDispHeight() const { return fsz_.GetDispHeight(); }
int ViFcFsz::ToDispRows(int n) const { return fsz_.ToDispRows(n); }
int ViFcFsz::ToSensorRows(int y) const { return fsz_.ToSensorRows(y); }
int ViFcFsz::GetPostTableParam() const { return fsz_.GetRecord().S16(kPostTableParam); }
int ViFcFsz::GetPatternWord() const { return fsz_.GetRecord().U16(kPatternWord); }
int ViFcFsz::GetPatternValue() const { return fsz_.GetRecord().U16(kPatternValue); }

std::array<uint8_t, 4> ViFcFsz::GetGainStepValues(int step) const {
  if (step != 0 && step != 6 && step != 12) return {0, 0, 0, 0};
  const SectionRecord& r = fsz_.GetRecord();
  // A selector beyond the three tables names the last.
  const size_t selector = std::min<size_t>(r.U16(kLevelTableSelectors + 2 * static_cast<size_t>(step / 6)), 2);
  const size_t at = kLevelTables[selector];
  return {r.U8(at), r.U8(at + 1), r.U8(at + 2), r.U8(at + 3)};
}

int8_t ViMatrixCoefficient(uint8_t flags, uint8_t magnitude) {
  int v = magnitude / (1 << (flags & 3));
  if (flags & 4) v = -v;
  return static_cast<int8_t>(v / 4);
}

std::array<int8_t, 12> ViCoefficients(const ViFcPlay& play) {
  std::array<int8_t, 12> coefficients{};
  std::array<uint8_t, 24> entry{};
  if (play.GetMatrixEntry(play.GetCurrentPreset(), entry)) {
    for (size_t i = 0; i < 12; ++i) coefficients[i] = ViMatrixCoefficient(entry[2 * i], entry[2 * i + 1]);
  } else {
    std::copy(std::begin(JdPenFc::kCoefficients), std::end(JdPenFc::kCoefficients), coefficients.begin());
  }
  return coefficients;
}

namespace {
void Put16(std::array<uint8_t, 512>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::array<uint8_t, 512>& b, size_t at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}
}  // namespace

std::array<uint8_t, 512> BuildViDspBlock(const ViFcPlay& play, const ViFcFsz& fsz) {
  std::array<uint8_t, 512> b{};
  Put16(b, 0, 512);
  Put16(b, 2, 4096);
  b[4] = 'V';
  b[5] = 'I';
  b[6] = 'D';
  b[7] = 'P';
  const std::array<int8_t, 12> coefficients = ViCoefficients(play);
  for (size_t r = 0; r < 3; ++r)
    for (size_t c = 0; c < 4; ++c) Put32(b, 16 + 16 * r + 4 * c, coefficients[4 * r + c] * 1024);
  Put16(b, 64, static_cast<uint16_t>(play.GetGainSel()));
  const int steps[3] = {0, 6, 12};
  for (size_t s = 0; s < 3; ++s) {
    const std::array<uint8_t, 4> v = fsz.GetGainStepValues(steps[s]);
    Put16(b, 80 + 16 * s, v[0] & 0x7F);
    for (size_t k = 1; k < 4; ++k) Put16(b, 80 + 16 * s + 2 * k, static_cast<uint16_t>(0xFF00 | v[k]));
  }
  const int levelKinds[3] = {0, 2, 4};
  for (size_t i = 0; i < 3; ++i) {
    const auto bytes = play.GetLevelBytes(levelKinds[i]);
    for (size_t k = 0; k < 3; ++k) b[128 + 16 * i + k] = static_cast<uint8_t>(bytes[k]);
  }
  const int presets[4] = {4, 1, 2, 3};
  for (size_t k = 0; k < 4; ++k) {
    Put32(b, 176 + 16 * k, play.GetWBGainR(presets[k]) * 512);
    Put32(b, 180 + 16 * k, play.GetWBGainG(presets[k]) * 512);
    Put32(b, 184 + 16 * k, play.GetWBGainB(presets[k]) * 512);
  }
  const int offsetKinds[2] = {0, 100};
  for (size_t i = 0; i < 2; ++i) {
    const auto bytes = play.GetOffsetBytes(offsetKinds[i]);
    Put32(b, 240 + 16 * i, bytes[0] * 1024);
    Put32(b, 244 + 16 * i, bytes[1] * 1024);
  }
  const int colourKinds[4] = {0, 2, 4, 6};
  for (size_t k = 0; k < 4; ++k) {
    const auto bytes = play.GetColourBytes(colourKinds[k]);
    for (size_t c = 0; c < 3; ++c) Put32(b, 272 + 16 * k + 4 * c, bytes[c] * 2048);
    b[284 + 16 * k] = 8;
    b[285 + 16 * k] = 8;
  }
  return b;
}

}  // namespace jd_pkvd_fc
