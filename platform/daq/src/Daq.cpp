#include "platform/daq/Daq.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <set>

#include "platform/profile/profile.h"
#include "platform/window/WindowTarget.h"

namespace platform::daq {

namespace {

// Interval of the real-time sample clock.
constexpr std::uint32_t kClockTickMs = 10;
// Message the stepped clock posts to itself: one buffer per turn of the event loop.
constexpr window::UINT kStepMessage = window::WM_APP + 0x7D1;
constexpr int kMaxListSize = 4096;
constexpr int kMaxBoards = 64;
constexpr int kMaxInputs = 64;

struct BoardDef {
  std::string name;
  std::string product;
  int inputs = 16;
  bool perEntryGain = true;     // the DT9834 family
  double aggregate = 500000.0;  // highest aggregate rate
};

}  // namespace

struct Buffer {
  std::vector<std::uint16_t> data;
  std::uint32_t valid = 0;
};

struct Device {
  BoardDef def;
  Subsystem* ai = nullptr;
  Subsystem* dout = nullptr;
  int doutValue = 0;
  std::int64_t doutChangeScan = -1;
};

struct Subsystem {
  Device* device = nullptr;
  int type = 0;
  int flow = kDataFlowContinuous;
  int wrap = kWrapNone;
  int clockSource = kClockInternal;
  double clockHz = 1000.0;
  double scanHz = 1000.0;
  std::vector<int> list = std::vector<int>(1, 0);
  std::vector<double> gains = std::vector<double>(kMaxListSize, 1.0);
  std::map<int, int> entryValues;
  std::map<int, int> settings;
  double rangeMin = -10.0;
  double rangeMax = 10.0;
  int trigger = kTriggerSoftware;
  window::TargetRef client;
  window::LPARAM lParam = 0;
  bool running = false;
  std::deque<Buffer*> ready;
  std::deque<Buffer*> done;
  Buffer* filling = nullptr;
  std::uint32_t fillScans = 0;
  std::uint64_t scans = 0;
  std::chrono::steady_clock::time_point start;
  std::unique_ptr<window::WindowTarget> clock;
};

namespace {

struct Registry {
  std::mutex mutex;
  std::set<const void*> live;
  std::set<const Buffer*> buffers;
  std::map<std::string, Device*> openBoards;
  unsigned faults = kFaultNone;
  bool stepped = false;
  std::string boardFile;
  bool boardFileSet = false;
};

Registry& Reg() {
  // A process that loads the boards through an add-in library sets its time and faults with
  // these variables: TORMAVEX_DAQ_STEPPED=1, TORMAVEX_DAQ_FAULTS=<Fault bits>.
  static Registry r;
  static const bool fromEnvironment = [] {
    if (const char* v = std::getenv("TORMAVEX_DAQ_STEPPED")) r.stepped = std::atoi(v) != 0;
    if (const char* v = std::getenv("TORMAVEX_DAQ_FAULTS")) r.faults = static_cast<unsigned>(std::strtoul(v, nullptr, 0));
    return true;
  }();
  (void)fromEnvironment;
  return r;
}

bool IsLive(const void* p) {
  std::lock_guard lock(Reg().mutex);
  return p != nullptr && Reg().live.count(p) != 0;
}
bool HasFault(unsigned f) {
  std::lock_guard lock(Reg().mutex);
  return (Reg().faults & f) != 0;
}

std::string BoardFilePath() {
  std::lock_guard lock(Reg().mutex);
  if (Reg().boardFileSet) return Reg().boardFile;
  const char* env = std::getenv("TORMAVEX_DAQ_BOARDS");
  return env != nullptr ? env : "";
}

std::vector<BoardDef> ReadBoards() {
  std::vector<BoardDef> boards;
  const std::string file = BoardFilePath();
  if (file.empty() || HasFault(kFaultNoBoards)) return boards;
  const int count = std::clamp(profile::getInt(file, "BOARDS", "Count", 0), 0, kMaxBoards);
  for (int i = 0; i < count; ++i) {
    const std::string section = "BOARD_" + std::to_string(i);
    BoardDef def;
    def.name = profile::getString(file, section.c_str(), "Name", "", 256);
    def.product = profile::getString(file, section.c_str(), "Product", "", 256);
    if (def.name.empty() || def.product.empty()) continue;
    def.perEntryGain = def.product.rfind("DT9834", 0) == 0;
    def.inputs = std::clamp(profile::getInt(file, section.c_str(), "Inputs", def.perEntryGain ? 16 : 12), 1,
                            kMaxInputs);
    def.aggregate = std::clamp(profile::getInt(file, section.c_str(), "MaxRate", def.perEntryGain ? 500000 : 225000),
                               1, 10000000);
    boards.push_back(def);
  }
  return boards;
}

double Rate(const Subsystem& ss) {
  return ss.device->def.perEntryGain ? ss.scanHz : ss.clockHz;
}

double EntryRange(const Subsystem& ss, std::size_t entry) {
  if (ss.device->def.perEntryGain) {
    const double g = ss.gains[entry] > 0 ? ss.gains[entry] : 1.0;
    return 10.0 / g;
  }
  return std::max(std::fabs(ss.rangeMax), std::fabs(ss.rangeMin));
}

std::uint16_t SampleOf(const Subsystem& ss, std::size_t entry, std::uint64_t scan) {
  const int channel = ss.list[entry];
  if (channel == ss.device->def.inputs) return static_cast<std::uint16_t>(ss.device->doutValue);
  if (channel < 0 || channel > ss.device->def.inputs) return 0;
  return SignalCode(channel, scan, Rate(ss), EntryRange(ss, entry));
}

void Post(Subsystem& ss, window::UINT message) { ss.client.post(message, 0, ss.lParam); }

void StopClock(Subsystem& ss) {
  ss.running = false;
  if (ss.clock) ss.clock->killTimer(1);
}

// Fills queued buffers with the scans up to `target` (stepped: one whole buffer).
void Advance(Subsystem& ss, bool stepped) {
  if (!ss.running || HasFault(kFaultSilent)) return;
  const std::size_t width = ss.list.size();
  std::uint64_t target = ss.scans;
  if (!stepped) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - ss.start);
    target = static_cast<std::uint64_t>(static_cast<double>(us.count()) * Rate(ss) / 1e6);
  }
  bool oneBuffer = stepped;
  while (ss.running && (oneBuffer || ss.scans < target)) {
    if (ss.filling == nullptr) {
      if (ss.ready.empty()) {
        if (stepped && !HasFault(kFaultOverrun)) return;  // waits for a buffer to be put back
        Post(ss, kMsgOverrunError);
        Post(ss, kMsgQueueDone);
        StopClock(ss);
        return;
      }
      ss.filling = ss.ready.front();
      ss.ready.pop_front();
      ss.filling->valid = 0;
      ss.fillScans = 0;
    }
    Buffer& b = *ss.filling;
    const std::uint32_t capacity = static_cast<std::uint32_t>(b.data.size() / width);
    while (ss.fillScans < capacity && (oneBuffer || ss.scans < target)) {
      std::uint16_t* row = b.data.data() + static_cast<std::size_t>(ss.fillScans) * width;
      for (std::size_t e = 0; e < width; ++e) row[e] = SampleOf(ss, e, ss.scans);
      ++ss.fillScans;
      ++ss.scans;
    }
    b.valid = static_cast<std::uint32_t>(ss.fillScans * width);
    if (ss.fillScans >= capacity) {
      ss.done.push_back(ss.filling);
      ss.filling = nullptr;
      Post(ss, kMsgBufferDone);
      if (stepped) break;
    }
  }
  if (stepped && ss.running && ss.clock) ss.clock->post(kStepMessage);
}

