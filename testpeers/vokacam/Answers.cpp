// What the stand-in answers: registers, blocks, and the faults that change an answer's bytes.

#include <chrono>
#include <cstring>

#include "testpeers/vokacam/VokaCamera.h"

namespace vokacam {

namespace {

void PutLe16(std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

std::vector<uint8_t> Le32(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

}  // namespace

uint32_t BlockSize(uint16_t code) {
  switch (code) {
    case Codes::kLiveImage:
    case Codes::kFrameImage: return kImageBytes;
    case Codes::kRawFrame:
    case Codes::kBlackFrame: return kFrameRecordBytes;
    case Codes::kCinData: return kCinBytes;
    case Codes::kSetData: return kSetBytes;
    case Codes::kDefData: return kDefBytes;
    default: return 0;
  }
}

void Faults::Clear() {
  silent = false;
  nakAll = false;
  nakCommand = -1;
  nakCode = -1005;
  chunkBytes = 0;
  chunkDelayMs = 0;
  delayMs = 0;
  closeAfterBytes = -1;
  oversized = false;
  wrongCode = false;
  wrongEtx = false;
  wrongBcc = false;
  shortBlock = -1;
}

uint32_t VokaCamera::Register(uint16_t code) const {
  std::lock_guard guard(lock_);
  const auto it = registers_.find(code);
  return it == registers_.end() ? 0 : it->second;
}

void VokaCamera::SetRegister(uint16_t code, uint32_t value) {
  std::lock_guard guard(lock_);
  registers_[code] = value;
}

std::vector<Request> VokaCamera::Requests() const {
  std::lock_guard guard(lock_);
  return requests_;
}

void VokaCamera::ClearRequests() {
  std::lock_guard guard(lock_);
  requests_.clear();
}

void VokaCamera::Record(const std::string& transport, const Telegram& t) {
  Request r;
  r.transport = transport;
  r.dir = t.dir;
  r.code = t.code;
  r.value = t.Value();
  r.atMs = std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
               .count();
  std::lock_guard guard(lock_);
  requests_.push_back(r);
  if (t.dir == 'W') registers_[t.code] = r.value;
}

std::vector<uint8_t> VokaCamera::Block(uint16_t code, uint32_t value) const {
  std::vector<uint8_t> b(BlockSize(code), 0);
  if (code == Codes::kCinData || code == Codes::kSetData || code == Codes::kDefData) {
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 31 + code);
    return b;
  }
  // A frame: its head, then 16-bit samples that depend on the frame asked for.
  const uint32_t w = options_.frameWidth, h = options_.frameHeight;
  PutLe16(b, kWidthOffset, w);
  PutLe16(b, kHeightOffset, h);
  PutLe16(b, kFrameOffset, value);
  PutLe16(b, kFrameOffset + 2, value >> 16);
  const uint64_t samples = (b.size() - kPixelOffset) / 2;
  const uint64_t count = uint64_t(w) * h < samples ? uint64_t(w) * h : samples;
  uint8_t* p = b.data() + kPixelOffset;
  for (uint64_t i = 0; i < count; ++i) {
    const uint32_t x = static_cast<uint32_t>(i % w), y = static_cast<uint32_t>(i / w);
    const uint32_t level = (x + 2 * y + value) & 0x3FF;
    p[2 * i] = static_cast<uint8_t>(level);
    p[2 * i + 1] = static_cast<uint8_t>(level >> 8);
  }
  return b;
}

std::vector<uint8_t> VokaCamera::Answer(const Telegram& request) {
  if (faults_.silent.load()) return {};
  Telegram a;
  a.dir = request.dir;
  a.code = faults_.wrongCode.load() ? 0x0001 : request.code;
  const uint32_t value = request.Value();
  const int nakCommand = faults_.nakCommand.load();
  if (faults_.nakAll.load() || nakCommand == request.code) {
    a.kind = kNak;
    a.data = Le32(static_cast<uint32_t>(faults_.nakCode.load()));
  } else if (request.dir == 'R' && BlockSize(request.code) != 0) {
    a.kind = kAck;
    a.data = Block(request.code, value);
    const int64_t cut = faults_.shortBlock.load();
    if (cut >= 0 && static_cast<uint64_t>(cut) < a.data.size()) a.data.resize(static_cast<size_t>(cut));
  } else {
    a.kind = kAck;
    a.data = Le32(request.dir == 'W' ? value : Register(request.code));
  }
  std::optional<uint32_t> announced;
  if (faults_.oversized.load()) announced = kMaxAnswerData + 1;
  std::vector<uint8_t> bytes = Encode(a, announced);
  if (faults_.wrongEtx.load()) {
    bytes[bytes.size() - 2] = 0x04;
    ++bytes.back();  // the check byte stays right for the wrong ETX
  }
  if (faults_.wrongBcc.load()) bytes.back() ^= 0xFF;
  return bytes;
}

}  // namespace vokacam
