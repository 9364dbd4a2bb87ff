#include "voka_ctrl/FrameCorrection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "voka_ctrl/CameraBlocks.h"

namespace voka_ctrl {

namespace {

constexpr size_t kGroupBytes = 260, kRowBytes = 32, kFirstGroup = 8, kFirstRow = 4;
constexpr size_t kGains = 2, kThresholds = 12, kOffsets = 22;  // inside a row
constexpr int kCurveTolerance = 2;
constexpr uint16_t kEmptyDefect = 0x1000;
constexpr size_t kDefectCount = 8, kDefectColumnOffset = 12, kDefectRowOffset = 14, kDefectKind = 16,
                 kDefectEntries = 24;

int Rounded(double v) { return static_cast<int>(v / 4 + 0.5); }

}  // namespace

uint16_t LoadCorrectionTables(const uint8_t* calibration, int selection, CorrectionTables& tables) {
  tables = CorrectionTables{};
  uint16_t bits = 0;
  for (int g = 0; g < kCalibrationGroups; ++g) {
    const uint8_t* group = calibration + kFirstGroup + kGroupBytes * static_cast<size_t>(g);
    if (Le16(group, 0) != g) bits |= kTableMisnumbered;
    for (int r = 0; r < kColumnGroups; ++r) {
      const uint8_t* row = group + kFirstRow + kRowBytes * static_cast<size_t>(r);
      if (Le16(row, 0) != r) bits |= kTableMisnumbered;
      uint16_t gain[kSegments], threshold[kSegments - 1];
      int16_t offset[kSegments];
      for (size_t s = 0; s < kSegments; ++s) {
        gain[s] = Le16(row, kGains + 2 * s);
        offset[s] = static_cast<int16_t>(Le16(row, kOffsets + 2 * s));
      }
      for (size_t s = 0; s + 1 < kSegments; ++s) threshold[s] = Le16(row, kThresholds + 2 * s);
      for (size_t s = 0; s + 1 < kSegments; ++s) {
        const int lower = Rounded(static_cast<double>(gain[s]) * threshold[s] / 1024 + offset[s]);
        const int upper = Rounded(static_cast<double>(gain[s + 1]) * (threshold[s] + 1) / 1024 + offset[s + 1]);
        if (std::abs(int{static_cast<int16_t>(upper)} - int{static_cast<int16_t>(lower)}) > kCurveTolerance)
          bits |= kCurveJumps;
      }
      if (g != selection) continue;
      for (size_t s = 0; s < kSegments; ++s) {
        tables.gain[r][s] = gain[s];
        tables.offset[r][s] = offset[s];
        tables.threshold[r][s] = s + 1 < kSegments ? threshold[s] : 0xFFFF;
      }
    }
  }
  tables.loaded = true;
  return bits;
}

bool CropOf(const uint8_t* record, size_t recordBytes, CropOrigin& origin) {
  if (recordBytes < FrameHead::kSamples) return false;
  const int width = Le16(record, FrameHead::kWidth), height = Le16(record, FrameHead::kHeight);
  if (width < kOutWidth || height < kCropHeight) return false;
  if (uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) * 2 + FrameHead::kSamples > recordBytes)
    return false;
  origin.x = (width - kOutWidth) >> 1;
  origin.y = (height - kCropHeight) >> 1;
  origin.width = width;
  return true;
}

// The correction
//   trunc((gain / 1024 x (4 x (raw - black) + 256) + offset) / 4 + 0.5)
// is exact in a double (gain / 1024 is a binary fraction and every product fits 53 bits), so
// it equals the integer form (gain x (4 x (raw - black) + 256) + 1024 x offset + 2048) / 4096
// rounded toward zero, which the frame loop computes: the same samples, without floating point.
// The segment of a raw sample is the first whose threshold takes 4 x raw; each threshold takes
// the raw samples up to a limit, so a table per column group gives it by one look-up (samples
// above 16383 exceed every threshold and fall into segment 0).
CFrameCorrector::CFrameCorrector(const CorrectionTables& t) : segment_(size_t{kColumnGroups} * kSegmentTable, 0) {
  for (int g = 0; g < kColumnGroups; ++g) {
    for (int s = 0; s < kSegments; ++s) {
      gain_[g][s] = t.gain[g][s];
      bias_[g][s] = int64_t{t.offset[g][s]} * 1024 + 2048;
    }
    // From the last segment to the first, so that the first threshold that takes a sample wins.
    uint8_t* table = segment_.data() + size_t(g) * kSegmentTable;
    for (int s = kSegments - 1; s >= 0; --s) {
      const size_t taken = std::min<size_t>(t.threshold[g][s] / 4 + 1, kSegmentTable);
      std::memset(table, s, taken);
    }
  }
}