Subsystem* AsSubsystem(HDASS ss) { return IsLive(ss) ? ss : nullptr; }

void FreeQueues(Subsystem& ss) {
  std::lock_guard lock(Reg().mutex);
  auto drop = [&](Buffer* b) {
    if (b != nullptr && Reg().buffers.erase(b) != 0) delete b;
  };
  for (Buffer* b : ss.ready) drop(b);
  for (Buffer* b : ss.done) drop(b);
  drop(ss.filling);
  ss.ready.clear();
  ss.done.clear();
  ss.filling = nullptr;
}

}  // namespace

std::uint16_t SignalCode(int channel, std::uint64_t scan, double rate, double rangeVolts) {
  if (rate <= 0 || rangeVolts <= 0) return 32768;
  const double amplitude = rangeVolts * static_cast<double>(channel % 4 + 1) / 4.0;
  const double hz = 10.0 * (channel + 1);
  // The phase of the scan within one period keeps the argument small for long acquisitions.
  const double cycles = std::fmod(static_cast<double>(scan) * hz / rate, 1.0);
  const double v = amplitude * std::sin(2.0 * std::numbers::pi * cycles);
  const double code = std::round((v / rangeVolts + 1.0) * 32768.0);
  return static_cast<std::uint16_t>(std::clamp(code, 0.0, 65535.0));
}

