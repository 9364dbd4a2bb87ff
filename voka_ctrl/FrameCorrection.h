#pragma once
// What a version-4 file makes of the camera's frame records: the black-level correction with
// the camera's correction curves (eight column groups of 45 columns, five segments each), the
// crop of 360 x 410 sensor samples with the two border rows, and the defect entries that lie
// inside the crop.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace voka_ctrl {

inline constexpr int kOutWidth = 360;        // samples per row of a saved frame
inline constexpr int kOutHeight = 412;       // rows of a saved frame (410 sensor rows and two copies)
inline constexpr int kCropHeight = 410;      // sensor rows a saved frame takes
inline constexpr size_t kSavedFrameBytes = size_t{kOutWidth} * kOutHeight * 2;  // 296640

inline constexpr int kColumnGroups = 8, kColumnsPerGroup = 45, kSegments = 5;
inline constexpr int kCalibrationGroups = 3;
inline constexpr size_t kCalibrationBytes = 8 + kCalibrationGroups * 260;  // from Setd byte 80

// The correction curves of the recording's gain selection.
struct CorrectionTables {
  uint16_t gain[kColumnGroups][kSegments] = {};       // in units of 1/1024
  uint16_t threshold[kColumnGroups][kSegments] = {};  // the fifth is 65535
  int16_t offset[kColumnGroups][kSegments] = {};
  bool loaded = false;
};

// Calibration-check bits of a recorded file's header.
inline constexpr uint16_t kCurveJumps = 0x0001;   // a curve jumps by more than 2 at a boundary
inline constexpr uint16_t kTableMisnumbered = 0x0002;

// Takes the rows of group `selection` (0 to 2; another selection leaves the tables zero) from
// the calibration block (kCalibrationBytes, values least significant byte first) and returns
// the check bits over all three groups.
uint16_t LoadCorrectionTables(const uint8_t* calibration, int selection, CorrectionTables& tables);

// The crop origin a frame record's head gives, or false when the record cannot hold the crop:
// the width must be at least 360, the height at least 410, and width x height samples must lie
// inside the record.
struct CropOrigin {
  int x = 0, y = 0, width = 0;
};
bool CropOf(const uint8_t* record, size_t recordBytes, CropOrigin& origin);

// The correction of one set of tables, prepared once for the frames of a save.
class CFrameCorrector {
 public:
  explicit CFrameCorrector(const CorrectionTables& tables);
  // Corrects one frame: `raw` and `black` are camera frame records, `out` receives 360 x 412
  // samples least significant byte first (kSavedFrameBytes). False, with nothing written, when
  // either record's head is refused by CropOf.
  bool Correct(const uint8_t* raw, size_t rawBytes, const uint8_t* black, size_t blackBytes, uint8_t* out) const;

 private:
  static constexpr size_t kSegmentTable = 16384;  // raw samples a threshold can take
  int64_t gain_[kColumnGroups][kSegments];
  int64_t bias_[kColumnGroups][kSegments];
  std::vector<uint8_t> segment_;  // per column group, the segment of each raw sample below 16384
};

// The same in one call (the tables are prepared for this frame alone).
bool CorrectFrame(const CorrectionTables& tables, const uint8_t* raw, size_t rawBytes,
                  const uint8_t* black, size_t blackBytes, uint8_t* out);

// One corrected sample, computed in floating point as the correction is stated (CorrectFrame
// computes the same samples in integers), saturated to 0 and 65535.
uint16_t CorrectSample(const CorrectionTables& tables, int column, uint16_t raw, int16_t black);

// The defect entries of a defect block (the camera's DEF_DATA from byte 16, 536 bytes) inside
// the crop of a frame of `width` x `height`, as (column, row + 1) pairs; at most 128.
inline constexpr int kMaxDefects = 128;
inline constexpr size_t kDefectBlockBytes = 536;
std::vector<std::array<uint16_t, 2>> SelectDefects(const uint8_t* defects, uint16_t width, uint16_t height,
                                                   uint16_t* kind);

}  // namespace voka_ctrl
