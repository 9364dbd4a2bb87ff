// What the stand-in answers: registers, blocks, and the faults that change an answer's bytes.

#include <algorithm>
#include <chrono>
#include <cstring>

#include "testpeers/vokacam/VokaCamera.h"

namespace vokacam {

namespace {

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
  shortBlockCommand = -1;
  damageFrameBytes = 0;
  damageHeadBytes = 0;
  damageSizeBytes = 0;
  damageCommand = Codes::kRawFrame;
  faultAfter = 0;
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
  requestsOf_.clear();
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
  {
    std::lock_guard guard(lock_);
    requests_.push_back(r);
    ++requestsOf_[t.code];
    if (t.dir == 'W') registers_[t.code] = r.value;
  }
}

void VokaCamera::DamageOnTheWay(std::vector<uint8_t>& bytes) const {
  constexpr size_t kHead = 10, kFoot = 2;  // start byte to length field; end byte and check byte
  if (bytes.size() < kHead + kFoot) return;
  const size_t length = bytes.size() - kHead - kFoot;
  // Data bytes spread evenly over the data, each flipped once.
  const size_t flips = std::min<size_t>(static_cast<size_t>(std::max(faults_.damageFrameBytes.load(), 0)), length);
  for (size_t k = 0; k < flips; ++k) bytes[kHead + (2 * k + 1) * length / (2 * flips)] ^= 0xFF;
  // The head from its kind byte on (the start byte flipped would leave no telegram at all).
  const size_t head = std::min<size_t>(static_cast<size_t>(std::max(faults_.damageHeadBytes.load(), 0)), kHead - 1);
  for (size_t k = 1; k <= head; ++k) bytes[k] ^= 0xFF;
  if (const uint32_t fewer = faults_.damageSizeBytes.load(); fewer > 0) {
    const uint32_t announced = static_cast<uint32_t>(length > fewer ? length - fewer : 0);
    for (size_t i = 0; i < 4; ++i) bytes[6 + i] = static_cast<uint8_t>(announced >> (8 * i));
  }
}

std::vector<uint8_t> VokaCamera::Answer(const Telegram& request) {
  if (faults_.silent.load()) return {};
  Telegram a;
  a.dir = request.dir;
  a.code = faults_.wrongCode.load() ? 0x0001 : request.code;
  const uint32_t value = request.Value();
  int seen = 0;  // requests of this code before this one
  {
    std::lock_guard guard(lock_);
    seen = std::max(0, requestsOf_[request.code] - 1);
  }
  const bool faultDue = seen >= faults_.faultAfter.load();
  const int nakCommand = faults_.nakCommand.load();
  if (faults_.nakAll.load() || (nakCommand == request.code && faultDue)) {
    a.kind = kNak;
    a.data = Le32(static_cast<uint32_t>(faults_.nakCode.load()));
  } else if (request.dir == 'R' && BlockSize(request.code) != 0) {
    a.kind = kAck;
    a.data = model_.Block(request.code, value);
    const int64_t cut = faults_.shortBlock.load();
    const int shortCommand = faults_.shortBlockCommand.load();
    if (cut >= 0 && static_cast<uint64_t>(cut) < a.data.size() &&
        (shortCommand < 0 || (shortCommand == request.code && faultDue)))
      a.data.resize(static_cast<size_t>(cut));
  } else {
    a.kind = kAck;
    uint32_t answer = value;
    if (request.dir == 'W') model_.OnWrite(request.code, value);  // a refused write changes nothing
    else if (!model_.Read(request.code, answer)) answer = Register(request.code);
    a.data = Le32(answer);
  }
  std::optional<uint32_t> announced;
  if (faults_.oversized.load()) announced = kMaxAnswerData + 1;
  std::vector<uint8_t> bytes = Encode(a, announced);
  const int damaged = faults_.damageCommand.load();
  if (a.kind == kAck && request.dir == 'R' && BlockSize(request.code) != 0 && faultDue &&
      (damaged < 0 || damaged == request.code))
    DamageOnTheWay(bytes);
  if (faults_.wrongEtx.load()) {
    bytes[bytes.size() - 2] = 0x04;
    ++bytes.back();  // the check byte stays right for the wrong ETX
  }
  if (faults_.wrongBcc.load()) bytes.back() ^= 0xFF;
  return bytes;
}

}  // namespace vokacam