double CodeVolts(std::uint16_t code, double rangeVolts) { return (code / 32768.0 - 1.0) * rangeVolts; }

// --- boards ---------------------------------------------------------------------------------------

std::vector<BoardEntry> EnumBoards() {
  std::vector<BoardEntry> out;
  for (const BoardDef& d : ReadBoards()) out.push_back({d.name, "DT98xx simulated"});
  return out;
}

Status GetBoardInfo(const std::string& name, std::string& driver, std::string& product) {
  for (const BoardDef& d : ReadBoards()) {
    if (d.name == name) {
      driver = "DT98xx simulated";
      product = d.product;
      return kOk;
    }
  }
  return kErrNoBoard;
}

Status InitBoard(const std::string& name, HDEV& device) {
  device = nullptr;
  if (HasFault(kFaultOpenRefused)) return kErrOpenRefused;
  for (const BoardDef& d : ReadBoards()) {
    if (d.name != name) continue;
    std::lock_guard lock(Reg().mutex);
    if (Reg().openBoards.count(name) != 0) return kErrRunning;
    device = new Device{d};
    Reg().live.insert(device);
    Reg().openBoards[name] = device;
    return kOk;
  }
  return kErrNoBoard;
}

Status TerminateBoard(HDEV device) {
  if (!IsLive(device)) return kErrBadHandle;
  if (device->ai != nullptr) ReleaseDASS(device->ai);
  if (device->dout != nullptr) ReleaseDASS(device->dout);
  std::lock_guard lock(Reg().mutex);
  Reg().live.erase(device);
  Reg().openBoards.erase(device->def.name);
  delete device;
  return kOk;
}

Status GetDASS(HDEV device, int type, int element, HDASS& subsystem) {
  subsystem = nullptr;
  if (!IsLive(device)) return kErrBadHandle;
  if (element != 0 || (type != kSubsystemAnalogIn && type != kSubsystemDigitalOut)) return kErrNotSupported;
  Subsystem*& slot = type == kSubsystemAnalogIn ? device->ai : device->dout;
  if (slot != nullptr) return kErrRunning;
  slot = new Subsystem;
  slot->device = device;
  slot->type = type;
  std::lock_guard lock(Reg().mutex);
  Reg().live.insert(slot);
  subsystem = slot;
  return kOk;
}

Status ReleaseDASS(HDASS ss) {
  if (AsSubsystem(ss) == nullptr) return kErrBadHandle;
  StopClock(*ss);
  FreeQueues(*ss);
  ss->clock.reset();
  (ss->type == kSubsystemAnalogIn ? ss->device->ai : ss->device->dout) = nullptr;
  std::lock_guard lock(Reg().mutex);
  Reg().live.erase(ss);
  delete ss;
  return kOk;
}

