#pragma once
// QV and WK recordings for the converter tests and benchmarks: a PKVD file of either family
// (WK in both play layouts) with general, play, fixed-pattern (per-pixel gain and offset in
// one or two correction sets, marked defect pixels), display and lookup-table sections is
// written to a fresh temporary folder and opened through FcRecording. Frames are packed from
// the samples a test wants to see after correction: the set's offset is taken out and the
// marked pixels are made hot.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/Defect.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc::testing {

struct QvWkOptions {
  bool wk = false;
  bool wkV2 = false;              // WK play layout 0x50001 (64 blocks)
  std::string deviceType = "qv2 ";
  int width = 64;                 // stored frame (WK: with the optical-black columns)
  int height = 48;
  int obColumns = 0;              // WK optical-black columns at the left
  int bits = 10;                  // stored bits per sample: 8, 10 or 12
  int colorKind = 2;
  int readoutType = 0;
  int fpnMode = 11;               // 9, 10 (one set) or 11 (two sets)
  std::array<int16_t, 2> setOffsets = {-40, -80};
  std::vector<DefectPoint> defects;  // marked pixels, frame coordinates
  std::array<uint16_t, 2> fpnHeadWords = {0, 0};  // the correction head's words at 50 and 52
  bool blockPhase = false;        // block 0's phase flag (bit 3)
  bool blackLevelRecorded = false;
  int16_t blackLevel = 0;
  uint32_t version = 0x00010000;  // general version word
  uint16_t versionWord5 = 0x0071; // WK general version word 5
  bool matrix = false;            // record an identity-scaled colour matrix (QV)
  std::array<int16_t, 9> matrixValues = {128, 0, 0, 0, 128, 0, 0, 0, 128};
  std::vector<uint16_t> lut;      // WK " LUT" entries (4096) when not empty
  uint8_t obCorrectionBits = 0;   // WK parameter word 250
  uint8_t kneeMode = 0;           // dynamic-range mode byte
  uint16_t kneeFlag = 0;          // WK knee word 0
  std::array<uint8_t, 6> whiteLimitBytes = {};  // QV
  std::array<int16_t, 6> whiteDetection = {};   // WK, stored values
  int lutSel = 0;
  std::array<uint16_t, 3> customCurve = {0, 0, 0};  // min, max, gamma
  // Frames in block 0 from frame 0 on, width x height samples as they should read after
  // correction (10-bit); frame f is packed for the correction set its parity selects. Without
  // frames the recording holds one flat frame.
  std::vector<std::vector<uint16_t>> frames;
  // QV frame records with a time-stamp block of `stampBytes` bytes beside the packed image:
  // header word 36 holds `timeStampWord`; bit 2 of it puts the block after the image, else
  // before it. The frame-size record's frame length counts the block. Stamp byte i of frame f
  // is StampByte(f, i).
  uint16_t timeStampWord = 0;
  uint32_t stampBytes = 0;
  // Header word 40: the quadrant read-out order (the DE-5 B1S4 blocks need 0x000F).
  uint16_t orderWord = 0;
  // QV: the high byte of the play section's setup word at 160 (its format number).
  uint8_t setupWordHigh = 0;
};

class QvWkRecording {
 public:
  explicit QvWkRecording(const QvWkOptions& o = {});

  // The correction set of frame f of block 0 (the converter's SetCurrentFrame rule; the QV
  // filter holds one set).
  int SetOfFrame(int32_t frame) const {
    if (!options.wk) return 0;
    const bool even = (frame & 1) == 0;
    return (options.blockPhase && even) || (!options.blockPhase && !even) ? 1 : 0;
  }
  // The stored bytes of a frame whose corrected samples are `samples` under correction set
  // `set`.
  std::vector<uint8_t> PackFrame(const std::vector<uint16_t>& samples, int set) const;
  // Packs codes of `bits` bits most significant bit first in raster order.
  static std::vector<uint8_t> PackCodes(const std::vector<uint16_t>& codes, int bits);
  static uint8_t StampByte(int32_t frame, size_t i) { return static_cast<uint8_t>(frame * 17 + i * 5 + 1); }
  // Colour-filter mosaic of vertical bars (red, green, blue levels per bar) for the colour
  // kind's phase, over the image area (the optical-black columns get the first bar).
  std::vector<uint16_t> Mosaic(const std::vector<std::array<uint16_t, 3>>& bars) const;

  QvWkOptions options;
  TempDir dir;
  std::string path;
};

}  // namespace jd_pkvd_fc::testing
