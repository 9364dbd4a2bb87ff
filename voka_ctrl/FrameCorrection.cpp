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

namespace {

// The curve of one column group in the form the sample loop uses: the same arithmetic as the
// tables give it (gain / 1024 is exact in a double).
struct GroupCurve {
  int threshold[kSegments];
  double scale[kSegments];
  double offset[kSegments];
};

inline uint16_t Apply(const GroupCurve& c, int raw, int black) {
  const int quadruple = 4 * raw;
  int s = 0;
  for (int k = 0; k < kSegments; ++k) {
    if (quadruple <= c.threshold[k]) {
      s = k;
      break;
    }
  }
  const double value = c.scale[s] * (4.0 * (raw - black) + 256) + c.offset[s];
  const double sample = value / 4 + 0.5;
  if (!(sample >= 0)) return 0;
  if (sample >= 65535.0) return 65535;
  return static_cast<uint16_t>(sample);
}

GroupCurve CurveOf(const CorrectionTables& t, int r) {
  GroupCurve c{};
  for (int s = 0; s < kSegments; ++s) {
    c.threshold[s] = t.threshold[r][s];
    c.scale[s] = t.gain[r][s] / 1024.0;
    c.offset[s] = t.offset[r][s];
  }
  return c;
}

}  // namespace

uint16_t CorrectSample(const CorrectionTables& tables, int column, uint16_t raw, int16_t black) {
  return Apply(CurveOf(tables, std::clamp(column / kColumnsPerGroup, 0, kColumnGroups - 1)), raw, black);
}

bool CorrectFrame(const CorrectionTables& tables, const uint8_t* raw, size_t rawBytes, const uint8_t* black,
                  size_t blackBytes, uint8_t* out) {
  CropOrigin r, b;
  if (!CropOf(raw, rawBytes, r) || !CropOf(black, blackBytes, b)) return false;
  GroupCurve curves[kColumnGroups];
  for (int g = 0; g < kColumnGroups; ++g) curves[g] = CurveOf(tables, g);
  const size_t rowBytes = size_t{kOutWidth} * 2;
  for (int i = 0; i < kCropHeight; ++i) {
    const uint8_t* rawRow = raw + FrameHead::kSamples + 2 * (size_t(r.y + i) * size_t(r.width) + size_t(r.x));
    const uint8_t* blackRow = black + FrameHead::kSamples + 2 * (size_t(b.y + i) * size_t(b.width) + size_t(b.x));
    uint8_t* outRow = out + rowBytes * size_t(i + 1);
    for (int g = 0; g < kColumnGroups; ++g) {
      const GroupCurve& c = curves[g];
      for (int j = g * kColumnsPerGroup; j < (g + 1) * kColumnsPerGroup; ++j) {
        const int rawSample = Le16(rawRow, 2 * size_t(j));
        const int blackSample = static_cast<int16_t>(Le16(blackRow, 2 * size_t(j)));
        PutLe16(outRow, 2 * size_t(j), Apply(c, rawSample, blackSample));
      }
    }
  }
  // The border rows mirror the rows next to the edge ones: row 0 = row 2, row 411 = row 409.
  std::memcpy(out, out + 2 * rowBytes, rowBytes);
  std::memcpy(out + rowBytes * (kOutHeight - 1), out + rowBytes * (kOutHeight - 3), rowBytes);
  return true;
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