// --- settings -----------------------------------------------------------------------------------------

#define TVX_DAQ_SS(ss)                              \
  if (AsSubsystem(ss) == nullptr) return kErrBadHandle

Status GetSSCaps(HDASS ss, int cap, int& value) {
  TVX_DAQ_SS(ss);
  switch (cap) {
    case kCapHasTriggerChannel:
    case kCapHasInputCount: value = 1; return kOk;
    case kCapTriggerChannel:
    case kCapInputCount: value = ss->device->def.inputs; return kOk;
    default: value = 0; return kErrNotSupported;
  }
}

Status GetSSCapsEx(HDASS ss, int cap, double& value) {
  TVX_DAQ_SS(ss);
  const BoardDef& d = ss->device->def;
  switch (cap) {
    case kCapMaxFrequency:
    case kCapAggregateFrequency: value = d.aggregate; return kOk;
    case kCapMinFrequency:
    case kCapMinScanFrequency: value = 0.75; return kOk;
    default: value = 0; return kErrNotSupported;
  }
}

Status SetDataFlow(HDASS ss, int flow) {
  TVX_DAQ_SS(ss);
  if (HasFault(kFaultSilent)) return kErrNotResponding;
  if (flow != kDataFlowContinuous && flow != kDataFlowSingleValue) return kErrBadValue;
  ss->flow = flow;
  return kOk;
}
Status GetDataFlow(HDASS ss, int& flow) {
  TVX_DAQ_SS(ss);
  if (HasFault(kFaultSilent)) return kErrNotResponding;
  flow = ss->flow;
  return kOk;
}
Status SetWrapMode(HDASS ss, int mode) { TVX_DAQ_SS(ss); ss->wrap = mode; return kOk; }
Status GetWrapMode(HDASS ss, int& mode) { TVX_DAQ_SS(ss); mode = ss->wrap; return kOk; }
Status SetClockSource(HDASS ss, int source) {
  TVX_DAQ_SS(ss);
  if (source != kClockInternal && source != kClockExternal) return kErrBadValue;
  ss->clockSource = source;
  return kOk;
}
Status GetClockSource(HDASS ss, int& source) { TVX_DAQ_SS(ss); source = ss->clockSource; return kOk; }
Status SetClockFrequency(HDASS ss, double hz) {
  TVX_DAQ_SS(ss);
  if (!(hz > 0)) return kErrBadValue;
  // The board's clock runs at whole hertz up to its highest rate.
  ss->clockHz = std::clamp(std::floor(hz), 1.0, ss->device->def.perEntryGain ? 12000000.0 : ss->device->def.aggregate);
  return kOk;
}
Status GetClockFrequency(HDASS ss, double& hz) { TVX_DAQ_SS(ss); hz = ss->clockHz; return kOk; }
Status SetScanFrequency(HDASS ss, double hz) {
  TVX_DAQ_SS(ss);
  if (!(hz > 0)) return kErrBadValue;
  ss->scanHz = std::clamp(std::floor(hz), 1.0, ss->device->def.aggregate);
  return kOk;
}
Status GetScanFrequency(HDASS ss, double& hz) { TVX_DAQ_SS(ss); hz = ss->scanHz; return kOk; }
Status SetChannelListSize(HDASS ss, int size) {
  TVX_DAQ_SS(ss);
  if (size < 1 || size > kMaxListSize) return kErrBadValue;
  if (ss->running) return kErrRunning;
  ss->list.resize(static_cast<std::size_t>(size), 0);
  return kOk;
}
Status GetChannelListSize(HDASS ss, int& size) { TVX_DAQ_SS(ss); size = static_cast<int>(ss->list.size()); return kOk; }
Status SetChannelListEntry(HDASS ss, int entry, int channel) {
  TVX_DAQ_SS(ss);
  if (entry < 0 || entry >= kMaxListSize || channel < 0 || channel > ss->device->def.inputs) return kErrBadValue;
  if (static_cast<std::size_t>(entry) >= ss->list.size()) ss->list.resize(static_cast<std::size_t>(entry) + 1, 0);
  ss->list[static_cast<std::size_t>(entry)] = channel;
  return kOk;
}
Status GetChannelListEntry(HDASS ss, int entry, int& channel) {
  TVX_DAQ_SS(ss);
  if (entry < 0 || static_cast<std::size_t>(entry) >= ss->list.size()) return kErrBadValue;
  channel = ss->list[static_cast<std::size_t>(entry)];
  return kOk;
}
Status SetGainListEntry(HDASS ss, int entry, double gain) {
  TVX_DAQ_SS(ss);
  if (!ss->device->def.perEntryGain) return kErrNotSupported;
  if (entry < 0 || entry >= kMaxListSize || (gain != 1 && gain != 2 && gain != 4 && gain != 8)) return kErrBadValue;
  ss->gains[static_cast<std::size_t>(entry)] = gain;
  return kOk;
}
Status GetGainListEntry(HDASS ss, int entry, double& gain) {
  TVX_DAQ_SS(ss);
  if (entry < 0 || entry >= kMaxListSize) return kErrBadValue;
  gain = ss->gains[static_cast<std::size_t>(entry)];
  return kOk;
}
Status SetRange(HDASS ss, double minVolts, double maxVolts) {
  TVX_DAQ_SS(ss);
  if (ss->device->def.perEntryGain) return kErrNotSupported;
  if (!((minVolts == -10 && maxVolts == 10) || (minVolts == -5 && maxVolts == 5))) return kErrBadValue;
  ss->rangeMin = minVolts;
  ss->rangeMax = maxVolts;
  return kOk;
}
Status GetRange(HDASS ss, double& minVolts, double& maxVolts) {
  TVX_DAQ_SS(ss);
  minVolts = ss->rangeMin;
  maxVolts = ss->rangeMax;
  return kOk;
}
Status SetEntryValue(HDASS ss, int entry, int value) { TVX_DAQ_SS(ss); ss->entryValues[entry] = value; return kOk; }
Status GetEntryValue(HDASS ss, int entry, int& value) {
  TVX_DAQ_SS(ss);
  auto it = ss->entryValues.find(entry);
  value = it != ss->entryValues.end() ? it->second : 0;
  return kOk;
}
Status SetSetting(HDASS ss, int ordinal, int value) {
  TVX_DAQ_SS(ss);
  if (!ss->device->def.perEntryGain) return kErrNotSupported;
  ss->settings[ordinal] = value;
  return kOk;
}
Status GetSetting(HDASS ss, int ordinal, int& value) {
  TVX_DAQ_SS(ss);
  if (!ss->device->def.perEntryGain) return kErrNotSupported;
  if (ordinal == kSettingClockState) {
    value = ss->settings[kSettingClockKind] == 1302 ? 301 : 300;
    return kOk;
  }
  value = ss->settings[ordinal];
  return kOk;
}
Status GetResolution(HDASS ss, int& bits) { TVX_DAQ_SS(ss); bits = kResolutionBits; return kOk; }
Status GetEncoding(HDASS ss, int& encoding) { TVX_DAQ_SS(ss); encoding = kEncodingBinary; return kOk; }
Status Config(HDASS ss) {
  TVX_DAQ_SS(ss);
  return HasFault(kFaultSilent) ? kErrNotResponding : kOk;
}
Status SetWndHandle(HDASS ss, window::TargetRef target, window::LPARAM lParam) {
  TVX_DAQ_SS(ss);
  ss->client = target;
  ss->lParam = lParam;
  return kOk;
}
Status SetTrigger(HDASS ss, int trigger) {
  TVX_DAQ_SS(ss);
  if (trigger != kTriggerSoftware) return kErrNotSupported;
  ss->trigger = trigger;
  return kOk;
}