bool CFrameCorrector::Correct(const uint8_t* raw, size_t rawBytes, const uint8_t* black, size_t blackBytes,
                              uint8_t* out) const {
  CropOrigin r, b;
  if (!CropOf(raw, rawBytes, r) || !CropOf(black, blackBytes, b)) return false;
  const size_t rowBytes = size_t{kOutWidth} * 2;
  for (int i = 0; i < kCropHeight; ++i) {
    const uint8_t* rawRow = raw + FrameHead::kSamples + 2 * (size_t(r.y + i) * size_t(r.width) + size_t(r.x));
    const uint8_t* blackRow = black + FrameHead::kSamples + 2 * (size_t(b.y + i) * size_t(b.width) + size_t(b.x));
    uint8_t* outRow = out + rowBytes * size_t(i + 1);
    for (int g = 0; g < kColumnGroups; ++g) {
      const uint8_t* table = segment_.data() + size_t(g) * kSegmentTable;
      const int64_t* gain = gain_[g];
      const int64_t* bias = bias_[g];
      for (int j = g * kColumnsPerGroup; j < (g + 1) * kColumnsPerGroup; ++j) {
        const int rawSample = Le16(rawRow, 2 * size_t(j));
        const int blackSample = static_cast<int16_t>(Le16(blackRow, 2 * size_t(j)));
        const int s = rawSample < int{kSegmentTable} ? table[rawSample] : 0;
        const int64_t n = gain[s] * (4 * (rawSample - blackSample) + 256) + bias[s];
        const int64_t sample = n <= 0 ? 0 : std::min<int64_t>(n >> 12, 65535);
        PutLe16(outRow, 2 * size_t(j), static_cast<uint32_t>(sample));
      }
    }
  }
  // The border rows mirror the rows next to the edge ones: row 0 = row 2, row 411 = row 409.
  std::memcpy(out, out + 2 * rowBytes, rowBytes);
  std::memcpy(out + rowBytes * (kOutHeight - 1), out + rowBytes * (kOutHeight - 3), rowBytes);
  return true;
}

uint16_t CorrectSample(const CorrectionTables& t, int column, uint16_t raw, int16_t black) {
  // The correction as the camera's makers state it, in floating point.
  const int r = std::clamp(column / kColumnsPerGroup, 0, kColumnGroups - 1);
  int s = 0;
  for (int k = 0; k < kSegments; ++k) {
    if (4 * int{raw} <= t.threshold[r][k]) {
      s = k;
      break;
    }
  }
  const double value = t.gain[r][s] / 1024.0 * (4.0 * (int{raw} - black) + 256) + t.offset[r][s];
  const double sample = value / 4 + 0.5;
  if (!(sample >= 0)) return 0;
  if (sample >= 65535.0) return 65535;
  return static_cast<uint16_t>(sample);
}

bool CorrectFrame(const CorrectionTables& tables, const uint8_t* raw, size_t rawBytes, const uint8_t* black,
                  size_t blackBytes, uint8_t* out) {
  return CFrameCorrector(tables).Correct(raw, rawBytes, black, blackBytes, out);
}

std::vector<std::array<uint16_t, 2>> SelectDefects(const uint8_t* d, uint16_t width, uint16_t height,
                                                   uint16_t* kind) {
  std::vector<std::array<uint16_t, 2>> taken;
  const uint16_t k = Le16(d, kDefectKind);
  if (kind) *kind = k;
  if (k != 1) return taken;
  const int x0 = (int{width} - kOutWidth) >> 1, y0 = (int{height} - kCropHeight) >> 1;
  const int columnOffset = static_cast<int16_t>(Le16(d, kDefectColumnOffset));
  const int rowOffset = static_cast<int16_t>(Le16(d, kDefectRowOffset));
  const int count = std::min<int>(Le16(d, kDefectCount), kMaxDefects);
  for (int i = 0; i < count; ++i) {
    const uint16_t column = Le16(d, kDefectEntries + 4 * size_t(i));
    const uint16_t row = Le16(d, kDefectEntries + 4 * size_t(i) + 2);
    if (column == kEmptyDefect || row == kEmptyDefect) continue;
    const int x = column + columnOffset, y = row + rowOffset;
    if (x >= x0 && x <= x0 + kOutWidth && y >= y0 && y <= y0 + kCropHeight)
      taken.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(y + 1)});
  }
  return taken;
}

}  // namespace voka_ctrl
