#include "jd_pkvd_fc/fc/testing/QvWkFixture.h"

#include <algorithm>

namespace jd_pkvd_fc::testing {

namespace {

// The QV record keeps at 1536 what the WK record keeps at its condition block.
constexpr size_t kQvParameters = 1536;

// Fields of the parameter block (frame-size record first) shared by both families.
void ParameterBlock(RecordBuilder& r, size_t at, const QvWkOptions& o) {
  const int dispWidth = o.width - o.obColumns;
  // The codes of a frame packed without gaps (a last partial byte included).
  const uint32_t frameBytes = static_cast<uint32_t>((o.width * o.height * o.bits + 7) / 8) + o.stampBytes;
  r.BE32(at + 4, 1000)
      .BE16(at + 8, static_cast<uint16_t>(o.width))
      .BE16(at + 10, static_cast<uint16_t>(o.height))
      .BE16(at + 16, static_cast<uint16_t>(dispWidth))
      .BE16(at + 18, static_cast<uint16_t>(o.height))
      .BE32(at + 52, frameBytes)
      .BE32(at + 56, static_cast<uint32_t>(o.frames.size()))
      .BE16(at + 60, static_cast<uint16_t>(o.bits));
  r.U8(at + 84, 2)        // white balance: preset 2
      .U8(at + 85, 0)     // gamma code
      .U8(at + 86, 0)     // enhancement code
      .U8(at + 87, 0)     // gain code
      .U8(at + 88, 100)   // chroma
      .U8(at + 89, 0)     // knee off
      .U8(at + 93, o.kneeMode)
      .U8(at + 185, static_cast<uint8_t>(o.lutSel));
  for (size_t preset = 0; preset < 4; ++preset)  // unity gains: value byte 128, shift 0
    for (size_t c = 0; c < 3; ++c) r.BE16(at + 96 + 8 * preset + 2 * c, 128);
  r.BE16(at + 136, o.matrix ? 1 : 0);
  for (size_t i = 0; i < 9; ++i) r.BE16(at + 138 + 2 * i, static_cast<uint16_t>(o.matrixValues[i]));
  r.BE16(at + 204, o.customCurve[0]).BE16(at + 206, o.customCurve[1]).BE16(at + 208, o.customCurve[2]);
}

void BlockEntry(RecordBuilder& r, size_t at, int32_t last, bool phase) {
  r.BE16(at + 2, 1);
  for (size_t f : {4, 12, 20}) r.S32(at + f, 0).S32(at + f + 4, last);
  r.BE16(at + 36, phase ? 0x0008 : 0);
}

uint16_t SetupWord(const QvWkOptions& o) {
  return static_cast<uint16_t>((o.colorKind & 0x0F) | ((o.readoutType & 0x0F) << 4) | (o.setupWordHigh << 8));
}

}  // namespace

QvWkRecording::QvWkRecording(const QvWkOptions& given) : options(given) {
  // The reader needs a frame section: one flat frame when the test gives none.
  if (options.frames.empty())
    options.frames = {std::vector<uint16_t>(size_t(options.width) * options.height, 300)};
  const QvWkOptions& o = options;
  const int32_t last = o.frames.empty() ? -1 : static_cast<int32_t>(o.frames.size()) - 1;
  const uint32_t layout = o.wk ? (o.wkV2 ? 0x50001 : 0x50000) : 0x30000;
  const uint32_t other = o.wk ? 0x50000 : 0x30000;
  PkvdFileBuilder file;
  if (o.orderWord != 0)
    file.FixedBytes(40, {static_cast<uint8_t>(o.orderWord >> 8), static_cast<uint8_t>(o.orderWord & 0xFF)});
  if (o.timeStampWord != 0)
    file.FixedBytes(36, {static_cast<uint8_t>(o.timeStampWord >> 8), static_cast<uint8_t>(o.timeStampWord & 0xFF)});

  RecordBuilder gen(o.wk ? 768 : 512);
  gen.CommonHeader("GENP", o.wk ? 768 : 512, "GEN ")
      .BE32(64, o.version)
      .Chars(80, o.deviceType)
      .BE16(266, static_cast<uint16_t>(o.blackLevel));
  if (o.wk) gen.BE16(496 + 10, o.versionWord5).U8(346, 2);
  file.Add("GENP", other, gen.Build());

  if (o.wk) {
    const size_t size = o.wkV2 ? 7424 : 3328;
    const size_t table = o.wkV2 ? 872 : 1384;
    const size_t cond = o.wkV2 ? 7024 : 2928;
    RecordBuilder play(size);
    play.CommonHeader("PLAY", static_cast<uint32_t>(size), "COM ")
        .BE16(160, SetupWord(o))
        .U8(168, 1)
        .U8(169, 1);
    BlockEntry(play, table, last, o.blockPhase);
    ParameterBlock(play, cond, o);
    play.BE16(cond + 250, o.obCorrectionBits).BE16(cond + 284, o.kneeFlag);
    for (size_t i = 0; i < 6; ++i)
      play.BE16(cond + 256 + 2 * i, static_cast<uint16_t>(o.whiteDetection[i]));
    file.Add("PLAY", layout, play.Build());
  } else {
    RecordBuilder play(1792);
    play.CommonHeader("PLAY", 1792, "COM ").BE16(160, SetupWord(o)).U8(168, 1).U8(169, 1);
    BlockEntry(play, 180, last, o.blockPhase);
    ParameterBlock(play, kQvParameters, o);
    for (size_t i = 0; i < 6; ++i) play.U8(kQvParameters + 176 + i, o.whiteLimitBytes[i]);
    file.Add("PLAY", layout, play.Build());
    RecordBuilder dsp(80);
    dsp.CommonHeader("DSPP", 80, "DSP ").BE32(56, o.matrix ? 1 : 0);
    for (size_t i = 0; i < 9; ++i) dsp.BE16(62 + 2 * i, static_cast<uint16_t>(o.matrixValues[i]));
    file.Add("DSPP", other, dsp.Build());
  }

  // Correction data: per pixel a gain (1/512; bit 15 marks a defect) and an offset, one set
  // per correction set; the sensor is the frame.
  const size_t pixels = size_t(o.width) * o.height;
  const int sets = o.fpnMode == 11 ? 2 : 1;
  const size_t data = pixels * 4 * size_t(sets);
  RecordBuilder fpn(128 + data);
  fpn.CommonHeader("FPNP", static_cast<uint32_t>(128 + data), "FPN ")
      .BE16(48, static_cast<uint16_t>(o.fpnMode))
      .BE16(50, o.fpnHeadWords[0])
      .BE16(52, o.fpnHeadWords[1])
      .BE16(56, static_cast<uint16_t>(o.width))
      .BE16(58, static_cast<uint16_t>(o.height))
      .BE16(60, 2)
      .BE16(62, static_cast<uint16_t>(o.fpnMode == 11 ? 2 : 2))
      .U8(75, o.blackLevelRecorded ? 1 : 0)
      .BE16(76, static_cast<uint16_t>(o.blackLevel))
      .BE16(78, 10)
      .BE32(112, 128);
  for (int s = 0; s < sets; ++s)
    for (size_t i = 0; i < pixels; ++i) {
      const int x = static_cast<int>(i % size_t(o.width)), y = static_cast<int>(i / size_t(o.width));
      const bool marked = std::find(o.defects.begin(), o.defects.end(), DefectPoint{x, y}) != o.defects.end();
      const size_t at = 128 + (size_t(s) * pixels + i) * 4;
      fpn.BE16(at, static_cast<uint16_t>(512 | (marked ? 0x8000 : 0)))
          .BE16(at + 2, static_cast<uint16_t>(o.setOffsets[size_t(s)]));
    }
  file.Add("FPNP", other, fpn.Build());

  if (o.wk && o.lut.size() == 4096) {
    RecordBuilder lut(8256);
    for (size_t i = 0; i < 4096; ++i) lut.BE16(64 + 2 * i, o.lut[i]);
    file.Add(" LUT", other, lut.Build());
  }
  {
    std::vector<uint8_t> fram;
    for (size_t f = 0; f < o.frames.size(); ++f) {
      const std::vector<uint8_t> packed = PackFrame(o.frames[f], SetOfFrame(static_cast<int32_t>(f)));
      std::vector<uint8_t> stamp(o.stampBytes);
      for (size_t i = 0; i < stamp.size(); ++i) stamp[i] = StampByte(static_cast<int32_t>(f), i);
      const bool after = (o.timeStampWord & 4) != 0;
      if (!after) fram.insert(fram.end(), stamp.begin(), stamp.end());
      fram.insert(fram.end(), packed.begin(), packed.end());
      if (after) fram.insert(fram.end(), stamp.begin(), stamp.end());
    }
    file.Add("FRAM", other, std::move(fram));
  }
  path = file.WriteTo(dir.File(o.wk ? "wk.pkv" : "qv.pkv"));
}

std::vector<uint8_t> QvWkRecording::PackCodes(const std::vector<uint16_t>& codes, int bits) {
  std::vector<uint8_t> out((codes.size() * size_t(bits) + 7) / 8, 0);
  size_t bit = 0;
  for (uint16_t c : codes)
    for (int b = bits - 1; b >= 0; --b, ++bit)
      if ((c >> b) & 1) out[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
  return out;
}

std::vector<uint8_t> QvWkRecording::PackFrame(const std::vector<uint16_t>& samples, int set) const {
  const QvWkOptions& o = options;
  const int offset = o.setOffsets[static_cast<size_t>(set) & 1];
  std::vector<uint16_t> codes(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const int x = static_cast<int>(i % size_t(o.width)), y = static_cast<int>(i / size_t(o.width));
    const bool marked = std::find(o.defects.begin(), o.defects.end(), DefectPoint{x, y}) != o.defects.end();
    int raw = marked ? 1023 : std::clamp(samples[i] - offset, 0, 1023);
    // 12-bit codes read back divided by 4 at 10-bit processing; 8-bit codes are companded
    // (WK: times 4) and only used with levels they represent exactly.
    if (o.bits == 12) raw *= 4;
    if (o.bits == 8) raw = o.wk ? raw / 4 : std::min(raw, 127);
    codes[i] = static_cast<uint16_t>(raw);
  }
  return PackCodes(codes, o.bits);
}

std::vector<uint16_t> QvWkRecording::Mosaic(const std::vector<std::array<uint16_t, 3>>& bars) const {
  const QvWkOptions& o = options;
  int cp = 1, rp = 0;
  switch (o.colorKind) {
    case 3: cp = 0; rp = 0; break;
    case 4: cp = 1; rp = 1; break;
    case 5: cp = 0; rp = 1; break;
    default: break;
  }
  const int area = o.width - o.obColumns;
  std::vector<uint16_t> s(size_t(o.width) * o.height);
  for (int y = 0; y < o.height; ++y)
    for (int x = 0; x < o.width; ++x) {
      const int ax = std::max(0, x - o.obColumns);
      const auto& c = bars[size_t(ax) * bars.size() / size_t(area)];
      const int site = 2 * ((y + rp) & 1) + ((x + cp) & 1);
      s[size_t(y) * o.width + x] = o.colorKind == 1 ? c[1] : (site == 0 ? c[0] : (site == 3 ? c[2] : c[1]));
    }
  return s;
}

}  // namespace jd_pkvd_fc::testing