// --- acquisition ------------------------------------------------------------------------------------

Status Start(HDASS ss) {
  TVX_DAQ_SS(ss);
  if (ss->type != kSubsystemAnalogIn || ss->flow != kDataFlowContinuous) return kErrNotSupported;
  if (ss->running) return kErrRunning;
  if (HasFault(kFaultStartFails)) return kErrStartFailed;
  if (!(Rate(*ss) > 0)) return kErrBadValue;
  if (!ss->clock) {
    Subsystem* self = ss;
    ss->clock = std::make_unique<window::WindowTarget>([self](window::UINT m, window::WPARAM, window::LPARAM) -> window::LRESULT {
      if (m == window::WM_TIMER) Advance(*self, false);
      if (m == kStepMessage) Advance(*self, true);
      return 0;
    });
  }
  ss->scans = 0;
  ss->fillScans = 0;
  ss->device->doutChangeScan = -1;
  ss->start = std::chrono::steady_clock::now();
  ss->running = true;
  if (SteppedTime()) {
    ss->clock->post(kStepMessage);
  } else {
    ss->clock->setTimer(1, kClockTickMs);
  }
  return kOk;
}

Status Stop(HDASS ss) {
  TVX_DAQ_SS(ss);
  if (HasFault(kFaultSilent)) return kErrNotResponding;
  StopClock(*ss);
  return kOk;
}

