#include "addin/wave_acq/Dt98Dev.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "addin/wave_acq/AddinIni.h"
#include "addin/wave_acq/TestWave.h"
#include "addin/wave_acq/Trace.h"

namespace quillon {

namespace {

ConfigDialogRunner& Runner() {
  static ConfigDialogRunner runner = nullptr;
  return runner;
}

constexpr int kDialogCancel = 2;
// How often the end-of-recording wait wakes up when no message arrives.
constexpr int kEndWaitPollMs = 50;
// Output levels of the trigger line.
constexpr int kLevelHigh = 255;
constexpr int kLevelLow = 0;
// Time offset between neighbouring channels of a scan on the DT9834 (seconds).
constexpr float kDt9834ChannelSkew = 2e-6f;

}  // namespace

double RangeVolts(int code) {
  switch (code) {
    case 1: return 5.0;
    case 2: return 2.5;
    case 3: return 1.25;
    default: return 10.0;
  }
}

double RangeGain(int code) {
  switch (code) {
    case 1: return 2.0;
    case 2: return 4.0;
    case 3: return 8.0;
    default: return 1.0;
  }
}

void SetConfigDialogRunner(ConfigDialogRunner runner) { Runner() = runner; }
ConfigDialogRunner GetConfigDialogRunner() { return Runner(); }

// --- AdDev -------------------------------------------------------------------------------------------

AdDev::AdDev(std::string model) : model_(std::move(model)), settings_(DefaultSettings()) {}
AdDev::~AdDev() = default;

int AdDev::LoadSettings(const std::string& path) { return ReadDeviceSettings(path, settings_, channels_); }
int AdDev::SaveSettings(const std::string& path) { return WriteDeviceSettings(settings_, channels_, path); }

std::uint32_t AdDev::BlockSize() const {
  const std::uint32_t scans = BlockScans();
  if (scans == 0) return 0;
  const std::uint64_t c = channels_.size();
  const std::uint64_t bytes = addin::BlockBytesWithoutSamples(c) + addin::kSampleSize * c * scans;
  // Block sizes are signed 32-bit numbers in the layout.
  return bytes <= 0x7FFFFFFFu ? static_cast<std::uint32_t>(bytes) : 0;
}

int AdDev::ReadBlock(std::uint8_t* buffer, std::size_t size) {
  const std::uint32_t bytes = BlockSize();
  if (buffer == nullptr || bytes == 0 || size < bytes) return 0;
  std::memset(buffer, 0, bytes);
  namespace head = addin::block_head;
  addin::StoreU16(buffer + head::kHeadSize, static_cast<std::uint16_t>(addin::kBlockHeadSize));
  addin::StoreU32(buffer + head::kBlockSize, bytes);
  addin::StoreU16(buffer + head::kVersionMajor, addin::kWaveVersionMajor);
  addin::StoreU16(buffer + head::kVersionMinor, addin::kWaveVersionMinor);
  std::memcpy(buffer + addin::kBlockHeaderOffset, settings_.b.data(), bh::kCopiedBytes);
  addin::StoreU32(buffer + addin::kBlockHeaderOffset + bh::kChannels, static_cast<std::uint32_t>(channels_.size()));
  std::uint8_t* rec = buffer + addin::kChannelRecordsOffset;
  for (const auto& [number, record] : channels_) {
    std::memcpy(rec, record.b.data(), addin::kChannelRecordSize);
    rec += addin::kChannelRecordSize;
  }
  std::vector<double> volts(static_cast<std::size_t>(BlockScans()) * channels_.size());
  if (!volts.empty() && ReadSamples(volts.data()) == 0) return 0;
  for (std::size_t i = 0; i < volts.size(); ++i) addin::StoreF64(rec + 8 * i, volts[i]);
  return 1;
}

// --- Dt98Dev -----------------------------------------------------------------------------------------

Dt98Dev::Dt98Dev(std::string model) : AdDev(std::move(model)) { observer_.device = this; }

Dt98Dev::~Dt98Dev() {
  if (board_) board_->Close();
  board_.reset();
}

int Dt98Dev::Open(const std::string& boardName) {
  board_ = CreateBoard();
  if (!board_ || !board_->OpenBoard(boardName)) return 0;
  SetDeviceName(settings_, boardName.substr(0, bh::kDeviceNameSize));
  board_->SetObserver(&observer_);
  return 1;
}

int Dt98Dev::ApplySettings(const SettingsRecord& settings, const ChannelMap& channels) {
  if (!board_) return 0;
  if (!board_->SetClockSource(settings.U16(bh::kClock) != 0 ? 1 : 0)) return 0;
  if (settings.U16(bh::kClock) == 0) board_->SetFrequency(settings.U32(bh::kFrequency));
  board_->SetRecycle(true);
  const int r = SetupChannelList(channels);
  if (r != 0 && !board_->SetChannelListSize(static_cast<int>(channels.size()) + 1)) return 0;
  return r;
}

int Dt98Dev::SetupChannelList(const ChannelMap& channels) {
  boardRange_ = 10.0;
  int ok = board_->SetChannelEntry(0, GetTriggerChannel(), 0) ? 1 : 0;
  triggerPos_ = 0;
  int entry = 1;
  for (const auto& [number, record] : channels) {
    if (!board_->SetChannelEntry(entry++, number, record.U16(cr::kRange))) ok = 0;
  }
  return ok;
}

int Dt98Dev::GetTriggerChannel() {
  if (triggerChannel_ < 0 && board_) triggerChannel_ = board_->GetTriggerInput();
  return triggerChannel_;
}

void Dt98Dev::Log(const std::string&) {}

int Dt98Dev::SetSamplingTimes(double before, double after) {
  const int type = settings_.U16(bh::kTriggerType);
  int result = 1;
  if (type == 5) {
    before_ = before;
    after_ = after;
  } else {
    const double freq = SamplingFrequency();
    const float p = period_.type != 0 ? static_cast<float>(freq > 0 ? period_.frames / freq : 0.0)
                                      : period_.time;
    switch (type) {
      case 0: before_ = freq > 0 ? 1.0 / freq : 0.0; break;
      case 1: before_ = p * 0.5; break;
      case 2: before_ = p; break;
      default: result = 0; break;
    }
    if (result != 0) after_ = p - before_;
  }
  const float span = static_cast<float>(before_ + after_);
  settings_.SetF32(bh::kAcquiredSpan, span);
  settings_.SetF32(bh::kHeldSpan, span);
  return result;
}

int Dt98Dev::StartSampling() {
  monitor_ = nullptr;
  return DoSample();
}

int Dt98Dev::DoSample() {
  if (!board_) return 0;
  const std::uint64_t width = static_cast<std::uint64_t>(ChannelsUsed()) + 1;
  const double freq = SamplingFrequency();
  const double scansReal = (before_ + after_) * freq;
  // A span that is negative, empty or beyond the ring bound cannot be sampled.
  const std::uint64_t scans = scansReal >= 1.0 && scansReal < 1e12 ? static_cast<std::uint64_t>(scansReal) : 0;
  ring_.clear();
  ring_.shrink_to_fit();
  writePos_ = 0;
  samplesLeft_ = 0;
  complete_ = false;
  active_ = false;
  if (scans == 0 || scans * width > kMaxRingSamples) {
    Trace("ERR Dt98Dev::DoSample new m_ringbuf\n");
    return 0;
  }
  try {
    ring_.assign(static_cast<std::size_t>(scans * width), 0);
  } catch (const std::bad_alloc&) {
    Trace("ERR Dt98Dev::DoSample new m_ringbuf\n");
    return 0;
  }
  postScans_ = postScansLeft_ = static_cast<std::int64_t>(freq * after_);
  samplesLeft_ = ring_.size();
  activeLeft_ = activeCount_;
  triggerDetected_ = false;
  triggerScan_ = 0;
  scansWritten_ = 0;
  candidate_ = false;
  active_ = true;
  SetOutputInactive();
  observer_.buffers = 0;
  char text[256];
  std::snprintf(text, sizeof text, "[%s] Sampling Start[Tick:%u]. before trigger %f[sec]. after trigger %f[sec].",
                board_->BoardName().c_str(), TickCount(), before_, after_);
  Log(text);
  if (!board_->SamStart()) {
    active_ = false;
    return 0;
  }
  startTick_ = TickCount();
  return 1;
}

void Dt98Dev::OnBuffer(const std::uint16_t* samples, std::int64_t count) {
  if ((triggerDetected_ && postScansLeft_ <= 0) || count <= 0 || ring_.empty() || complete_) return;
  const std::int64_t width = ChannelsUsed() + 1;
  const std::uint32_t ringScans = static_cast<std::uint32_t>(ring_.size() / static_cast<std::size_t>(width));
  const int edge = settings_.U16(bh::kTriggerEdge);
  const std::int64_t scans = count / width;
  for (std::int64_t s = 0; s < scans; ++s) {
    const std::uint16_t* scan = samples + s * width;
    for (std::int64_t j = 0; j < width; ++j) {
      if (j == triggerPos_) {
        if (triggerDetected_) {
          --postScansLeft_;
        } else {
          const int low = scan[j] & 3;
          const bool on = edge == 0 ? low != 0 : edge == 1 ? low != 3 : false;
          if (!on) {
            candidate_ = false;
            activeLeft_ = activeCount_;
            postScansLeft_ = postScans_;
            triggerScan_ = 0;
          } else {
            if (!candidate_) {
              candidate_ = true;
              triggerScan_ = scansWritten_ % ringScans;
            } else {
              --postScansLeft_;
            }
            char text[128];
            std::snprintf(text, sizeof text, "[%s] TASC Trigger Active Sample Count. %d",
                          board_ ? board_->BoardName().c_str() : "", activeLeft_);
            Log(text);
            if (--activeLeft_ <= 0) triggerDetected_ = true;
          }
        }
      }
      ring_[writePos_++] = scan[j];
      if (--samplesLeft_ == 0) {
        writePos_ = 0;
        samplesLeft_ = ring_.size();
      }
    }
    ++scansWritten_;
    if (triggerDetected_ && postScansLeft_ <= 0) {
      endTick_ = TickCount();
      FinishBlock();
      return;
    }
  }
}

std::uint32_t Dt98Dev::BlockScans() const { return complete_ ? settings_.U32(bh::kHeld) : 0; }

void Dt98Dev::FinishBlock() {
  if (ring_.empty()) return;
  const std::size_t width = static_cast<std::size_t>(ChannelsUsed()) + 1;
  const std::uint32_t ringScans = static_cast<std::uint32_t>(ring_.size() / width);
  const bool wrapped = scansWritten_ / ringScans >= 1;
  const std::uint32_t n = wrapped ? ringScans : scansWritten_;
  settings_.SetU32(bh::kAcquired, n);
  settings_.SetU32(bh::kHeld, n);
  std::int64_t oldest = static_cast<std::int64_t>((wrapped ? writePos_ : 0) / width);
  settings_.b[bh::kTriggerDetected] = triggerDetected_ ? 1 : 0;
  std::int64_t first = 0;
  std::int64_t last = 0;
  if (triggerDetected_ && before_ < 0) {
    last = postScans_ - postScansLeft_;
    first = last - n + 1;
  } else {
    if (static_cast<std::int64_t>(triggerScan_) < oldest) oldest -= n;
    first = oldest - static_cast<std::int64_t>(triggerScan_);
    last = static_cast<std::int64_t>(n) + first - 1;
  }
  settings_.SetS32(bh::kFirstAcquired, static_cast<std::int32_t>(first));
  settings_.SetS32(bh::kLastAcquired, static_cast<std::int32_t>(last));
  settings_.SetS32(bh::kFirstHeld, static_cast<std::int32_t>(first));
  settings_.SetS32(bh::kLastHeld, static_cast<std::int32_t>(last));
  complete_ = true;
}

int Dt98Dev::SetOutputActive() {
  if (!board_) return 0;
  board_->PutDout(0, settings_.U16(bh::kTriggerEdge) == 0 ? kLevelHigh : kLevelLow, 1.0);
  return 1;
}

int Dt98Dev::SetOutputInactive() {
  if (!board_) return 0;
  return board_->PutDout(0, settings_.U16(bh::kTriggerEdge) == 0 ? kLevelLow : kLevelHigh, 1.0) ? 1 : 0;
}

void Dt98Dev::Drain() {
  SampleBlock discard;
  board_->FlushGetSam(discard);
}

int Dt98Dev::Collect() {
  if (!board_ || !active_) return 0;
  const bool aborted = board_->SamAbort();
  active_ = false;
  SampleBlock samples;
  const bool flushed = board_->FlushGetSam(samples);
  if (!samples.empty()) OnBuffer(samples.data(), static_cast<std::int64_t>(samples.size()));
  endTick_ = TickCount();
  const std::size_t width = static_cast<std::size_t>(ChannelsUsed()) + 1;
  const std::uint32_t ringScans = ring_.empty() ? 0 : static_cast<std::uint32_t>(ring_.size() / width);
  if (!triggerDetected_ && ringScans > 0) triggerScan_ = (scansWritten_ + ringScans - 1) % ringScans;
  FinishBlock();
  return aborted && flushed ? 1 : 0;
}

void Dt98Dev::CamRecEnd() {
  if (!active_) return;
  Log("[Dt98Dev] CamRecEnd");
  // The board may stop delivering (a fault, a pulled cable): after the post-trigger time and a
  // margin the wait gives up and keeps what was sampled.
  QElapsedTimer elapsed;
  elapsed.start();
  const double limitMs = (std::max(after_, 0.0) + kEndWaitMarginSeconds) * 1000.0;
  QTimer wake;
  wake.start(kEndWaitPollMs);
  for (;;) {
    if (!triggerDetected_) {
      Log("[Dt98Dev] Samplig Abort. Has Not Detected Trigger.");
      Collect();
      return;
    }
    if (complete_) {
      Log("[Dt98Dev] Samplig Complete.");
      board_->SamAbort();
      break;
    }
    if (static_cast<double>(elapsed.elapsed()) > limitMs) {
      Trace("ERR Dt98Dev::CamRecEnd post-trigger samples incomplete\n");
      Collect();
      return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  Drain();
  active_ = false;
}

int Dt98Dev::ConfigureDevice(const std::string& settingsPath) {
  SettingsRecord s = settings_;
  ChannelMap ch = channels_;
  PeriodSettings p = period_;
  const int r = RunConfigDialog(settingsPath, s, ch, p);
  if (r != 1) return r;
  settings_.SetU16(bh::kClock, s.U16(bh::kClock));
  settings_.SetU32(bh::kFrequency, s.U32(bh::kFrequency));
  settings_.SetU16(bh::kTriggerType, s.U16(bh::kTriggerType));
  settings_.SetU16(bh::kTriggerEdge, s.U16(bh::kTriggerEdge));
  channels_ = ch;
  settings_.SetU32(bh::kChannels, static_cast<std::uint32_t>(channels_.size()));
  period_ = p;
  ApplySettings(settings_, channels_);
  return r;
}

double Dt98Dev::Volts(const ChannelRecord& channel, std::uint16_t code) const {
  return board_->CodeToVolts(-boardRange_, boardRange_, RangeGain(channel.U16(cr::kRange)), code);
}

int Dt98Dev::ReadSamples(double* out) {
  double minV = 0;
  double maxV = 0;
  return ReadSamplesWithRange(out, minV, maxV);
}

int Dt98Dev::ReadSamplesWithRange(double* out, double& minV, double& maxV) {
  if (ring_.empty() || !board_ || out == nullptr) return 0;
  const std::size_t width = static_cast<std::size_t>(ChannelsUsed()) + 1;
  if (channels_.size() + 1 != width) return 0;
  const std::uint32_t ringScans = static_cast<std::uint32_t>(ring_.size() / width);
  const std::uint32_t n = settings_.U32(bh::kHeld);
  const bool wrapped = scansWritten_ >= ringScans;
  std::size_t pos = wrapped ? writePos_ : 0;
  std::vector<const ChannelRecord*> records;
  for (const auto& [number, record] : channels_) records.push_back(&record);
  minV = 1.7976931348623157e308;
  maxV = -1.7976931348623157e308;
  std::size_t o = 0;
  for (std::uint32_t s = 0; s < n && s < ringScans; ++s) {
    const std::uint16_t* scan = ring_.data() + pos;
    std::size_t c = 0;
    for (std::size_t j = 0; j < width; ++j) {
      if (static_cast<int>(j) == triggerPos_) continue;
      const double v = Volts(*records[c++], scan[j]);
      minV = std::min(minV, v);
      maxV = std::max(maxV, v);
      out[o++] = v;
    }
    pos += width;
    if (pos >= ring_.size()) pos = 0;
  }
  return 1;
}

int Dt98Dev::CheckBoard() { return board_ && board_->Check() ? 1 : 0; }

int Dt98Dev::LoadSettings(const std::string& path) {
  if (ReadDeviceSettings(path, settings_, channels_) == 0) return 0;
  const int applied = ApplySettings(settings_, channels_);
  ReadPeriod(path, period_);
  SetTriggerActiveCount(GetTriggerActiveCount());
  return applied != 0 ? 1 : 0;
}

int Dt98Dev::SaveSettings(const std::string& path) {
  WriteDeviceSettings(settings_, channels_, path);
  WritePeriod(path, period_);
  return 1;
}

int Dt98Dev::MonStart(const SettingsRecord& settings, const ChannelMap& channels, DtAcqMon* monitor) {
  if (!beforeMonitor_) beforeMonitor_ = MonitorSaved{settings_, channels_, period_, before_, after_};
  // The dialog's common settings; the device keeps its own name.
  const std::string name = DeviceName(settings_);
  settings_ = settings;
  SetDeviceName(settings_, name);
  channels_ = channels;
  settings_.SetU32(bh::kChannels, static_cast<std::uint32_t>(channels_.size()));
  period_ = PeriodSettings{};
  ApplySettings(settings_, channels_);
  before_ = 0.0;
  after_ = 1.0;
  monitor_ = monitor;
  return DoSample();
}

int Dt98Dev::MonAbort() {
  if (board_) board_->TraceQueue(("[" + DeviceName(settings_) + "] Dt98Dev::MonAbort").c_str());
  monitor_ = nullptr;
  const int stopped = MonStop();
  if (beforeMonitor_) {
    settings_ = beforeMonitor_->settings;
    channels_ = beforeMonitor_->channels;
    period_ = beforeMonitor_->period;
    before_ = beforeMonitor_->before;
    after_ = beforeMonitor_->after;
    beforeMonitor_.reset();
    ApplySettings(settings_, channels_);
  }
  return stopped;
}

int Dt98Dev::MonStop() {
  if (!board_) return 0;
  board_->TraceQueue("Dt98Dev::MonStop");
  const bool aborted = board_->SamAbort();
  SampleBlock discard;
  const bool drained = board_->FlushGetSam(discard);
  active_ = false;
  return aborted && drained ? 1 : 0;
}

// --- Dt98DevEx -----------------------------------------------------------------------------------------

Dt98DevEx::Dt98DevEx(std::string model, std::string addinName, std::string folder)
    : Dt98Dev(std::move(model)), addinName_(std::move(addinName)), folder_(std::move(folder)) {}

int Dt98DevEx::StartSampling() {
  if (auto* ex = dynamic_cast<DtAcqBrdEx*>(board_.get())) {
    bool ok = true;
    std::unique_ptr<DtTestWave> wave = MakeTestWave(AddinIniReadPath(folder_, addinName_), SamplingFrequency(), ok);
    if (!ok) return 0;
    ex->SetTestWave(std::move(wave));
  }
  return Dt98Dev::StartSampling();
}

int Dt98DevEx::GetTriggerActiveCount() {
  int enable = 0;
  int count = 1;
  ReadTriggerNoise(AddinIniReadPath(folder_, addinName_), "DT98CFG", enable, count, 0, 1);
  return enable != 0 ? std::max(count, 1) : 1;
}

int Dt98DevEx::InputChannelCount() { return board_ ? board_->GetBoardValue() : 0; }

// --- models ------------------------------------------------------------------------------------------

std::unique_ptr<DtAcqBrd> Dt9834Dev::CreateBoard() { return std::make_unique<Dt9834>(this); }

int Dt9834Dev::RunConfigDialog(const std::string& settingsPath, SettingsRecord& settings, ChannelMap& channels,
                               PeriodSettings& period) {
  ConfigDialogRunner run = GetConfigDialogRunner();
  const int r = run != nullptr ? run(*this, settingsPath, settings, channels, period) : kDialogCancel;
  if (r == 1) {
    int position = 0;
    for (auto& [number, record] : channels) record.SetF32(cr::kOffset, kDt9834ChannelSkew * static_cast<float>(position++));
  }
  return r;
}

std::unique_ptr<DtAcqBrd> Dt9836Dev::CreateBoard() { return std::make_unique<Dt9836>(this, model_); }

int Dt9836Dev::SetupChannelList(const ChannelMap& channels) {
  if (channels.empty()) return 1;
  const bool five = channels.begin()->second.U16(cr::kRange) == 1;
  boardRange_ = five ? 5.0 : 10.0;
  board_->SetInputRange(-boardRange_, boardRange_);
  int ok = 1;
  int entry = 0;
  for (const auto& [number, record] : channels) {
    if (!board_->SetChannelEntry(entry++, number, record.U16(cr::kRange))) ok = 0;
  }
  if (!board_->SetChannelEntry(entry, GetTriggerChannel(), 0)) return 0;
  triggerPos_ = entry;
  return ok;
}

int Dt9836Dev::RunConfigDialog(const std::string& settingsPath, SettingsRecord& settings, ChannelMap& channels,
                               PeriodSettings& period) {
  ConfigDialogRunner run = GetConfigDialogRunner();
  return run != nullptr ? run(*this, settingsPath, settings, channels, period) : kDialogCancel;
}

}  // namespace quillon
