#include "qvutility/core/ZeloV5Ctl.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "common/camctl/ZeloDrivers.h"
#include "common/camctl/ZeloNode.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessagePump.h"
#include "ulvolib/Utility/ulvoException.h"

namespace qvutility {

namespace win = platform::window;

namespace {

bool AcceptedStatus(int status) { return status == 0 || status == 3 || status == 19; }

[[noreturn]] void ThrowRead(const char* what, int16_t node, int16_t id, int line) {
  char text[80];
  std::snprintf(text, sizeof text, "%s(%d , %ld)\n", what, node, static_cast<long>(id));
  throw ulvo::ulvoException(__FILE__, line, 0, 0, text);
}

}  // namespace

std::string TrimLower(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = text.find_last_not_of(" \t");
  std::string out = text.substr(a, b - a + 1);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsDe5Code(const std::string& code) {
  const std::string t = TrimLower(code);
  return t == "qv5" || t == "qv5f";
}

CZeloV5Ctl::CZeloV5Ctl() = default;

CZeloV5Ctl::~CZeloV5Ctl() { ReleaseSlots(); }

void CZeloV5Ctl::ReleaseSlots() {
  for (ulvo::HANDLE h : events_) ulvo::CloseHandle(h);
  events_.clear();
  results_.clear();
}

bool CZeloV5Ctl::PrepareWait(int16_t node) {
  ReleaseSlots();
  const size_t count = node != 0 ? 2 : static_cast<size_t>(DeviceCount()) + 1;
  if (count > ulvo::MAXIMUM_WAIT_OBJECTS) return false;
  results_.assign(count, 0);
  for (size_t i = 0; i < count; ++i) {
    ulvo::HANDLE h = ulvo::CreateEvent(false, false);
    if (!h) {
      ReleaseSlots();
      return false;
    }
    events_.push_back(h);
  }
  return true;
}

bool CZeloV5Ctl::Wait() {
  bool ok = false;
  try {
    const size_t count = events_.size();
    std::vector<bool> marked(count, false);
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
      if (elapsed > timeLimit_) break;
      const auto remaining = timeLimit_ - elapsed + std::chrono::milliseconds(1);
      const uint32_t r = ulvo::WaitPumpingMessages(static_cast<uint32_t>(count), events_.data(), false,
                                                   static_cast<uint32_t>(remaining.count()));
      if (r == ulvo::WAIT_TIMEOUT || r == ulvo::WAIT_FAILED || r >= count) break;
      marked[r] = true;
      if (marked[0]) break;  // a camera went away
      if (std::all_of(marked.begin() + 1, marked.end(), [](bool m) { return m; })) {
        ok = true;
        for (size_t k = 1; k < count; ++k) {
          const int status = static_cast<int16_t>(results_[k] & 0xFFFF);
          if (!AcceptedStatus(status)) {
            lastError_ = static_cast<int16_t>(status);
            ok = false;
            break;
          }
        }
        break;
      }
    }
  } catch (...) {
    ok = false;
  }
  awaited_ = 0;
  ReleaseSlots();
  return ok;
}

template <class Send>
int CZeloV5Ctl::SendAndWait(int16_t node, int code, Send send) {
  if (awaited_ != 0) return 0;
  if (node != 0 && !IsConnected(node)) return 0;
  try {
    awaited_ = code;
    if (!PrepareWait(node)) {
      awaited_ = 0;
      return 0;
    }
    const int sent = send();
    if (sent == 0) {
      awaited_ = 0;
      ReleaseSlots();
      return 0;
    }
    return Wait() ? sent : 0;
  } catch (...) {
    awaited_ = 0;
    ReleaseSlots();
    return 0;
  }
}

int CZeloV5Ctl::InquireAndWait(int16_t id, int16_t node, const std::string& text) {
  if (awaited_ != 0) return 0;
  awaited_ = id;
  if (!PrepareWait(node)) {
    awaited_ = 0;
    return 0;
  }
  const int sent = Inquiry(node, id, text);
  if (sent == 0) {
    awaited_ = 0;
    ReleaseSlots();
    return 0;
  }
  return Wait() ? sent : 0;
}

std::string CZeloV5Ctl::GetString(int16_t node, int16_t id) {
  std::string text;
  if (!GetParameter(node, id, text)) return {};
  return text;
}

int CZeloV5Ctl::GetRange(int16_t node, int16_t id, long& begin, long& end) {
  begin = end = 0;
  std::string text;
  if (!GetParameter(node, id, text) || text.empty()) ThrowRead("GetRange", node, id, __LINE__);
  std::sscanf(text.c_str(), "%ld %ld", &begin, &end);
  return 1;
}

long CZeloV5Ctl::GetLong(int16_t node, int16_t id) {
  std::string text;
  if (!GetParameter(node, id, text)) ThrowRead("GetLong", node, id, __LINE__);
  return std::strtol(text.c_str(), nullptr, 10);
}

short CZeloV5Ctl::GetShort(int16_t node, int16_t id) {
  std::string text;
  if (!GetParameter(node, id, text)) ThrowRead("GetShort", node, id, __LINE__);
  return static_cast<short>(std::strtol(text.c_str(), nullptr, 10));
}

bool CZeloV5Ctl::GetBoolean(int16_t node, int16_t id) {
  if (id == kLiveStartId || id == kLiveStopId) return GetNodeStatus(node) != 0;
  std::string text;
  if (!GetParameter(node, id, text)) ThrowRead("GetBoolean", node, id, __LINE__);
  return text == "TRUE" || text == "1";
}

int CZeloV5Ctl::SetString(int16_t node, int16_t id, const std::string& text) {
  return SendAndWait(node, id, [&] { return SetParameter(node, id, text); });
}

int CZeloV5Ctl::SetLong(int16_t node, int16_t id, long value) {
  return SetString(node, id, std::to_string(value));
}

int CZeloV5Ctl::SetShort(int16_t node, int16_t id, short value) {
  return SetString(node, id, std::to_string(value));
}

int CZeloV5Ctl::SetBoolean(int16_t node, int16_t id, bool value) {
  if (id == kLiveStartId || id == kLiveStopId) {
    const int code = value ? pelmora::kZeloLiveStart : pelmora::kZeloLiveStop;
    return SendAndWait(node, value ? kLiveStartEnd : kLiveStopEnd, [&] { return Command(node, code); });
  }
  return SetString(node, id, value ? "TRUE" : "FALSE");
}

int CZeloV5Ctl::WaitCommandEnd(int16_t node, int code) {
  SendAndWait(node, code, [] { return 1; });
  return 0;
}

void CZeloV5Ctl::OnCommandEnd(win::WPARAM wParam, win::LPARAM lParam) {
  if (events_.empty() || awaited_ == 0 || win::LOWORD(wParam) != static_cast<uint16_t>(awaited_)) return;
  const size_t slot = events_.size() < 3 ? 1 : win::HIWORD(wParam);
  if (slot == 0 || slot >= events_.size()) return;
  results_[slot] = static_cast<int32_t>(lParam);
  ulvo::SetEvent(events_[slot]);
}

void CZeloV5Ctl::OnDisconnected() {
  if (!events_.empty()) ulvo::SetEvent(events_[0]);
}

void CZeloV5Ctl::FreeEventObject(win::UINT m, win::LPARAM l) const {
  if (l == 0) return;
  const auto& messages = EventMessages();
  for (int index : {6, 7, 11, 12, 16, 25, 26, 29}) {
    const auto it = messages.find(index);
    if (it != messages.end() && it->second == m) {
      pelmora::TakeEventText(l);
      return;
    }
  }
  const auto image = messages.find(28);
  if (image != messages.end() && image->second == m) pelmora::TakeEventImage(l);
}

bool CZeloV5Ctl::ServersCreated(const std::vector<CZeloV5Device>& records) const {
  for (const CZeloV5Device& record : records) {
    // A head that shares its camera's server holds the owner's driver.
    const pelmora::CZeloNode* node = record.nodeNumber >= 1 ? Lookup(record.nodeNumber) : nullptr;
    if (!node || !node->Server() || !node->Server()->isAttached()) return false;
  }
  return true;
}

std::vector<CZeloV5Device> CZeloV5Ctl::Devices() const {
  std::vector<CZeloV5Device> out;
  for (int16_t n = 1;; ++n) {
    CZeloV5Device d;
    if (!GetDevice(n, d)) break;
    out.push_back(d);
  }
  return out;
}

int CZeloV5Ctl::ConnectedCount() const {
  int count = 0;
  for (const auto& d : Devices())
    if (d.connected) ++count;
  return count;
}

int CZeloV5Ctl::DeviceCount() const { return static_cast<int>(Devices().size()); }

}  // namespace qvutility