Status Abort(HDASS ss) {
  TVX_DAQ_SS(ss);
  StopClock(*ss);
  return kOk;
}

Status FlushBuffers(HDASS ss) {
  TVX_DAQ_SS(ss);
  StopClock(*ss);
  if (ss->filling != nullptr) {
    ss->done.push_back(ss->filling);
    ss->filling = nullptr;
  }
  while (!ss->ready.empty()) {
    ss->ready.front()->valid = 0;
    ss->done.push_back(ss->ready.front());
    ss->ready.pop_front();
  }
  return kOk;
}

Status GetBuffer(HDASS ss, HBUF& buffer) {
  buffer = nullptr;
  TVX_DAQ_SS(ss);
  if (!ss->done.empty()) {
    buffer = ss->done.front();
    ss->done.pop_front();
  }
  return kOk;
}

Status PutBuffer(HDASS ss, HBUF buffer) {
  TVX_DAQ_SS(ss);
  {
    std::lock_guard lock(Reg().mutex);
    if (Reg().buffers.count(buffer) == 0) return kErrBadHandle;
  }
  if (buffer->data.empty()) return kErrBadValue;
  if (ss->running && HasFault(kFaultOverrun)) {
    // The board no longer takes buffers: what is put back is lost to the acquisition.
    FreeBuffer(buffer);
    return kOk;
  }
  buffer->valid = 0;
  const bool wasDry = ss->filling == nullptr && ss->ready.empty();
  ss->ready.push_back(buffer);
  if (wasDry && ss->running && SteppedTime() && ss->clock) ss->clock->post(kStepMessage);
  return kOk;
}

Status GetQueueSize(HDASS ss, int which, int& count) {
  TVX_DAQ_SS(ss);
  switch (which) {
    case kQueueReady: count = static_cast<int>(ss->ready.size()); return kOk;
    case kQueueDone: count = static_cast<int>(ss->done.size()); return kOk;
    case kQueueInProcess: count = ss->filling != nullptr ? 1 : 0; return kOk;
    default: count = 0; return kErrBadValue;
  }
}

Status GetSingleValue(HDASS ss, int& code, int channel, double gain) {
  TVX_DAQ_SS(ss);
  if (HasFault(kFaultSilent)) return kErrNotResponding;
  if (ss->flow != kDataFlowSingleValue) return kErrNotSupported;
  if (channel < 0 || channel > ss->device->def.inputs || !(gain > 0)) return kErrBadValue;
  if (channel == ss->device->def.inputs) {
    code = ss->device->doutValue;
    return kOk;
  }
  const double range = ss->device->def.perEntryGain ? 10.0 / gain : std::max(std::fabs(ss->rangeMin), ss->rangeMax);
  code = SignalCode(channel, ss->scans, Rate(*ss), range);
  return kOk;
}

