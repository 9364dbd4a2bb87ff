#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <thread>

#include "testpeers/shared/FrameDamage.h"
#include "testpeers/v6cam/Packet.h"
#include "testpeers/v6cam/Recording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace v6cam {

namespace {

bool Is(const std::vector<uint8_t>& request, const char* tag) {
  return request.size() >= 4 && std::memcmp(request.data(), tag, 4) == 0;
}

// A little-endian TIFF header whose one directory describes YC words that follow it.
std::vector<uint8_t> TiffHeaderPart(int width, int height, uint32_t pixelBytes) {
  struct Entry {
    uint16_t tag, type;
    uint32_t value;
  };
  const Entry entries[] = {{256, 4, uint32_t(width)}, {257, 4, uint32_t(height)}, {258, 3, 8},
                           {259, 3, 1},  {262, 3, 6}, {273, 4, 0},  {277, 3, 3},
                           {278, 4, uint32_t(height)}, {279, 4, pixelBytes}};
  const size_t count = sizeof entries / sizeof entries[0];
  std::vector<uint8_t> out((8 + 2 + 12 * count + 4 + 3) / 4 * 4, 0);
  auto le16 = [&](size_t at, uint16_t v) { out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8); };
  auto le32 = [&](size_t at, uint32_t v) { le16(at, uint16_t(v)), le16(at + 2, uint16_t(v >> 16)); };
  out[0] = out[1] = 'I';
  le16(2, 42);
  le32(4, 8);
  le16(8, static_cast<uint16_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const size_t at = 10 + 12 * i;
    le16(at, entries[i].tag);
    le16(at + 2, entries[i].type);
    le32(at + 4, 1);
    const uint32_t value = entries[i].tag == 273 ? static_cast<uint32_t>(out.size()) : entries[i].value;
    if (entries[i].type == 3) le16(at + 8, static_cast<uint16_t>(value));
    else le32(at + 8, value);
  }
  return out;
}

}  // namespace

bool V6Camera::Answer(int channel, Session& session, const std::vector<uint8_t>& request,
                      Reply& reply) {
  if (channel == 0 && !options_.ttdbFolder.empty()) {
    const std::string text = tt.Answer(std::string(request.begin(), request.end()), faults.refuse);
    if (text.empty()) return false;
    reply.bytes.assign(text.begin(), text.end());
    return true;
  }
  if (channel == 1 && AnswerData(session, request, reply)) return true;
  if (channel == 2 && AnswerLive(request, reply)) return true;
  // Without tables, and for requests of no protocol, the request comes back as it is.
  reply.bytes = request;
  return true;
}

