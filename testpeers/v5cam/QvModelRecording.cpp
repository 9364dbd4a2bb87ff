#include "testpeers/v5cam/QvModelRecording.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "jd_pkvd_fc/fc/testing/QvWkFixture.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace v5cam {

namespace {

using jd_pkvd_fc::testing::QvWkOptions;
using jd_pkvd_fc::testing::QvWkRecording;

constexpr size_t kQvBlockTable = 180;  // inside the play section's data
constexpr size_t kQvBlockEntry = 68;

QvWkOptions FixtureOptions(const QvModelOptions& o) {
  QvWkOptions f;
  f.deviceType = o.deviceType;
  f.readoutType = o.readoutType;
  f.orderWord = o.orderWord;
  f.version = o.version;
  f.width = o.width;
  f.height = o.height;
  f.bits = o.bits;
  f.fpnMode = 9;
  f.timeStampWord = o.timeStampWord;
  f.stampBytes = o.timeStampWord != 0 ? static_cast<uint32_t>(o.bits) * o.stampPixels / 8 : 0;
  if (o.kHedHead) {
    f.setupWordHigh = 0x18;  // format number 0x18xx: above 5999
    f.version = std::max<uint32_t>(o.version, 0x13C00);
  }
  return f;
}

// Where `needle` starts in `hay`, searching from `from`; npos when nowhere.
size_t FindBytes(const std::vector<uint8_t>& hay, const std::vector<uint8_t>& needle, size_t from) {
  const auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), needle.begin(), needle.end());
  return it == hay.end() ? std::string::npos : static_cast<size_t>(it - hay.begin());
}

}  // namespace

QvModelOptions QvModelPreset(const std::string& model) {
  QvModelOptions o;
  if (model == "QV1F") o.deviceType = "qv1f";
  if (model == "QV3") o.deviceType = "qv3 ";
  if (model == "QV8") o.deviceType = "qv8 ";
  if (model == "QV5_P1V1") o.deviceType = "qv5 ", o.readoutType = 1;
  if (model == "QV5_B1S4") o.deviceType = "qv5 ", o.readoutType = 2, o.orderWord = 0x000F, o.stampPixels = 256;
  return o;
}

std::vector<uint16_t> QvModelFrameSamples(const QvModelOptions& o, int frame) {
  QvWkOptions f = FixtureOptions(o);
  f.frames.clear();
  f.timeStampWord = 0;
  f.stampBytes = 0;
  QvWkRecording shape(f);
  const uint16_t step = static_cast<uint16_t>(37 * frame);
  return shape.Mosaic({{static_cast<uint16_t>(600 + step), 300, 100},
                       {200, static_cast<uint16_t>(500 - step), 700},
                       {400, 400, static_cast<uint16_t>(300 + step)}});
}

std::shared_ptr<v6cam::WkRecording> BuildQvModelRecording(const QvModelOptions& o) {
  QvWkOptions f = FixtureOptions(o);
  if (o.kHedHead) f.frames.push_back(QvModelFrameSamples(o, 7));  // the head record
  for (int k = 0; k < o.frames; ++k) f.frames.push_back(QvModelFrameSamples(o, k));
  const QvWkRecording rec(f);
  auto r = std::make_shared<v6cam::WkRecording>();
  r->file = jd_pkvd_fc::testing::ReadFile(rec.path);
  r->width = o.width;
  r->height = o.height;
  const uint32_t image = static_cast<uint32_t>((size_t(o.width) * o.height * o.bits + 7) / 8);
  r->frameBytes = image + f.stampBytes;
  r->ranges.emplace_back(0, o.frames - 1);
  r->blockEntry = kQvBlockEntry;
  r->blockTable = kQvBlockTable;
  // The play section's data: its common record header names it.
  for (size_t at = FindBytes(r->file, {'C', 'm', 'n', 'H'}, 0); at != std::string::npos;
       at = FindBytes(r->file, {'C', 'm', 'n', 'H'}, at + 1)) {
    if (at + 20 <= r->file.size() && std::memcmp(r->file.data() + at + 16, "PLAY", 4) == 0) {
      r->playData = at;
      break;
    }
  }
  // The frames: the first record as the fixture lays it out, found in the file.
  std::vector<uint8_t> first(r->frameBytes);
  const std::vector<uint8_t> packed = rec.PackFrame(f.frames[0], rec.SetOfFrame(0));
  std::vector<uint8_t> stamp(f.stampBytes);
  for (size_t i = 0; i < stamp.size(); ++i) stamp[i] = QvWkRecording::StampByte(0, i);
  const bool after = (o.timeStampWord & 4) != 0;
  std::copy(packed.begin(), packed.end(), first.begin() + (after ? 0 : static_cast<std::ptrdiff_t>(stamp.size())));
  std::copy(stamp.begin(), stamp.end(), first.begin() + (after ? static_cast<std::ptrdiff_t>(packed.size()) : 0));
  const size_t at = FindBytes(r->file, first, r->playData);
  r->headerBytes = static_cast<uint32_t>(at == std::string::npos ? 0 : at);
  if (o.kHedHead && r->playData != 0) {
    // The block's ranges count its frames, not the head record in front of them.
    for (size_t field : {4, 12, 20}) {
      uint8_t* p = r->file.data() + r->playData + kQvBlockTable + field + 4;
      const uint32_t last = static_cast<uint32_t>(o.frames - 1);
      p[0] = uint8_t(last >> 24), p[1] = uint8_t(last >> 16), p[2] = uint8_t(last >> 8), p[3] = uint8_t(last);
    }
    // The camera's file carries the checksums of what it holds.
    jd_pkvd_fc::testing::ResealChecksums(r->file);
  }
  return r;
}

}  // namespace v5cam