Status PutSingleValue(HDASS ss, int value, int line, double /*gain*/) {
  TVX_DAQ_SS(ss);
  if (HasFault(kFaultSilent)) return kErrNotResponding;
  if (ss->type != kSubsystemDigitalOut) return kErrNotSupported;
  if (line != 0 || value < 0 || value > 255) return kErrBadValue;
  Device& d = *ss->device;
  if (d.doutValue != value) {
    d.doutValue = value;
    d.doutChangeScan = d.ai != nullptr ? static_cast<std::int64_t>(d.ai->scans) : 0;
  }
  return kOk;
}

Status CodeToVolts(double minVolts, double maxVolts, double gain, int bits, int encoding, long code,
                   double& volts) {
  if (bits < 1 || bits > 32 || !(gain > 0) || encoding != kEncodingBinary || !(maxVolts > minVolts)) {
    volts = 0;
    return kErrBadValue;
  }
  volts = (minVolts + (maxVolts - minVolts) * static_cast<double>(code) / std::ldexp(1.0, bits)) / gain;
  return kOk;
}

// --- buffers ------------------------------------------------------------------------------------------

Status CallocBuffer(std::uint32_t samples, std::uint32_t sampleSize, HBUF& buffer) {
  buffer = nullptr;
  // One second of the fastest board is far below this; anything larger is a caller's mistake.
  constexpr std::uint32_t kMaxSamples = 64u * 1024u * 1024u;
  if (samples == 0 || samples > kMaxSamples || sampleSize != 2) return kErrBadValue;
  buffer = new Buffer;
  buffer->data.assign(samples, 0);
  std::lock_guard lock(Reg().mutex);
  Reg().buffers.insert(buffer);
  return kOk;
}

Status FreeBuffer(HBUF buffer) {
  std::lock_guard lock(Reg().mutex);
  if (Reg().buffers.erase(buffer) == 0) return kErrBadHandle;
  delete buffer;
  return kOk;
}

Status GetBufferPtr(HBUF buffer, void*& data) {
  std::lock_guard lock(Reg().mutex);
  data = nullptr;
  if (Reg().buffers.count(buffer) == 0) return kErrBadHandle;
  data = buffer->data.data();
  return kOk;
}

Status GetValidSamples(HBUF buffer, std::uint32_t& samples) {
  std::lock_guard lock(Reg().mutex);
  samples = 0;
  if (Reg().buffers.count(buffer) == 0) return kErrBadHandle;
  samples = buffer->valid;
  return kOk;
}

// --- simulation switches ---------------------------------------------------------------------------

void SetFaults(unsigned faults) {
  std::lock_guard lock(Reg().mutex);
  Reg().faults = faults;
}
unsigned Faults() {
  std::lock_guard lock(Reg().mutex);
  return Reg().faults;
}
void SetSteppedTime(bool stepped) {
  std::lock_guard lock(Reg().mutex);
  Reg().stepped = stepped;
}
bool SteppedTime() {
  std::lock_guard lock(Reg().mutex);
  return Reg().stepped;
}
void SetBoardFile(const std::string& path) {
  std::lock_guard lock(Reg().mutex);
  Reg().boardFile = path;
  Reg().boardFileSet = !path.empty();
}
std::int64_t DoutChangeScan(const std::string& boardName) {
  std::lock_guard lock(Reg().mutex);
  auto it = Reg().openBoards.find(boardName);
  return it != Reg().openBoards.end() ? it->second->doutChangeScan : -1;
}
int LiveBuffers() {
  std::lock_guard lock(Reg().mutex);
  return static_cast<int>(Reg().buffers.size());
}

}  // namespace platform::daq