bool V6Camera::AnswerData(Session& session, const std::vector<uint8_t>& request, Reply& reply) {
  if (Is(request, "OPEN")) {
    data.lastOpenHead = request.size() >= 8 ? request[4] : 0;
    if (data.foreignOpenReplies > 0) {
      // A reply of another kind (an empty CLOS) in place of the answer.
      --data.foreignOpenReplies;
      reply.bytes.assign(8, 0);
      std::memcpy(reply.bytes.data(), "CLOS", 4);
      return true;
    }
    reply.bytes.assign(16, 0);
    std::memcpy(reply.bytes.data(), "OPEN", 4);
    if (data.refuseOpen) {
      reply.bytes[4] = 'X';
      PutBE32(reply.bytes.data() + 12, 7);
      return true;
    }
    session = Session{};
    session.stopsAtOpen = tt.Stops();
    session.recording = tt.Download(data.lastOpenHead);  // the head's, cut to the blocks' save ranges
    session.size = session.recording ? session.recording->size() : 0;
    if (session.recording)
      session.damage = standin::LinkDamagePositions(session.recording->data(), session.size, data.damageHeadBytes,
                                                    data.damageFrameBytes);
    reply.bytes[4] = 'O';
    const uint64_t fewer = std::min<uint64_t>(session.size, data.damageSizeBytes);
    PutBE64(reply.bytes.data() + 8, session.size + data.announceExtra - fewer);
    if (data.closeAtOpen) reply.cutAt = kHeaderSize + 4;
    return true;
  }
  if (Is(request, "PKVD")) {
    // The data: the session's own bytes, then its part of the recording.
    const uint64_t size = session.prefix.size() + session.size;
    const uint64_t remaining = size > session.offset ? size - session.offset : 0;
    const uint32_t first = !session.answered && !session.frameAccess ? data.firstChunkBytes.load() : 0;
    const uint32_t chunk = session.frameAccess && data.mclWholeReplies ? 0 : first > 0 ? first : data.chunkBytes.load();
    session.answered = true;
    uint64_t n = chunk == 0 ? remaining : std::min<uint64_t>(chunk, remaining);
    if (n > 0) WaitWhileHeld(session, session.offset + n);
    if (const int ms = data.pieceDelayMs; n > 0 && ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    // A camera told to stop ends the download it serves: what remains comes without data.
    if (Stopped(session)) n = 0;
    if (n == 0) ++data.emptyReplies;
    reply.bytes.assign(8, 0);
    std::memcpy(reply.bytes.data(), "PKVD", 4);
    PutBE32(reply.bytes.data() + 4, static_cast<uint32_t>(n));
    uint64_t at = session.offset, left = n;
    if (at < session.prefix.size() && left > 0) {
      const uint64_t own = std::min<uint64_t>(left, session.prefix.size() - at);
      reply.bytes.insert(reply.bytes.end(), session.prefix.begin() + long(at), session.prefix.begin() + long(at + own));
      at += own;
      left -= own;
    }
    if (left > 0) {
      reply.tail = session.recording->data() + session.base + (at - session.prefix.size());
      reply.tailSize = static_cast<size_t>(left);
      // Bytes damaged on the way go from a copy; the recording stays as recorded.
      const uint64_t from = session.base + (at - session.prefix.size());
      if (standin::PieceIsDamaged(from, reply.tailSize, session.damage)) {
        const size_t head = reply.bytes.size();
        reply.bytes.insert(reply.bytes.end(), reply.tail, reply.tail + reply.tailSize);
        standin::DamagePiece(reply.bytes.data() + head, from, reply.tailSize, session.damage);
        reply.tail = nullptr;
        reply.tailSize = 0;
      }
    }
    // Light damage: the reply that carries the byte at `damageAt` announces 16 bytes less than
    // it carries (once).
    const int64_t damageAt = data.damageAt;
    if (damageAt >= 0 && n > 16 && session.offset + n > static_cast<uint64_t>(damageAt)) {
      PutBE32(reply.bytes.data() + 4, static_cast<uint32_t>(n - 16));
      data.damageAt = -1;
    }
    const int64_t closeAfter = data.closeAfter;
    if (closeAfter >= 0 && session.offset + n > static_cast<uint64_t>(closeAfter)) {
      const uint64_t sent = static_cast<uint64_t>(closeAfter) > session.offset ? closeAfter - session.offset : 0;
      reply.cutAt = kHeaderSize + 8 + static_cast<size_t>(sent);
    }
    session.offset += n;
    return true;
  }
  if (Is(request, "CLOS")) {
    reply.bytes.assign({'C', 'L', 'O', 'S'});
    return true;
  }
  return AnswerFrameAccess(session, request, reply);
}

namespace {

int64_t GetBE64(const uint8_t* p) { return static_cast<int64_t>((uint64_t{GetBE32(p)} << 32) | GetBE32(p + 4)); }

// What the live header tells of the camera: its state code, and the recorded frame its live
// image shows (block -1, frame 0 and the flag clear while it shows the sensor).
struct LiveHeaderState {
  uint8_t state = 2;  // READY
  int16_t block = -1;
  int32_t frame = 0;
  bool recorded = false;
};

// `head`: the head whose picture the header goes with (0: the camera's one head).
LiveHeaderState CameraLiveHeaderState(const TtCamera& tt, int head) {
  static const char* const kStates[] = {"INIT", "READY", "VIEW",  "ARM",   "REC",
                                        "PLAY", "LOOP",  "WAIT", "ERROR", "PAUSE"};
  LiveHeaderState out;
  const std::string mode = tt.Value("L_MODE");
  for (size_t i = 0; i < sizeof kStates / sizeof kStates[0]; ++i)
    if (mode == kStates[i]) out.state = static_cast<uint8_t>(i + 1);
  // In READY, PLAY and LOOP a camera with a recording in memory shows the recorded frame at its
  // current position (P_CURFN: block and frame).
  const bool showsMemory = mode == "READY" || mode == "PLAY" || mode == "LOOP";
  if (!showsMemory || !tt.Recording()) return out;
  int block = 0;
  long frame = 0;
  std::sscanf((head > 0 ? tt.Value(head, "P_CURFN") : tt.Value("P_CURFN")).c_str(), "%d %ld", &block, &frame);
  out.block = static_cast<int16_t>(block);
  out.frame = static_cast<int32_t>(frame);
  out.recorded = true;
  return out;
}

// The place in the recording of frame `frame` of block `block` (the recording's frames counted
// over its blocks), or -1 outside it.
int64_t RecordedFrameIndex(const TtCamera& tt, int block, int32_t frame) {
  const std::vector<FrameRange> ranges = tt.RecordedRanges();
  if (block < 0 || block >= static_cast<int>(ranges.size())) return -1;
  const FrameRange& range = ranges[static_cast<size_t>(block)];
  if (frame < range.first || frame > range.second) return -1;
  int64_t before = 0;
  for (int b = 0; b < block; ++b) before += RangeFrames(ranges[static_cast<size_t>(b)]);
  return before + (frame - range.first);
}

}  // namespace

bool V6Camera::AnswerFrameAccess(Session& session, const std::vector<uint8_t>& request, Reply& reply) {
  const bool p = Is(request, "MCLP"), i = Is(request, "MCLI"), q = Is(request, "MCLQ");
  if (!p && !i && !q) return false;
  ++data.mclRequests;
  // The head byte comes first (with three bytes of padding) when the request is four bytes long.
  size_t base = q ? (request.size() == 12 || request.size() == 28 ? 8 : 4) : 4;
  if (p && request.size() == 12) base = 8;
  if (i && request.size() == 24) base = 8;
  data.lastMclHead = base == 8 ? request[4] : 0;
  const auto wk = tt.WkRecordingData();
  auto field32 = [&](size_t at) { return at + 4 <= request.size() ? int32_t(GetBE32(request.data() + at)) : 0; };
  auto field64 = [&](size_t at) { return at + 8 <= request.size() ? GetBE64(request.data() + at) : 0; };

  if (q) {
    reply.bytes.assign(36, 0);
    std::memcpy(reply.bytes.data(), "MCLQ", 4);
    const int refuse = data.mclQueryRefuseCode;
    const int32_t code = field32(base);
    if (refuse != 0 || !wk || code < 0 || code > 2) {
      reply.bytes[4] = 'X';
      PutBE32(reply.bytes.data() + 8, static_cast<uint32_t>(refuse != 0 ? refuse : 4));
      return true;
    }
    reply.bytes[4] = 'O';
    uint64_t a = 0, b = 0;
    if (code == 0) {
      a = data.mclMaxWidth > 0 ? uint64_t(data.mclMaxWidth) : uint64_t(wk->width);
      b = data.mclMaxHeight > 0 ? uint64_t(data.mclMaxHeight) : uint64_t(wk->height);
    } else {
      const int64_t block = field64(base + 4), frame = field64(base + 12);
      if (wk->FrameIndex(static_cast<int>(block), frame) < 0) {
        reply.bytes[4] = 'X';
        PutBE32(reply.bytes.data() + 8, 4);
        return true;
      }
      if (code == 1) a = uint64_t(wk->width), b = uint64_t(wk->height);
      else a = static_cast<uint64_t>(frame & 1);  // the straddling type: the frame's parity
    }
    PutBE64(reply.bytes.data() + 12, a);
    PutBE64(reply.bytes.data() + 20, b);
    return true;
  }

  reply.bytes.assign(16, 0);
  std::memcpy(reply.bytes.data(), p ? "MCLP" : "MCLI", 4);
  const int32_t block = field32(base);
  const int64_t frame = i ? field64(base + 4) : 0;
  const int32_t count = i ? field32(base + 12) : 0;
  const int64_t first = wk && i ? wk->FrameIndex(block, frame) : 0;
  int refuse = data.mclRefuseCode;
  if (refuse == 0 && (!wk || block < 0 || size_t(block) >= wk->ranges.size() || first < 0 || (i && count <= 0)))
    refuse = 4;
  if (refuse != 0) {
    reply.bytes[4] = 'X';
    PutBE32(reply.bytes.data() + 12, static_cast<uint32_t>(refuse));
    return true;
  }
  reply.bytes[4] = 'O';
  session = Session{};
  session.frameAccess = true;
  if (data.mclEmpty) return true;  // accepted, and nothing to fetch
  // The recording's header; for frames the blocks' recorded ranges describe the frames sent.
  session.prefix.assign(wk->file.begin(), wk->file.begin() + wk->headerBytes);
  if (i) {
    const int64_t n = std::min<int64_t>(count, wk->FrameCount() - first);
    int64_t k = first;
    for (size_t b = 0; b < wk->ranges.size(); ++b) {
      int32_t from = 0, to = -1;
      const int64_t start = wk->FrameIndex(static_cast<int>(b), wk->ranges[b].first);
      const int64_t end = start + (wk->ranges[b].second - wk->ranges[b].first);
      if (k <= end && first + n - 1 >= start) {
        from = wk->ranges[b].first + static_cast<int32_t>(std::max(first, start) - start);
        to = wk->ranges[b].first + static_cast<int32_t>(std::min(first + n - 1, end) - start);
      }
      for (size_t f : {4, 12, 20}) {
        PutBE32(session.prefix.data() + wk->playData + wk->blockTable + wk->blockEntry * b + f, static_cast<uint32_t>(from));
        PutBE32(session.prefix.data() + wk->playData + wk->blockTable + wk->blockEntry * b + f + 4, static_cast<uint32_t>(to));
      }
    }
    session.recording = std::shared_ptr<const std::vector<uint8_t>>(wk, &wk->file);
    session.base = wk->headerBytes + uint64_t(first) * wk->frameBytes;
    session.size = uint64_t(n) * wk->frameBytes;
  }
  PutBE64(reply.bytes.data() + 8, session.prefix.size() + session.size);
  return true;
}

bool V6Camera::AnswerLive(const std::vector<uint8_t>& request, Reply& reply) {
  const int mode = live.mode;
  if (Is(request, "OPEN")) {
    reply.bytes.assign(16, 0);
    std::memcpy(reply.bytes.data(), "OPEN", 4);
    reply.bytes[4] = live.refuseOpen ? 'X' : 'O';
    reply.bytes[8] = static_cast<uint8_t>(mode);
    return true;
  }
  if (Is(request, "CLOS")) {
    reply.bytes.assign({'C', 'L', 'O', 'S'});
    return true;
  }
  if (!Is(request, "DREQ")) return false;

  const int width = live.width, height = live.height;
  // A QV camera of several heads streams each head's picture in turn (by head number), each
  // with that head's frame; the two parts of a split picture belong to one head.
  const bool qv = options_.family == Family::V5;
  const size_t heads = qv ? tt.attentionHeads.size() : 0;
  const int head = heads > 1 ? tt.attentionHeads[liveHeadTurn_ % heads] : live.head.load();
  const LiveHeaderState shown = CameraLiveHeaderState(tt, heads > 1 ? head : 0);
  // A recorded frame shown is that frame's picture, as the recording holds it (at the live
  // picture's size); the sensor's picture carries the mark of the pictures sent. Both parts of a
  // split picture carry the same number: it counts whole pictures.
  const int64_t recordedFrame = shown.recorded ? RecordedFrameIndex(tt, shown.block, shown.frame) : -1;
  const uint32_t recorder = tt.Recorder(heads > 1 ? head : tt.attentionHeads.empty() ? 0 : tt.attentionHeads.front());
  const bool marked = live.mark;
  const uint32_t number = static_cast<uint32_t>(live.images.load());
  // A recorded frame's picture is worked out a row at a time (the rows go in order).
  std::vector<uint16_t> recordedRow(recordedFrame >= 0 ? static_cast<size_t>(std::max(0, width)) : 0);
  int recordedRowY = -1;
  auto level = [&](int x, int y) -> uint8_t {
    if (recordedFrame >= 0) {
      if (x >= width)  // the odd column past the edge of a two-pixel group
        return static_cast<uint8_t>(
            standin::RecordedSample(static_cast<uint32_t>(recordedFrame), x, y, width, height, 8, recorder));
      if (y != recordedRowY) {
        standin::RecordedRow(static_cast<uint32_t>(recordedFrame), y, width, height, 8, recorder, recordedRow.data());
        recordedRowY = y;
      }
      return static_cast<uint8_t>(recordedRow[static_cast<size_t>(x)]);
    }
    return marked ? MarkedLiveLevel(x, y, width, height, number) : LiveLevel(x, y);
  };
  std::vector<uint8_t> headerPart, pixels;
  if (mode == 0 || mode == 4) {
    const int perRow = (width + 1) / 2;
    pixels.resize(size_t(perRow) * height * 4);
    uint8_t* p = pixels.data();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; x += 2, p += 4) {
        const uint8_t y0 = level(x, y), y1 = level(x + 1, y);
        const uint8_t order0[4] = {y0, y1, 128, 128}, order1[4] = {128, y0, 128, y1};
        std::memcpy(p, mode == 0 ? order0 : order1, 4);
      }
    headerPart = TiffHeaderPart(width, height, static_cast<uint32_t>(pixels.size()));
  } else if (mode == 1 || mode == 2) {
    const int bits = live.bits == 8 ? 8 : 24;
    const size_t stride = (size_t(width) * bits / 8 + 3) / 4 * 4;
    headerPart.assign(40 + (bits == 8 ? 1024 : 0), 0);
    uint8_t* h = headerPart.data();
    PutBE32(h, 40);
    PutBE32(h + 4, static_cast<uint32_t>(width));
    PutBE32(h + 8, static_cast<uint32_t>(height));
    PutBE16(h + 12, 1);
    PutBE16(h + 14, static_cast<uint16_t>(bits));
    PutBE32(h + 20, static_cast<uint32_t>(stride * height));
    for (int i = 0; bits == 8 && i < 256; ++i) h[40 + 4 * i] = h[41 + 4 * i] = h[42 + 4 * i] = uint8_t(i);
    pixels.assign(stride * height, 0);
    for (int y = 0; y < height; ++y) {
      // The header says bottom-up; mode 2 sends its rows the other way round.
      uint8_t* row = pixels.data() + stride * size_t(mode == 1 ? height - 1 - y : y);
      for (int x = 0; x < width; ++x) {
        if (bits == 8) {
          row[x] = level(x, y);
        } else {
          const LiveColour c = recordedFrame >= 0 ? LiveColour{level(x, y), level(x, y), level(x, y)}
                               : marked          ? MarkedLivePixel(x, y, width, height, number)
                                                 : LivePixel(x, y);
          row[3 * x] = c.blue, row[3 * x + 1] = c.green, row[3 * x + 2] = c.red;
        }
      }
    }
  }
  bool wholePicture = true;
  if ((mode == 0 || mode == 4) && live.splitYc && !live.noPicture) {
    const size_t cut = (pixels.size() / 8 + 1) * 4;  // one word past the middle
    if (!liveSecondPart_) {
      pixels.resize(cut);
      headerPart = TiffHeaderPart(width, height, static_cast<uint32_t>(cut));  // describes what follows it
      liveSecondPart_ = true;
      wholePicture = false;
    } else {
      pixels.erase(pixels.begin(), pixels.begin() + static_cast<long>(cut));
      headerPart.clear();
      liveSecondPart_ = false;
    }
  }
  if (live.noPicture) headerPart.clear(), pixels.clear();

  // The WK header is 64 bytes; the QV header has no nanoseconds, and every field after the
  // microseconds lies 4 bytes earlier (60 bytes).
  reply.bytes.assign(qv ? 60 : 64, 0);
  uint8_t* h = reply.bytes.data();
  std::memcpy(h, "DREP", 4);
  h[4] = 'O';
  PutBE16(h + 8, static_cast<uint16_t>(head));
  PutBE16(h + 10, static_cast<uint16_t>(shown.block));
  PutBE32(h + 12, static_cast<uint32_t>(shown.frame));
  PutBE16(h + 16, 2024);
  h[18] = 1, h[19] = 2, h[21] = 3, h[22] = 4, h[23] = 5;
  PutBE16(h + 24, 123);
  PutBE16(h + 26, 456);
  if (!qv) PutBE16(h + 28, 700);
  uint8_t* v = h + (qv ? 28 : 32);
  // The picture's place on the sensor: the frame's width and height, its first pixel, the scale
  // (16.16, one sensor pixel to a picture pixel) and the optical centre in picture pixels, which
  // the program marks when its reticule is on.
  PutBE16(v, static_cast<uint16_t>(width));
  PutBE16(v + 2, static_cast<uint16_t>(height));
  PutBE16(v + 4, 0);
  PutBE16(v + 6, 0);
  PutBE32(v + 8, 0x10000);
  PutBE32(v + 12, 0x10000);
  PutBE16(v + 16, static_cast<uint16_t>(width / 2));
  PutBE16(v + 18, static_cast<uint16_t>(height / 2));
  v[21] = shown.state;
  v[22] = shown.recorded ? 1 : 0;
  PutBE32(v + 24, static_cast<uint32_t>(headerPart.size()));
  PutBE32(v + 28, static_cast<uint32_t>(pixels.size() + (live.badLengths ? 100000 : 0)));
  reply.bytes.insert(reply.bytes.end(), headerPart.begin(), headerPart.end());
  reply.bytes.insert(reply.bytes.end(), pixels.begin(), pixels.end());
  if (wholePicture) ++live.images, ++liveHeadTurn_;
  return true;
}

}  // namespace v6cam
