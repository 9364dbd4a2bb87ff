#pragma once
// What a stand-in's recorded frames show, so that a saved file opened in the program tells one
// frame from another and an upright, whole picture from a broken one: a grey ramp that grows to
// the lower right with the moving mark of the live pictures laid over it (the frame's number in
// cells along the top, bars stepping across), in samples of the recording's own bits. Below the
// number a second row of cells spells who recorded the frame (the camera's ID and head), so that
// a file holding another camera's or head's frames tells. A frame's samples are packed in raster
// order, each sample's highest bit first.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "testpeers/shared/LiveMark.h"

namespace standin {

// The number the recorder's cells spell: the low twelve bits of the camera's ID, then its head's
// number (its first port, 1 to 15; 0 for a camera of one head).
inline uint32_t RecorderNumber(uint32_t cameraId, int head) {
  return (cameraId & 0xFFFu) << 4 | (static_cast<uint32_t>(head) & 0xFu);
}

// The rows of the recorder's cells, right below the counter cells: none in a picture too low for
// them beside the bars.
inline int RecorderTop(int height) { return CounterRows(height); }
inline int RecorderRows(int height) { return height >= 4 * CounterRows(height) ? CounterRows(height) : 0; }

// The sample (x, y) of recorded frame `frame` of width x height samples of `bits` bits (1 to 16),
// recorded by `recorder` (RecorderNumber; 0 draws no recorder's cells). The mark's white and
// black lie at the ends of the range, the ramp between them.
inline uint16_t RecordedSample(uint32_t frame, int x, int y, int width, int height, int bits, uint32_t recorder = 0) {
  const int top = (1 << std::clamp(bits, 1, 16)) - 1;
  const auto level = [top](uint8_t mark) { return static_cast<uint16_t>(mark != 0 ? top - top / 16 : top / 32); };
  if (recorder != 0 && y >= RecorderTop(height) && y < RecorderTop(height) + RecorderRows(height) && x >= 0 && x < width)
    return level(MarkAt(x, 0, width, height, recorder).value_or(0));
  if (const auto mark = MarkAt(x, y, width, height, frame)) return level(*mark);
  const int along = std::clamp(x, 0, std::max(0, width - 1)) + std::clamp(y, 0, std::max(0, height - 1));
  const int span = std::max(1, width + height - 2);
  return static_cast<uint16_t>(top / 8 + static_cast<int64_t>(along) * (top / 2) / span);
}

// Row y of recorded frame `frame` into out[0], ..., out[width - 1]: the samples RecordedSample
// gives, worked out a row at a time (the stand-ins make whole frames, and a sample at a time
// costs them most of their processor time).
inline void RecordedRow(uint32_t frame, int y, int width, int height, int bits, uint32_t recorder, uint16_t* out) {
  if (width <= 0) return;
  if (height <= 0 || y < 0 || y >= height) {
    for (int x = 0; x < width; ++x) out[x] = RecordedSample(frame, x, y, width, height, bits, recorder);
    return;
  }
  const int top = (1 << std::clamp(bits, 1, 16)) - 1;
  const uint16_t white = static_cast<uint16_t>(top - top / 16), black = static_cast<uint16_t>(top / 32);
  const int rows = CounterRows(height);
  const auto cells = [&](uint32_t number) {
    for (int x = 0; x < width; ++x) {
      const int cell = width >= kCells ? x * kCells / width : kCells - width + x;
      out[x] = ((number >> (kCells - 1 - cell)) & 1u) != 0 ? white : black;
    }
  };
  if (recorder != 0 && y >= RecorderTop(height) && y < RecorderTop(height) + RecorderRows(height)) return cells(recorder);
  if (y < rows) return cells(frame);
  // The ramp top / 8 + (x + y) * (top / 2) / span, its quotient carried from column to column,
  // with a bar wherever (x - at) mod kBarPeriod < kBarColumns.
  const int64_t span = std::max(1, width + height - 2), step = top / 2;
  const int64_t start = static_cast<int64_t>(y) * step;
  int64_t quotient = start / span, remainder = start % span;
  const int64_t stepQuotient = step / span, stepRemainder = step % span;
  const int at = static_cast<int>((static_cast<uint64_t>(frame) * kBarStep) % kBarPeriod);
  int phase = (kBarPeriod - at) % kBarPeriod;
  for (int x = 0; x < width; ++x) {
    out[x] = phase < kBarColumns ? white : static_cast<uint16_t>(top / 8 + quotient);
    if (++phase == kBarPeriod) phase = 0;
    quotient += stepQuotient;
    remainder += stepRemainder;
    if (remainder >= span) remainder -= span, ++quotient;
  }
}

// Byte `index` of recorded frame `frame` packed as above.
inline uint8_t RecordedFrameByte(uint32_t frame, uint64_t index, int width, int height, int bits,
                                 uint32_t recorder = 0) {
  bits = std::clamp(bits, 1, 16);
  const uint64_t samples = static_cast<uint64_t>(std::max(0, width)) * static_cast<uint64_t>(std::max(0, height));
  uint8_t byte = 0;
  for (int b = 0; b < 8; ++b) {
    const uint64_t bit = index * 8 + static_cast<uint64_t>(b);
    const uint64_t sample = bit / static_cast<uint64_t>(bits);
    if (sample >= samples) break;
    const int x = static_cast<int>(sample % static_cast<uint64_t>(width));
    const int y = static_cast<int>(sample / static_cast<uint64_t>(width));
    const int shift = bits - 1 - static_cast<int>(bit % static_cast<uint64_t>(bits));
    if ((RecordedSample(frame, x, y, width, height, bits, recorder) >> shift) & 1u) byte |= static_cast<uint8_t>(0x80u >> b);
  }
  return byte;
}

// Fills `bytes` bytes at `out` with recorded frame `frame` of `recorder` (the bytes
// RecordedFrameByte gives, packed a row at a time; bytes past the frame's samples are zero).
inline void PackRecordedFrame(uint32_t frame, int width, int height, int bits, uint8_t* out, uint64_t bytes,
                              uint32_t recorder = 0) {
  bits = std::clamp(bits, 1, 16);
  std::vector<uint16_t> row(static_cast<size_t>(std::max(0, width)));
  uint64_t at = 0;          // the byte being filled
  uint32_t pending = 0;     // bits not yet written, highest first
  int pendingBits = 0;
  for (int y = 0; width > 0 && y < height && at < bytes; ++y) {
    RecordedRow(frame, y, width, height, bits, recorder, row.data());
    if (bits == 8) {
      const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(width), bytes - at);
      for (uint64_t x = 0; x < n; ++x) out[at + x] = static_cast<uint8_t>(row[x]);
      at += n;
      continue;
    }
    for (int x = 0; x < width && at < bytes; ++x) {
      pending = pending << bits | row[static_cast<size_t>(x)];
      pendingBits += bits;
      while (pendingBits >= 8 && at < bytes) {
        pendingBits -= 8;
        out[at++] = static_cast<uint8_t>(pending >> pendingBits);
      }
      pending &= (1u << pendingBits) - 1u;
    }
  }
  if (pendingBits > 0 && at < bytes) out[at++] = static_cast<uint8_t>(pending << (8 - pendingBits));
  std::fill(out + at, out + bytes, uint8_t{0});
}

}  // namespace standin
