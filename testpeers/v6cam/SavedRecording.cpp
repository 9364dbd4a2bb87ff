#include "testpeers/v6cam/SavedRecording.h"

#include <algorithm>
#include <string>

#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace v6cam {

namespace {

using jd_pkvd_fc::testing::FixtureSection;
using jd_pkvd_fc::testing::PkvdFileBuilder;

uint64_t Number(const std::vector<uint8_t>& bytes, size_t at, size_t width, bool littleEndian) {
  uint64_t v = 0;
  for (size_t i = 0; i < width; ++i) {
    const uint8_t b = bytes[at + (littleEndian ? width - 1 - i : i)];
    v = (v << 8) | b;
  }
  return v;
}

void PutS32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  bytes[at] = uint8_t(v >> 24), bytes[at + 1] = uint8_t(v >> 16), bytes[at + 2] = uint8_t(v >> 8), bytes[at + 3] = uint8_t(v);
}

// Where a play section of a layout keeps its block table and the frame count of its frame-size
// record (the WK play of 16 and of 64 blocks, the QV play).
struct PlayLayout {
  size_t blockTable = 0, blockEntry = 0, frameCount = 0;
};

bool LayoutOf(uint32_t version, PlayLayout& out) {
  switch (version) {
    case 0x50000: out = {1384, 72, 2928 + 56}; return true;
    case 0x50001: out = {872, 72, 7024 + 56}; return true;
    case 0x30000: out = {180, 68, 1536 + 56}; return true;
    default: return false;
  }
}

}  // namespace

int64_t RangeFrames(const FrameRange& range) {
  return range.second < range.first ? 0 : int64_t{range.second} - range.first + 1;
}

FrameRange ClampToRecorded(FrameRange request, FrameRange recorded) {
  const int32_t s = request.first, e = request.second;
  const int32_t rs = recorded.first, re = recorded.second;
  const auto inside = [rs, re](int32_t f) { return f >= rs && f <= re; };
  if (inside(s) && inside(e)) return {s, e};
  if (inside(s)) return {s, re};
  if (inside(e)) return {rs, e};
  if (s <= rs && e >= re) return {rs, re};
  return {0, -1};
}

std::shared_ptr<const std::vector<uint8_t>> CutToSaveRanges(const std::vector<uint8_t>& file,
                                                            const std::vector<FrameRange>& recorded,
                                                            const std::vector<FrameRange>& save,
                                                            uint32_t frameBytes) {
  if (recorded.size() != save.size() || file.size() < 84 || std::string(file.begin(), file.begin() + 4) != "PKVD")
    return nullptr;
  const bool le = std::string(file.begin() + 20, file.begin() + 24) == "IIII";
  const uint64_t head = Number(file, 16, 4, le);
  const uint64_t count = Number(file, 44, 4, le);
  if (count > 64 || 84 + 20 * count > head || head > file.size()) return nullptr;

  PkvdFileBuilder out;
  if (le) out.LittleEndian();
  out.Version(static_cast<uint32_t>(Number(file, 24, 4, le)));
  out.FixedBytes(28, std::vector<uint8_t>(file.begin() + 28, file.begin() + 44));
  std::vector<FixtureSection> sections;
  uint64_t at = head;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = 48 + 16 * i;
    FixtureSection s;
    s.tag.assign(file.begin() + long(entry), file.begin() + long(entry + 4));
    s.gap = static_cast<uint32_t>(Number(file, entry + 4, 4, le));
    const uint64_t length = Number(file, entry + 8, 4, le);
    s.crc = static_cast<uint32_t>(Number(file, entry + 12, 4, le));
    s.version = static_cast<uint32_t>(Number(file, 68 + 16 * count + 4 * i, 4, le));
    at += s.gap;
    if (at + length > file.size()) return nullptr;
    s.data.assign(file.begin() + long(at), file.begin() + long(at + length));
    at += length;
    sections.push_back(std::move(s));
  }
  if (at + head == file.size()) out.NoEndFill();

  auto play = std::find_if(sections.begin(), sections.end(), [](const FixtureSection& s) { return s.tag == "PLAY"; });
  auto frames = std::find_if(sections.begin(), sections.end(), [](const FixtureSection& s) { return s.tag == "FRAM"; });
  PlayLayout layout;
  if (play == sections.end() || frames == sections.end() || !LayoutOf(play->version, layout)) return nullptr;
  if (play->data.size() < std::max(layout.blockTable + layout.blockEntry * save.size(), layout.frameCount + 4))
    return nullptr;

  int64_t recordedFrames = 0;
  for (const FrameRange& r : recorded) recordedFrames += RangeFrames(r);
  const uint64_t length = frames->data.size();
  if (frameBytes == 0 && recordedFrames > 0) frameBytes = static_cast<uint32_t>(length / uint64_t(recordedFrames));
  if (recordedFrames <= 0 || frameBytes == 0 || uint64_t(recordedFrames) * frameBytes > length) return nullptr;
  // Whatever lies in front of the frames (a head record) stays in front of them.
  const uint64_t front = length - uint64_t(recordedFrames) * frameBytes;

  std::vector<uint8_t> kept(frames->data.begin(), frames->data.begin() + long(front));
  int64_t keptFrames = 0, base = 0;
  for (size_t b = 0; b < save.size(); ++b) {
    const FrameRange range = ClampToRecorded(save[b], recorded[b]);
    const int64_t n = RangeFrames(range);
    const FrameRange stored = n > 0 ? range : FrameRange{0, -1};
    const size_t entry = layout.blockTable + layout.blockEntry * b;
    for (size_t field : {12, 20}) {
      PutS32(play->data, entry + field, stored.first);
      PutS32(play->data, entry + field + 4, stored.second);
    }
    if (n > 0) {
      const uint64_t from = front + uint64_t(base + (range.first - recorded[b].first)) * frameBytes;
      kept.insert(kept.end(), frames->data.begin() + long(from), frames->data.begin() + long(from + uint64_t(n) * frameBytes));
    }
    keptFrames += n;
    base += RangeFrames(recorded[b]);
  }
  PutS32(play->data, layout.frameCount, static_cast<int32_t>(keptFrames));
  frames->data = std::move(kept);
  play->crc.reset();    // both are computed again from what they now hold
  frames->crc.reset();
  for (FixtureSection& s : sections) out.Add(std::move(s));
  return std::make_shared<const std::vector<uint8_t>>(out.Build());
}

}  // namespace v6cam
