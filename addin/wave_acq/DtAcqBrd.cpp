#include "addin/wave_acq/DtAcqBrd.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "addin/wave_acq/Dt98Dev.h"
#include "addin/wave_acq/TestWave.h"
#include "addin/wave_acq/Trace.h"

namespace quillon {

namespace daq = platform::daq;
namespace win = platform::window;

namespace {

// Highest aggregate rates of the DT9836 family by channel-list length (entry i: i channels).
constexpr int kRatesDt9832[] = {1250000, 1250000, 1250000, 1250000, 1090000, 908333, 778571, 681250,
                                605555,  545000,  495454,  454166,  419230,  389286, 363333};
constexpr int kRatesDt9832A[] = {2000000, 2000000, 1816666, 1362500, 1090000, 908333, 778571,
                                 681250,  605555,  545000,  495454,  454166,  419230};
constexpr int kRatesDt9836S[] = {800000, 800000, 800000, 800000, 800000, 800000, 700000, 600000, 550000,
                                 500000, 450000, 400000, 375000, 350000, 325000, 300000, 290000};

constexpr int kWrapModeQueued = 1000;
constexpr int kDefaultCapability = 0;

}  // namespace

DtAcqBrd::DtAcqBrd(Dt98Dev* owner) : owner_(owner) {}

DtAcqBrd::~DtAcqBrd() {
  // Everything the board still holds goes back before the message target disappears.
  if (device_ != nullptr) DtAcqBrd::Close();
  window_.reset();
}

bool DtAcqBrd::OpenCommon(const std::string& boardName) {
  Close();
  boardName_ = boardName;
  const std::string passed = boardName.substr(0, kMaxBoardNameChars);
  if (!Ok(daq::InitBoard(passed, device_))) return false;
  if (!window_) {
    window_ = std::make_unique<win::WindowTarget>(
        [this](win::UINT m, win::WPARAM, win::LPARAM lParam) -> win::LRESULT {
          // Without the wrapper as parameter the message is not the board's.
          if (lParam != reinterpret_cast<win::LPARAM>(this)) return 0;
          return OnMessage(m);
        });
  }
  return Ok(daq::GetDASS(device_, daq::kSubsystemAnalogIn, element_, ai_));
}

bool DtAcqBrd::OpenDigitalOut() {
  return Ok(daq::GetDASS(device_, daq::kSubsystemDigitalOut, element_, dout_)) &&
         Ok(daq::SetDataFlow(dout_, daq::kDataFlowSingleValue)) && Ok(daq::Config(dout_));
}

void DtAcqBrd::Close() {
  if (ai_ != nullptr) {
    Ok(daq::Abort(ai_));
    Ok(daq::FlushBuffers(ai_));
    for (;;) {
      daq::HBUF b = nullptr;
      if (!Ok(daq::GetBuffer(ai_, b)) || b == nullptr) break;
      daq::FreeBuffer(b);
    }
    Ok(daq::ReleaseDASS(ai_));
    ai_ = nullptr;
  }
  if (dout_ != nullptr) {
    Ok(daq::ReleaseDASS(dout_));
    dout_ = nullptr;
  }
  if (device_ != nullptr) {
    Ok(daq::TerminateBoard(device_));
    device_ = nullptr;
  }
}

bool DtAcqBrd::IsContinuous() {
  if (device_ == nullptr || boardName_.empty()) return false;
  int flow = 0;
  int caps = 0;
  return Ok(daq::GetDataFlow(ai_, flow)) && flow == daq::kDataFlowContinuous &&
         daq::GetSSCaps(ai_, daq::kCapHasTriggerChannel, caps) == daq::kOk;
}

bool DtAcqBrd::SetChannelListSize(int size) { return Ok(daq::SetChannelListSize(ai_, size)); }
int DtAcqBrd::GetChannelListSize() {
  int size = 0;
  return Ok(daq::GetChannelListSize(ai_, size)) ? size : 0;
}
bool DtAcqBrd::SetEntryValue(int entry, int value) {
  return Ok(daq::SetEntryValue(ai_, entry, value)) && Ok(daq::Config(ai_));
}
int DtAcqBrd::GetEntryValue(int entry) {
  int v = 0;
  Ok(daq::GetEntryValue(ai_, entry, v));
  return v;
}

bool DtAcqBrd::SamStartInit() {
  if (!Ok(daq::SetTrigger(ai_, daq::kTriggerSoftware))) {
    Trace("ERR SamStartInit olDaSetTrigger [%d]\n", status_);
    return false;
  }
  if (!Ok(daq::Config(ai_))) {
    Trace("ERR SamStartInit olDaConfig [%d]\n", status_);
    return false;
  }
  int wrap = 0;
  if (!Ok(daq::GetWrapMode(ai_, wrap))) {
    Trace("ERR SamStartInit olDaGetWrapMode [%d]\n", status_);
    return false;
  }
  if (wrap != kWrapModeQueued) return true;
  const std::uint64_t samples = static_cast<std::uint64_t>(GetChannelListSize()) *
                                (owner_ != nullptr ? owner_->SamplingFrequency() : 0);
  if (samples == 0 || samples > 0xFFFFFFFFu) {
    Trace("ERR SamStartInit samples == 0\n");
    return false;
  }
  bool result = true;
  for (int i = 0; i < bufferCount_; ++i) {
    daq::HBUF b = nullptr;
    if (!Ok(daq::CallocBuffer(static_cast<std::uint32_t>(samples), 2, b))) {
      Trace("ERR SamStartInit olDmCallocBuffer [%d]\n", status_);
      result = false;
      continue;
    }
    void* data = nullptr;
    if (!Ok(daq::GetBufferPtr(b, data))) {
      Trace("ERR SamStartInit olDmGetBufferPtr [%d]\n", status_);
      daq::FreeBuffer(b);
      continue;
    }
    if (!Ok(daq::PutBuffer(ai_, b))) {
      Trace("ERR SamStartInit olDaPutBuffer [%d]\n", status_);
      daq::FreeBuffer(b);
      result = false;
    }
  }
  return result;
}

bool DtAcqBrd::SamStart() {
  if (ai_ == nullptr) return false;
  if (!SamStartInit()) return false;
  const std::uint32_t before = TickCount();
  const bool ok = Ok(daq::Start(ai_));
  if (!ok) {
    Trace("ERR SamStart olDaStart [%d]\n", status_);
    // The buffers of a start that failed would pile up with those of the next one.
    SampleBlock discard;
    FlushGetSam(discard);
  }
  char text[128];
  std::snprintf(text, sizeof text, "olDaStart : %d. TickCount before %u, after %u.", ok ? 1 : 0, before, TickCount());
  BoardTrace(text);
  return ok;
}

bool DtAcqBrd::SamStop() {
  const bool ok = Ok(daq::Stop(ai_));
  if (!ok) Trace("ERR SamStop [%d]\n", status_);
  BoardTrace(std::string("olDaStop : ") + (ok ? "1" : "0"));
  return ok;
}

bool DtAcqBrd::SamAbort() {
  const bool ok = Ok(daq::Abort(ai_));
  if (!ok) Trace("ERR DtAcqBrd::SamAbort [%d]\n", status_);
  BoardTrace(std::string("olDaAbort : ") + (ok ? "1" : "0"));
  return ok;
}

bool DtAcqBrd::PumpSData(daq::HBUF buffer, SampleBlock& out) {
  std::uint32_t valid = 0;
  const bool read = Ok(daq::GetValidSamples(buffer, valid));
  char text[96];
  std::snprintf(text, sizeof text, "GET olDmGetValidSamples( %p, %u)", static_cast<void*>(buffer), valid);
  BoardTrace(text);
  if (!read) {
    Trace("ERR DtAcqBrd::PumpSData olDmGetValidSamples [%d]\n", status_);
    return false;
  }
  if (valid == 0) return false;
  void* data = nullptr;
  if (!Ok(daq::GetBufferPtr(buffer, data)) || data == nullptr) {
    Trace("ERR DtAcqBrd::PumpSData olDmGetBufferPtr [%d]\n", status_);
    return false;
  }
  const int width = std::max(1, GetChannelListSize());
  const std::size_t whole = static_cast<std::size_t>(width) * (valid / static_cast<std::uint32_t>(width));
  const auto* src = static_cast<const std::uint16_t*>(data);
  out.insert(out.end(), src, src + whole);
  return whole > 0;
}

bool DtAcqBrd::FlushGetSam(SampleBlock& samples) {
  samples.clear();
  if (!Ok(daq::FlushBuffers(ai_))) Trace("ERR DtAcqBrd::FlushGetSam olDaFlushBuffers [%d]\n", status_);
  const int width = std::max(1, GetChannelListSize());
  std::vector<daq::HBUF> taken;
  std::uint64_t total = 0;
  // Every buffer the board held: the three of the queue and any done ones not yet taken.
  for (;;) {
    daq::HBUF b = nullptr;
    if (!Ok(daq::GetBuffer(ai_, b))) {
      Trace("ERR DtAcqBrd::FlushGetSam olDaGetBuffer [%d]\n", status_);
      break;
    }
    if (b == nullptr) break;
    std::uint32_t valid = 0;
    if (!Ok(daq::GetValidSamples(b, valid))) Trace("ERR DtAcqBrd::FlushGetSam olDmGetValidSamples [%d]\n", status_);
    char text[96];
    std::snprintf(text, sizeof text, "FLUSH olDmGetValidSamples( %p, %u)", static_cast<void*>(b), valid);
    BoardTrace(text);
    total += static_cast<std::uint64_t>(width) * (valid / static_cast<std::uint32_t>(width));
    taken.push_back(b);
  }
  bool result = true;
  if (total > 0) {
    samples.reserve(total);
    for (daq::HBUF b : taken) PumpSData(b, samples);
    result = samples.size() == total;
  }
  for (daq::HBUF b : taken) {
    const daq::Status s = daq::FreeBuffer(b);
    char text[96];
    std::snprintf(text, sizeof text, "FLUSH olDmFreeBuffer( %p ). sts = %d", static_cast<void*>(b), s);
    BoardTrace(text);
    if (s != daq::kOk) Trace("ERR DtAcqBrd::FlushGetSam olDmFreeBuffer [%d]\n", s);
  }
  return result;
}

double DtAcqBrd::ScaledProduct(double a, double x, double b) const {
  return a * static_cast<double>(static_cast<long long>(x)) * b;
}

int DtAcqBrd::GetTriggerInput() {
  int has = 0;
  int value = kDefaultCapability;
  if (Ok(daq::GetSSCaps(ai_, daq::kCapHasTriggerChannel, has)) && has != 0 &&
      Ok(daq::GetSSCaps(ai_, daq::kCapTriggerChannel, value))) {
    return value;
  }
  return 0;
}

int DtAcqBrd::GetSecondCapability() {
  int has = 0;
  int value = kDefaultCapability;
  if (Ok(daq::GetSSCaps(ai_, daq::kCapHasInputCount, has)) && has != 0 &&
      Ok(daq::GetSSCaps(ai_, daq::kCapInputCount, value))) {
    return value;
  }
  return 0;
}

double DtAcqBrd::ReadVolts(int channel, double gain) {
  int flow = daq::kDataFlowContinuous;
  daq::GetDataFlow(ai_, flow);
  Ok(daq::SetDataFlow(ai_, daq::kDataFlowSingleValue));
  Ok(daq::Config(ai_));
  int code = 0;
  const bool read = Ok(daq::GetSingleValue(ai_, code, channel, gain));
  double minV = -10;
  double maxV = 10;
  int bits = 16;
  int encoding = daq::kEncodingBinary;
  daq::GetRange(ai_, minV, maxV);
  daq::GetResolution(ai_, bits);
  daq::GetEncoding(ai_, encoding);
  double volts = 0;
  if (read) volts = CodeToVolts(minV, maxV, gain, code);
  daq::SetDataFlow(ai_, flow);
  daq::Config(ai_);
  return volts;
}

void DtAcqBrd::AInSDone() {
  if (owner_ != nullptr && owner_->Monitor() != nullptr) {
    owner_->Monitor()->OnBufferDone(owner_);
    return;
  }
  DeliverBuffer();
}

void DtAcqBrd::DeliverBuffer() {
  daq::HBUF b = nullptr;
  if (!Ok(daq::GetBuffer(ai_, b)) || b == nullptr) {
    Trace("ERR DtAcqBrd::AInSDone olDaGetBuffer [%d]\n", status_);
    return;
  }
  SampleBlock copy;
  PumpSData(b, copy);
  if (recycle_) {
    if (!Ok(daq::PutBuffer(ai_, b))) Trace("ERR DtAcqBrd::AInSDone olDaPutBuffer [%d]\n", status_);
  } else {
    daq::FreeBuffer(b);
  }
  if (observer_ != nullptr && !copy.empty()) observer_->OnBuffer(copy.data(), static_cast<std::int64_t>(copy.size()));
}

void DtAcqBrd::QueueDone() {
  if (observer_ != nullptr) observer_->QueueDone();
}
void DtAcqBrd::QueueStopped() {
  if (observer_ != nullptr) observer_->QueueStopped();
}

daq::HBUF DtAcqBrd::TakeDoneBuffer() {
  daq::HBUF b = nullptr;
  if (!Ok(daq::GetBuffer(ai_, b))) return nullptr;
  return b;
}

bool DtAcqBrd::GiveBack(daq::HBUF buffer) { return buffer != nullptr && Ok(daq::PutBuffer(ai_, buffer)); }

void DtAcqBrd::ResetDoneQue() {
  for (int i = 0; i < bufferCount_; ++i) {
    daq::HBUF b = nullptr;
    daq::GetBuffer(ai_, b);
    if (b == nullptr) break;
    const daq::Status s = daq::PutBuffer(ai_, b);
    Trace("%u: %s ResetDoneQue[%d] %p [sts = %d]\n", TickCount(), boardName_.c_str(), i, static_cast<void*>(b), s);
  }
}

void DtAcqBrd::TraceQueue(const char* text) {
  int ready = 0;
  int inProcess = 0;
  int done = 0;
  daq::GetQueueSize(ai_, daq::kQueueReady, ready);
  daq::GetQueueSize(ai_, daq::kQueueInProcess, inProcess);
  daq::GetQueueSize(ai_, daq::kQueueDone, done);
  Trace("Queue size. Ready:%d. Inprocess:%d. Done:%d. %s\n", ready, inProcess, done, text);
}

void DtAcqBrd::BoardTrace(const std::string& text) {
  if (owner_ != nullptr) owner_->Log("[" + boardName_ + "] " + text);
}

bool DtAcqBrd::Check() {
  int flow = 0;
  auto usable = [](daq::Status s) { return s == daq::kOk || s == daq::kErrNotSupported; };
  if (!usable(status_ = daq::GetDataFlow(ai_, flow))) return false;
  if (!usable(status_ = daq::SetDataFlow(ai_, flow))) return false;
  return usable(status_ = daq::Config(ai_));
}

win::LRESULT DtAcqBrd::OnMessage(win::UINT m) {
  switch (m) {
    case daq::kMsgTriggerError: BoardTrace(boardName_); Trace("ERR WndProc OLDA_WM_TRIGGER_ERROR\n"); return 0;
    case daq::kMsgUnderrunError: Trace("ERR WndProc OLDA_WM_UNDERRUN_ERROR\n"); return 0;
    case daq::kMsgOverrunError: BoardTrace("OLDA_WM_OVERRUN_ERROR"); Trace("ERR WndProc OLDA_WM_OVERRUN_ERROR\n"); return 0;
    case daq::kMsgBufferDone: BoardTrace("OLDA_WM_BUFFER_DONE"); AInSDone(); return 0;
    case daq::kMsgQueueDone: BoardTrace("OLDA_WM_QUEUE_DONE"); Trace("WndProc OLDA_WM_QUEUE_DONE\n"); QueueDone(); return 0;
    case daq::kMsgBufferReused: BoardTrace("OLDA_WM_BUFFER_REUSED"); Trace("ERR WndProc OLDA_WM_BUFFER_REUSED\n"); return 0;
    case daq::kMsgQueueStopped: BoardTrace("OLDA_WM_QUEUE_STOPPED"); Trace("ERR WndProc OLDA_WM_QUEUE_STOPPED\n"); QueueStopped(); return 0;
    case daq::kMsgEventError: Trace("ERR WndProc OLDA_WM_EVENT_ERROR\n"); return 0;
    case daq::kMsgMeasureDone: Trace("ERR WndProc OLDA_WM_MEASURE_DONE\n"); return 0;
    case daq::kMsgEventDone: Trace("ERR WndProc OLDA_WM_EVENT_DONE\n"); return 0;
    case daq::kMsgPretriggerBufferDone: Trace("ERR WndProc OLDA_WM_PRETRIGGER_BUFFER_DONE\n"); return 0;
    case daq::kMsgIoComplete: Trace("ERR WndProc OLDA_WM_IO_COMPLETE\n"); return 0;
    default: return 0;
  }
}

// --- DtAcqBrdEx -------------------------------------------------------------------------------------

DtAcqBrdEx::~DtAcqBrdEx() = default;

void DtAcqBrdEx::SetTestWave(std::unique_ptr<DtTestWave> wave) { wave_ = std::move(wave); }

void DtAcqBrdEx::DeliverBuffer() {
  if (!wave_) {
    DtAcqBrd::DeliverBuffer();
    return;
  }
  daq::HBUF b = nullptr;
  if (!Ok(daq::GetBuffer(ai_, b)) || b == nullptr) {
    Trace("ERR DtAcqBrd::AInSDone olDaGetBuffer [%d]\n", status_);
    return;
  }
  SampleBlock generated;
  const int width = std::max(1, GetChannelListSize());
  const int triggerPos = owner_ != nullptr ? owner_->TriggerPosition() : 0;
  const bool made = wave_->Generate(generated, width, triggerPos);
  if (recycle_) {
    if (!Ok(daq::PutBuffer(ai_, b))) Trace("ERR DtAcqBrd::AInSDone olDaPutBuffer [%d]\n", status_);
  } else {
    daq::FreeBuffer(b);
  }
  if (made && observer_ != nullptr && !generated.empty()) {
    observer_->OnBuffer(generated.data(), static_cast<std::int64_t>(generated.size()));
  }
}

// --- Dt9834 --------------------------------------------------------------------------------------------

bool Dt9834::OpenBoard(const std::string& boardName) {
  if (!OpenCommon(boardName)) return false;
  double hz = 0;
  const bool ai = Ok(daq::SetDataFlow(ai_, daq::kDataFlowContinuous)) && Ok(daq::SetWrapMode(ai_, kWrapModeQueued)) &&
                  Ok(daq::SetClockSource(ai_, daq::kClockInternal)) && Ok(daq::SetClockFrequency(ai_, 500000)) &&
                  Ok(daq::SetSetting(ai_, daq::kSettingScanMode, 1)) &&
                  Ok(daq::SetSetting(ai_, daq::kSettingClockKind, 1300)) && Ok(daq::SetScanFrequency(ai_, 1000)) &&
                  Ok(daq::SetSetting(ai_, daq::kSettingRetrigger, 1)) && Ok(daq::Config(ai_)) &&
                  Ok(daq::GetClockFrequency(ai_, hz)) &&
                  Ok(daq::SetWndHandle(ai_, window_->ref(), reinterpret_cast<win::LPARAM>(this)));
  return ai && OpenDigitalOut();
}

bool Dt9834::SetChannelEntry(int entry, int channel, int rangeCode) {
  const double gain = rangeCode == 0 ? 1 : rangeCode == 1 ? 2 : rangeCode == 2 ? 4 : 8;
  return Ok(daq::SetGainListEntry(ai_, entry, gain)) && Ok(daq::SetChannelListEntry(ai_, entry, channel));
}

bool Dt9834::GetChannelEntry(int entry, int& channel, int& rangeCode) {
  double gain = 1;
  if (!Ok(daq::GetGainListEntry(ai_, entry, gain)) || !Ok(daq::GetChannelListEntry(ai_, entry, channel))) return false;
  rangeCode = gain <= 1 ? 0 : gain <= 2 ? 1 : gain <= 4 ? 2 : 3;
  return true;
}

bool Dt9834::SetClockSource(int external) {
  if (external != 0) {
    return Ok(daq::SetSetting(ai_, daq::kSettingClockKind, 1302)) &&
           Ok(daq::SetSetting(ai_, daq::kSettingExternalClockKind, 306)) && Ok(daq::Config(ai_));
  }
  return Ok(daq::SetSetting(ai_, daq::kSettingClockKind, 1300)) && Ok(daq::Config(ai_));
}

int Dt9834::GetClockSource() {
  int v = 0;
  if (!Ok(daq::GetSetting(ai_, daq::kSettingClockState, v))) return -1;
  return v == 300 ? 0 : v == 301 ? 1 : -1;
}

bool Dt9834::SetFrequency(double hz) { return Ok(daq::SetScanFrequency(ai_, hz)) && Ok(daq::Config(ai_)); }
double Dt9834::GetFrequency() {
  double hz = 0;
  Ok(daq::GetScanFrequency(ai_, hz));
  return hz;
}

bool Dt9834::PutDout(int line, int value, double gain) {
  char text[128];
  std::snprintf(text, sizeof text, "PutDout ch:%d val:%d gain:%f", line, value, gain);
  BoardTrace(text);
  return dout_ != nullptr && Ok(daq::PutSingleValue(dout_, value, line, gain));
}

bool Dt9834::GetRateLimits(int channels, double& minHz, double& maxHz) {
  double c61 = 0;
  double c64 = 0;
  double c63 = 0;
  if (!Ok(daq::GetSSCapsEx(ai_, daq::kCapMaxFrequency, c61)) ||
      !Ok(daq::GetSSCapsEx(ai_, daq::kCapMinScanFrequency, c64)) ||
      !Ok(daq::GetSSCapsEx(ai_, daq::kCapAggregateFrequency, c63)) || c63 <= 0) {
    return false;
  }
  minHz = c64;
  maxHz = 1.0 / (channels / c63 + 2e-6);
  return true;
}

double Dt9834::CodeToVolts(double minVolts, double maxVolts, double gain, long code) {
  double v = 0;
  daq::CodeToVolts(minVolts, maxVolts, gain, daq::kResolutionBits, daq::kEncodingBinary, code, v);
  return v;
}

// --- Dt9836 --------------------------------------------------------------------------------------------

Dt9836::Dt9836(Dt98Dev* owner, const std::string& model) : DtAcqBrdEx(owner) {
  if (model == "DT9832") {
    rateTable_ = kRatesDt9832;
    rateTableSize_ = static_cast<int>(std::size(kRatesDt9832));
  } else if (model == "DT9832A") {
    rateTable_ = kRatesDt9832A;
    rateTableSize_ = static_cast<int>(std::size(kRatesDt9832A));
  } else if (model == "DT9836S") {
    rateTable_ = kRatesDt9836S;
    rateTableSize_ = static_cast<int>(std::size(kRatesDt9836S));
  }
}

bool Dt9836::OpenBoard(const std::string& boardName) {
  if (!OpenCommon(boardName)) return false;
  double hz = 0;
  const bool ai = Ok(daq::SetDataFlow(ai_, daq::kDataFlowContinuous)) &&
                  Ok(daq::SetWndHandle(ai_, window_->ref(), reinterpret_cast<win::LPARAM>(this))) &&
                  Ok(daq::SetWrapMode(ai_, kWrapModeQueued)) && Ok(daq::SetClockSource(ai_, daq::kClockInternal)) &&
                  Ok(daq::SetClockFrequency(ai_, 1000)) && Ok(daq::Config(ai_)) &&
                  Ok(daq::GetClockFrequency(ai_, hz));
  return ai && OpenDigitalOut();
}

bool Dt9836::SetChannelEntry(int entry, int channel, int) { return Ok(daq::SetChannelListEntry(ai_, entry, channel)); }

bool Dt9836::GetChannelEntry(int entry, int& channel, int& rangeCode) {
  double minV = 0;
  double maxV = 0;
  if (!Ok(daq::GetChannelListEntry(ai_, entry, channel)) || !Ok(daq::GetRange(ai_, minV, maxV))) return false;
  rangeCode = maxV >= 10 ? 0 : 1;
  return true;
}

bool Dt9836::SetClockSource(int external) {
  return Ok(daq::SetClockSource(ai_, external != 0 ? daq::kClockExternal : daq::kClockInternal)) &&
         Ok(daq::Config(ai_));
}

int Dt9836::GetClockSource() {
  int v = 0;
  if (!Ok(daq::GetClockSource(ai_, v))) return -1;
  return v == daq::kClockInternal ? 0 : 1;
}

bool Dt9836::SetFrequency(double hz) { return Ok(daq::SetClockFrequency(ai_, hz)) && Ok(daq::Config(ai_)); }
double Dt9836::GetFrequency() {
  double hz = 0;
  Ok(daq::GetClockFrequency(ai_, hz));
  return hz;
}

bool Dt9836::PutDout(int line, int value, double gain) {
  return dout_ != nullptr && Ok(daq::PutSingleValue(dout_, value, line, gain));
}

bool Dt9836::GetRateLimits(int channels, double& minHz, double& maxHz) {
  double c62 = 0;
  double c61 = 0;
  if (!Ok(daq::GetSSCapsEx(ai_, daq::kCapMinFrequency, c62)) || !Ok(daq::GetSSCapsEx(ai_, daq::kCapMaxFrequency, c61))) {
    return false;
  }
  minHz = c62;
  maxHz = c61;
  if (rateTable_ != nullptr && channels >= 1 && channels <= rateTableSize_) maxHz = rateTable_[channels - 1];
  return true;
}

bool Dt9836::SetInputRange(double minVolts, double maxVolts) {
  return Ok(daq::SetRange(ai_, minVolts, maxVolts)) && Ok(daq::Config(ai_));
}

double Dt9836::CodeToVolts(double minVolts, double maxVolts, double, long code) {
  double v = 0;
  daq::CodeToVolts(minVolts, maxVolts, 1.0, daq::kResolutionBits, daq::kEncodingBinary, code, v);
  return v;
}

}  // namespace quillon
