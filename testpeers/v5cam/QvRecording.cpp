#include "testpeers/v5cam/QvRecording.h"

#include <algorithm>
#include <utility>

#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "testpeers/shared/RecordedMark.h"

namespace v5cam {

namespace {

using jd_pkvd_fc::testing::PkvdFileBuilder;
using jd_pkvd_fc::testing::RecordBuilder;

// Layout versions of the QV sections, and where the play section keeps its records.
constexpr uint32_t kQvLayout = 0x30000;
constexpr size_t kGenBytes = 512;
constexpr size_t kPlayBytes = 1792;
constexpr size_t kBlockTable = 180;   // 68-byte block entries
constexpr size_t kBlockEntry = 68;
constexpr size_t kFrameSize = 1536;   // the frame-size record
constexpr size_t kDspBytes = 80;
constexpr size_t kFpnBytes = 128;     // a fixed-pattern head without tables
constexpr uint16_t kReadoutP1V1 = 1, kReadoutB1S4 = 2;
constexpr size_t kOrderWordAt = 40;  // in the file's header area

// The samples of recording frame `frame`, in raster order, as a sensor of width x height samples
// records it: the recorded mark, upright once the picture is shown as that camera's pictures
// are shown. A DA-8's sensor lies turned a quarter: its pictures are shown turned a quarter
// clockwise, so that sensor sample (x, y) shows the picture's (height - 1 - y, x) of a picture
// `height` samples wide and `width` high (made first in `picture`).
void SensorSamples(bool turned, uint32_t frame, int width, int height, int bits, uint32_t recorder,
                   std::vector<uint16_t>& picture, std::vector<uint16_t>& samples) {
  if (!turned) {
    for (int y = 0; y < height; ++y)
      standin::RecordedRow(frame, y, width, height, bits, recorder, samples.data() + size_t(y) * width);
    return;
  }
  // The picture is `height` samples wide and `width` high; its row py is sensor column py.
  for (int py = 0; py < width; ++py)
    standin::RecordedRow(frame, py, height, width, bits, recorder, picture.data() + size_t(py) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) samples[size_t(y) * width + x] = picture[size_t(x) * height + (height - 1 - y)];
}

// The order in which a camera that reads its sensor out from the centre sends a frame's
// samples: the raster index of each sample in stream order. The sensor is read in blocks of two
// columns by eight rows; block b (b = 0, 1, ...) sends one block of each quadrant in the order
// lower right, upper right, lower left, upper left, and the blocks of a quadrant go outwards
// from the centre, down the bands of eight rows of a column pair first, then to the next pair.
// In a block the rows go outwards from the centre, and in each row the sample nearer the
// vertical centre line comes first. The blocks cover frames whose width divides by 4 and height
// by 16; a frame of any other size is sent black (it has no place for its samples).
std::vector<uint32_t> CentreOutOrder(int width, int height) {
  std::vector<uint32_t> order;
  if (width <= 0 || height <= 0 || width % 4 != 0 || height % 16 != 0) return order;
  const int pairs = width / 4, bands = height / 16, cx = width / 2, cy = height / 2;
  order.reserve(static_cast<size_t>(width) * height);
  for (int pair = 0; pair < pairs; ++pair)
    for (int band = 0; band < bands; ++band)
      for (const auto [right, lower] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
        const int nearColumn = right ? cx + 2 * pair : cx - 1 - 2 * pair;
        const int farColumn = right ? nearColumn + 1 : nearColumn - 1;
        for (int row = 0; row < 8; ++row) {
          const int y = lower ? cy + 8 * band + row : cy - 1 - 8 * band - row;
          for (const int x : {nearColumn, farColumn}) order.push_back(static_cast<uint32_t>(y * width + x));
        }
      }
  return order;
}

// The order in which a DE-5's B1S4 head sends a frame's samples: four passes, each over one
// quadrant in the order `orderWord` names (bits 8 + 2k and 9 + 2k for pass k: 0 upper left, 1
// upper right, 2 lower left, 3 lower right). A pass goes over the quadrant's column pairs
// outwards from the centre and, in each pair, over its blocks of eight rows outwards from the
// centre; a block sends its rows outwards, the sample of the column nearer the centre first.
// The passes cover frames whose width divides by 4 and height by 16.
std::vector<uint32_t> QuadrantOrder(int width, int height, uint16_t orderWord) {
  std::vector<uint32_t> order;
  if (width <= 0 || height <= 0 || width % 4 != 0 || height % 16 != 0) return order;
  const int cx = width / 2, cy = height / 2;
  order.reserve(static_cast<size_t>(width) * height);
  for (int pass = 0; pass < 4; ++pass) {
    const int quadrant = (orderWord >> (8 + 2 * pass)) & 3;
    const bool right = (quadrant & 1) != 0, lower = (quadrant & 2) != 0;
    for (int pair = 0; pair < width / 4; ++pair)
      for (int band = 0; band < height / 16; ++band)
        for (int k = 0; k < 16; ++k) {
          const int row = 8 * band + k / 2;
          const int y = lower ? cy + row : cy - 1 - row;
          const int nearColumn = right ? cx + 2 * pair : cx - 1 - 2 * pair;
          const int x = k % 2 == 0 ? nearColumn : right ? nearColumn + 1 : nearColumn - 1;
          order.push_back(static_cast<uint32_t>(y * width + x));
        }
  }
  return order;
}

// Packs one frame's samples (raster order) in the stream order given, each sample's highest bit
// first.
void PackInOrder(const std::vector<uint16_t>& samples, const std::vector<uint32_t>& order, int bits,
                 uint8_t* out, size_t bytes) {
  std::fill(out, out + bytes, uint8_t{0});
  uint64_t bit = 0;
  for (const uint32_t at : order)
    for (int b = bits - 1; b >= 0; --b, ++bit)
      if (((samples[at] >> b) & 1u) != 0 && bit / 8 < bytes) out[bit / 8] |= static_cast<uint8_t>(0x80u >> (bit % 8));
}

}  // namespace

bool QvReadsOutInRasterOrder(const std::string& deviceType) {
  const std::string type = (deviceType + "    ").substr(0, 4);
  return type == "qv2 " || type == "qv5 " || type == "qv5f";
}

bool QvShowsTurned(const std::string& deviceType) {
  const std::string type = (deviceType + "    ").substr(0, 4);
  return type == "qv8 " || type == "qv8f";
}

int64_t QvRecording::FrameCount() const {
  int64_t n = 0;
  for (const auto& [first, last] : ranges) n += last - first + 1;
  return n;
}

QvRecording BuildQvRecording(const QvRecordingOptions& o) {
  QvRecording r;
  r.frameBytes = static_cast<uint32_t>((static_cast<uint64_t>(o.width) * o.height * o.bits + 7) / 8);
  int64_t frames = 0;
  for (int n : o.blockFrames) frames += n;
  const std::string type = (o.deviceType + "    ").substr(0, 4);

  RecordBuilder gen(kGenBytes);
  gen.CommonHeader("GENP", kGenBytes, "GEN ").BE32(64, o.version).Chars(80, type);

  RecordBuilder play(kPlayBytes);
  const auto blocks = static_cast<uint8_t>(o.blockFrames.size());
  // The set-up word: colour kind 2; a DE-5 (and DE-5F) recording also names its head's read-out,
  // P1V1 (raster order) or B1S4 (by quadrant), without which its frames cannot be unpacked.
  const bool de5 = type == "qv5 " || type == "qv5f";
  const bool b1s4 = de5 && o.b1s4;
  const uint16_t setup = static_cast<uint16_t>(2 | (de5 ? (b1s4 ? kReadoutB1S4 : kReadoutP1V1) << 4 : 0));
  play.CommonHeader("PLAY", kPlayBytes, "COM ").BE16(160, setup).U8(168, blocks).U8(169, blocks);
  for (size_t b = 0; b < o.blockFrames.size(); ++b) {
    const size_t at = kBlockTable + kBlockEntry * b;
    const int32_t first = QvRecording::FirstFrame(static_cast<int>(b));
    const int32_t last = first + o.blockFrames[b] - 1;
    r.ranges.emplace_back(first, last);
    play.BE16(at + 2, 1);
    for (size_t f : {4, 12, 20}) play.S32(at + f, first).S32(at + f + 4, last);
    // The block's trigger time: 2024-03-15 12:34:b.123456789.
    play.BE16(at + 40, 2024).U8(at + 42, 3).U8(at + 43, 15).U8(at + 45, 12).U8(at + 46, 34);
    play.U8(at + 47, static_cast<uint8_t>(b)).BE16(at + 48, 123).BE16(at + 50, 456).BE16(at + 52, 789);
  }
  play.BE32(kFrameSize + 4, 1000)
      .BE16(kFrameSize + 8, static_cast<uint16_t>(o.width))
      .BE16(kFrameSize + 10, static_cast<uint16_t>(o.height))
      .BE16(kFrameSize + 16, static_cast<uint16_t>(o.width))
      .BE16(kFrameSize + 18, static_cast<uint16_t>(o.height))
      .BE32(kFrameSize + 52, r.frameBytes)
      .BE32(kFrameSize + 56, static_cast<uint32_t>(frames))
      .BE16(kFrameSize + 60, static_cast<uint16_t>(o.bits));

  RecordBuilder dsp(kDspBytes);
  dsp.CommonHeader("DSPP", kDspBytes, "DSP ");
  RecordBuilder fpn(kFpnBytes);
  fpn.CommonHeader("FPNP", kFpnBytes, "FPN ");

  std::vector<uint8_t> data(static_cast<size_t>(frames) * r.frameBytes);
  if (b1s4) {
    const std::vector<uint32_t> order = QuadrantOrder(o.width, o.height, kB1S4OrderWord);
    std::vector<uint16_t> samples(static_cast<size_t>(o.width) * o.height);
    for (int64_t k = 0; k < frames; ++k) {
      for (int y = 0; y < o.height; ++y)
        standin::RecordedRow(static_cast<uint32_t>(k), y, o.width, o.height, o.bits, o.recorder,
                             samples.data() + size_t(y) * o.width);
      PackInOrder(samples, order, o.bits, data.data() + size_t(k) * r.frameBytes, r.frameBytes);
    }
  } else if (QvReadsOutInRasterOrder(type)) {
    for (int64_t k = 0; k < frames; ++k)
      standin::PackRecordedFrame(static_cast<uint32_t>(k), o.width, o.height, o.bits,
                                 data.data() + size_t(k) * r.frameBytes, r.frameBytes, o.recorder);
  } else {
    // A DA-8's frame-size record keeps the picture's width and height as shown; its sensor is
    // `height` samples wide and `width` high.
    const bool turned = QvShowsTurned(type);
    const int sensorWidth = turned ? o.height : o.width, sensorHeight = turned ? o.width : o.height;
    const std::vector<uint32_t> order = CentreOutOrder(sensorWidth, sensorHeight);
    std::vector<uint16_t> samples(static_cast<size_t>(o.width) * o.height), picture(samples.size());
    for (int64_t k = 0; k < frames; ++k) {
      SensorSamples(turned, static_cast<uint32_t>(k), sensorWidth, sensorHeight, o.bits, o.recorder, picture,
                    samples);
      PackInOrder(samples, order, o.bits, data.data() + size_t(k) * r.frameBytes, r.frameBytes);
    }
  }

  PkvdFileBuilder file;
  if (b1s4) file.FixedBytes(kOrderWordAt, {static_cast<uint8_t>(kB1S4OrderWord >> 8), static_cast<uint8_t>(kB1S4OrderWord & 0xFF)});
  file.Add("GENP", kQvLayout, gen.Build());
  file.Add("PLAY", kQvLayout, play.Build());
  file.Add("DSPP", kQvLayout, dsp.Build());
  file.Add("FPNP", kQvLayout, fpn.Build());
  file.Add("FRAM", kQvLayout, std::move(data));
  r.file = file.Build();
  // The builder lays the sections out without gaps after the header area.
  r.headerBytes = file.BuildHeaderArea().size() + kGenBytes + kPlayBytes + kDspBytes + kFpnBytes;
  return r;
}

std::vector<uint8_t> BuildQvFile(const std::string& deviceType, int frames, int width, int height,
                                 int bits, const v6cam::RecordedBy& by) {
  QvRecordingOptions o;
  o.recorder = by.recorder;
  o.b1s4 = by.headKind == kB1S4HeadKind;
  o.deviceType = deviceType;
  o.blockFrames = {frames};
  o.width = width;
  o.height = height;
  o.bits = bits;
  return BuildQvRecording(o).file;
}

}  // namespace v5cam
