#include "telgar/client/V4Remote.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "ulvolib/Utility/winregs.h"

namespace telgar::client {

namespace {

// Read first, so that a missing key stops the layer before the library starts any traffic.
uint32_t ReadSettleDelay() {
  ulvo::CRreg key(CV4Remote::kRegistryKey, ulvo::HKEY_LOCAL_MACHINE);
  uint32_t ms = CV4Remote::kDefaultSettleMs;
  if (key.QueryDword("VokaCmdDelay", ms) != 0) ms = CV4Remote::kDefaultSettleMs;
  return ms;
}

}  // namespace

CV4Remote::CV4Remote(std::string clsid) : TelgarDll(std::move(clsid)), settleMs_(ReadSettleDelay()) {
  Startup();
}

CV4Remote::~CV4Remote() { Cleanup(); }

int CV4Remote::RequestCommand(int id, int rw, uint32_t value, char** data, int* len) {
  return TelgarDll::RequestCommand(id, rw, value, data, len);
}

bool CV4Remote::IsSettleId(int id) const {
  return std::find(kSettleIds.begin(), kSettleIds.end(), id) != kSettleIds.end();
}

int CV4Remote::Write(int id, uint32_t value) {
  char* data = nullptr;
  int len = 4;
  const int result = RequestCommand(id, 1, value, &data, &len);
  if (IsSettleId(id)) std::this_thread::sleep_for(std::chrono::milliseconds(settleMs_));
  return result;
}

int CV4Remote::ReadValue(int id, uint32_t* value) {
  char* data = nullptr;
  int len = 0;
  int result = RequestCommand(id, 0, 0, &data, &len);
  if (result == 0 && (!data || len < 4)) result = kShortAnswer;
  uint32_t v = 0;
  if (result == 0) {
    const auto* b = reinterpret_cast<const uint8_t*>(data);
    v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  if (value) *value = v;
  return result;
}

bool CV4Remote::IsBusy() {
  uint32_t value = 0;
  return ReadValue(CmdId::kBusy, &value) == 0 && value != 0;
}

int CV4Remote::GetPlayPosition(int16_t* position) {
  uint32_t value = 0;
  const int result = ReadValue(CmdId::kPlayFramePos, &value);
  if (position) *position = static_cast<int16_t>(static_cast<int32_t>(value) - kFrameOffset);
  return result;
}

int CV4Remote::GetFrameRange(int* first, int* last) {
  uint32_t start = 0, end = 0;
  int result = ReadValue(CmdId::kStartFrame, &start);
  if (result == 0) result = ReadValue(CmdId::kEndFrame, &end);
  if (first) *first = static_cast<int>(start) - kFrameOffset;
  if (last) *last = static_cast<int>(end) - kFrameOffset;
  return result;
}

int CV4Remote::ReadBlock(int id, uint32_t value, uint32_t size, uint8_t* destination) {
  char* data = nullptr;
  int len = 0;
  const int result = RequestCommand(id, 0, value, &data, &len);
  if (result != 0) return result;
  // An answer shorter than the block is no block: nothing of it is taken.
  if (!data || len < 0 || static_cast<uint32_t>(len) < size) return kShortAnswer;
  if (destination) std::memcpy(destination, data, size);
  return 0;
}

int CV4Remote::ReadLiveImage(uint8_t* d) { return ReadBlock(CmdId::kLiveImage, 0, kImageBytes, d); }
int CV4Remote::ReadFrameImage(int frame, uint8_t* d) {
  return ReadBlock(CmdId::kFrameImage, static_cast<uint32_t>(frame + kFrameOffset), kImageBytes, d);
}
int CV4Remote::ReadRawFrame(int frame, uint8_t* d) {
  return ReadBlock(CmdId::kRawFrame, static_cast<uint32_t>(frame + kFrameOffset), kFrameRecordBytes, d);
}
int CV4Remote::ReadBlackFrame(int frame, uint8_t* d) {
  return ReadBlock(CmdId::kBlackFrame, static_cast<uint32_t>(frame + kFrameOffset), kFrameRecordBytes, d);
}
int CV4Remote::ReadCinData(uint8_t* d) { return ReadBlock(CmdId::kCinData, 0, kCinBytes, d); }
int CV4Remote::ReadSetData(uint8_t* d) { return ReadBlock(CmdId::kSetData, 0, kSetBytes, d); }
int CV4Remote::ReadDefData(uint8_t* d) { return ReadBlock(CmdId::kDefData, 0, kDefBytes, d); }

int CV4Remote::SetCameraMode(int mode) { return Write(CmdId::kCamMode, static_cast<uint32_t>(mode)); }
int CV4Remote::SetRecMode() { return Write(CmdId::kRecMode, 1); }
int CV4Remote::Trigger() { return Write(CmdId::kTrgMode, 1); }
int CV4Remote::SetPlayMode(int mode) { return Write(CmdId::kPlayMode, static_cast<uint32_t>(mode)); }
int CV4Remote::RunWhiteBalance() { return Write(CmdId::kWhiteBalance, 0); }
int CV4Remote::RunBlackBalance() { return Write(CmdId::kBlackBalance, 0); }
int CV4Remote::SetPlayPosition(int frame) {
  return Write(CmdId::kPlayFramePos, static_cast<uint32_t>(frame + kFrameOffset));
}
int CV4Remote::SetTriggerPosition(int frame) {
  return Write(CmdId::kTrgFramePos, static_cast<uint32_t>(frame + kFrameOffset));
}
int CV4Remote::SetFrameRange(int first, int last) {
  const int result = Write(CmdId::kStartFrame, static_cast<uint32_t>(first + kFrameOffset));
  if (result != 0) return result;
  return Write(CmdId::kEndFrame, static_cast<uint32_t>(last + kFrameOffset));
}

void CV4Remote::SetTransferMode(int mode) {
  uint32_t current = 0;
  if (ReadValue(CmdId::kTransferMode, &current) != 0) return;
  if (current == static_cast<uint32_t>(mode)) return;
  if (current != 0 && mode != 0 && Write(CmdId::kTransferMode, 0) != 0) return;
  Write(CmdId::kTransferMode, static_cast<uint32_t>(mode));
}

int CV4Remote::SelectTransferMode(int mode) {
  uint32_t current = 0;
  if (const int r = ReadValue(CmdId::kTransferMode, &current); r != 0) return r;
  if (current == static_cast<uint32_t>(mode)) return 0;
  if (current != 0) {
    if (const int r = Write(CmdId::kTransferMode, 0); r != 0) return r;
  }
  return Write(CmdId::kTransferMode, static_cast<uint32_t>(mode));
}

int CV4Remote::ClearTransferMode() {
  uint32_t current = 0;
  if (const int r = ReadValue(CmdId::kTransferMode, &current); r != 0) return r;
  if (current == 0) return 0;
  return Write(CmdId::kTransferMode, 0);
}

int CV4Remote::SetDisplayOutput(bool on) {
  uint32_t current = 0;
  int remembered = 0;
  if (ReadValue(CmdId::kTransferMode, &current) == 0 && current != 0) {
    remembered = static_cast<int>(current);
    ClearTransferMode();
  }
  const int result = Write(CmdId::kDisplayOut, on ? 1 : 0);
  if (remembered != 0) SetTransferMode(remembered);
  return result;
}

}  // namespace telgar::client
