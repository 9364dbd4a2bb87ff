#pragma once
// The acquisition device of one board: its settings and channel list, a ring of raw samples
// filled from the moment the cameras are armed, the trigger input watched in every scan, the
// post-trigger scans after the trigger, and the stretch around the trigger handed out as a wave
// block of volts.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/wave_acq/AcqSettings.h"
#include "addin/wave_acq/DtAcqBrd.h"

namespace quillon {

class AdDev {
 public:
  explicit AdDev(std::string model);
  virtual ~AdDev();

  virtual int ApplySettings(const SettingsRecord& settings, const ChannelMap& channels) = 0;
  virtual int Open(const std::string& boardName) = 0;
  virtual int SetSamplingTimes(double before, double after) = 0;
  virtual int StartSampling() = 0;
  virtual int SetOutputActive() = 0;
  virtual int Collect() = 0;
  virtual int SetOutputInactive() = 0;
  virtual void CamRecEnd() = 0;
  virtual int ConfigureDevice(const std::string& settingsPath) = 0;
  virtual int ReadSamples(double* out) = 0;
  virtual int CheckBoard() = 0;
  virtual int ReadSamplesWithRange(double* out, double& minV, double& maxV) = 0;
  virtual int LoadSettings(const std::string& path);
  virtual int SaveSettings(const std::string& path);

  const std::string& Model() const { return model_; }
  SettingsRecord& Settings() { return settings_; }
  const SettingsRecord& Settings() const { return settings_; }
  ChannelMap& Channels() { return channels_; }
  const ChannelMap& Channels() const { return channels_; }
  PeriodSettings& Period() { return period_; }

  // Bytes of the wave block (0 when nothing was sampled) and the block itself.
  std::uint32_t BlockSize() const;
  int ReadBlock(std::uint8_t* buffer, std::size_t size);
  // Scans in the finished block (0 before a block exists).
  virtual std::uint32_t BlockScans() const { return 0; }

 protected:
  std::string model_;
  SettingsRecord settings_;
  ChannelMap channels_;
  PeriodSettings period_;
};

// The dialog hook of RunConfigDialog: edits copies of the settings, channels and period and
// answers the dialog result (1 OK). Installed by the dialogs' code; without one the
// configuration is cancelled.
using ConfigDialogRunner = int (*)(class Dt98Dev& device, const std::string& settingsPath,
                                   SettingsRecord& settings, ChannelMap& channels, PeriodSettings& period);
void SetConfigDialogRunner(ConfigDialogRunner runner);
ConfigDialogRunner GetConfigDialogRunner();

class Dt98Dev : public AdDev {
 public:
  explicit Dt98Dev(std::string model);
  ~Dt98Dev() override;

  int ApplySettings(const SettingsRecord& settings, const ChannelMap& channels) override;
  int Open(const std::string& boardName) override;
  int SetSamplingTimes(double before, double after) override;
  int StartSampling() override;
  int SetOutputActive() override;
  int Collect() override;
  int SetOutputInactive() override;
  void CamRecEnd() override;
  int ConfigureDevice(const std::string& settingsPath) override;
  int ReadSamples(double* out) override;
  int CheckBoard() override;
  int ReadSamplesWithRange(double* out, double& minV, double& maxV) override;
  int LoadSettings(const std::string& path) override;
  int SaveSettings(const std::string& path) override;
  virtual int SetupChannelList(const ChannelMap& channels);
  virtual int GetTriggerChannel();
  virtual void Log(const std::string& text);
  virtual std::unique_ptr<DtAcqBrd> CreateBoard() = 0;
  virtual int RunConfigDialog(const std::string& settingsPath, SettingsRecord& settings, ChannelMap& channels,
                              PeriodSettings& period) = 0;
  virtual std::string GetSettingsFolder() const { return {}; }
  virtual int GetTriggerActiveCount() { return 1; }

  // Live monitor of the configuration dialog. MonStart takes the dialog's settings and channels
  // for the monitor; MonAbort gives the device back what it held before (the dialog stores its
  // results itself after OK).
  int MonStart(const SettingsRecord& settings, const ChannelMap& channels, DtAcqMon* monitor);
  int MonAbort();
  int MonStop();

  // The board delivers buffers here (through the observer).
  void OnBuffer(const std::uint16_t* samples, std::int64_t count);

  DtAcqBrd* Board() const { return board_.get(); }
  DtAcqMon* Monitor() const { return monitor_; }
  std::uint32_t SamplingFrequency() const { return settings_.U32(bh::kFrequency); }
  int TriggerPosition() const { return triggerPos_; }
  int ChannelsUsed() const { return static_cast<int>(settings_.U32(bh::kChannels)); }
  double Before() const { return before_; }
  double After() const { return after_; }
  bool TriggerDetected() const { return triggerDetected_; }
  bool SamplingComplete() const { return complete_; }
  bool SamplingActive() const { return active_; }
  std::uint32_t ScansWritten() const { return scansWritten_; }
  std::uint32_t BlockScans() const override;
  std::uint32_t ObservedBuffers() const { return observer_.buffers; }
  void SetTriggerActiveCount(int count) { activeCount_ = count < 1 ? 1 : count; }
  // The board's input range for code conversion (+/- volts).
  double BoardRangeVolts() const { return boardRange_; }
  // Converts one raw code of a channel record's range.
  double Volts(const ChannelRecord& channel, std::uint16_t code) const;

  // Seconds the end-of-recording wait gives the board beyond the post-trigger time before it
  // takes the incomplete path.
  static constexpr double kEndWaitMarginSeconds = 3.0;
  // The largest ring the device allocates, in samples (2 bytes each).
  static constexpr std::uint64_t kMaxRingSamples = 512ull * 1024 * 1024;

 protected:
  int DoSample();
  void FinishBlock();
  void Drain();

  struct ObImp : DtAcqObs {
    Dt98Dev* device = nullptr;
    std::uint32_t buffers = 0;
    void OnBuffer(const std::uint16_t* samples, std::int64_t count) override {
      ++buffers;
      device->OnBuffer(samples, count);
    }
  };

  std::unique_ptr<DtAcqBrd> board_;
  double before_ = 0.0;
  double after_ = 0.0;
  std::vector<std::uint16_t> ring_;
  std::size_t writePos_ = 0;
  std::size_t samplesLeft_ = 0;
  std::uint32_t triggerScan_ = 0;
  bool triggerDetected_ = false;
  std::int64_t postScans_ = 0;
  std::int64_t postScansLeft_ = 0;
  std::uint32_t scansWritten_ = 0;
  bool complete_ = false;
  bool active_ = false;
  int triggerPos_ = 0;
  int triggerChannel_ = -1;
  std::uint32_t startTick_ = 0;
  std::uint32_t endTick_ = 0;
  DtAcqMon* monitor_ = nullptr;
  bool candidate_ = false;
  int activeLeft_ = 1;
  int activeCount_ = 1;
  ObImp observer_;
  double boardRange_ = 10.0;

  // What the device held before the live monitor took it over; given back when the monitor ends.
  struct MonitorSaved {
    SettingsRecord settings;
    ChannelMap channels;
    PeriodSettings period;
    double before = 0.0;
    double after = 0.0;
  };
  std::optional<MonitorSaved> beforeMonitor_;
};

class Dt98DevEx : public Dt98Dev {
 public:
  // `addinName` is the application name (the ini file's base name), `folder` the add-in's folder.
  Dt98DevEx(std::string model, std::string addinName, std::string folder);
  int StartSampling() override;
  std::string GetSettingsFolder() const override { return folder_; }
  int GetTriggerActiveCount() override;
  const std::string& AddinName() const { return addinName_; }
  // Number of input channels of the board (its board value).
  int InputChannelCount();

 private:
  std::string addinName_;
  std::string folder_;
};

class Dt9834Dev : public Dt98DevEx {
 public:
  using Dt98DevEx::Dt98DevEx;
  std::unique_ptr<DtAcqBrd> CreateBoard() override;
  int RunConfigDialog(const std::string& settingsPath, SettingsRecord& settings, ChannelMap& channels,
                      PeriodSettings& period) override;
};

class Dt9836Dev : public Dt98DevEx {
 public:
  using Dt98DevEx::Dt98DevEx;
  std::unique_ptr<DtAcqBrd> CreateBoard() override;
  int SetupChannelList(const ChannelMap& channels) override;
  int RunConfigDialog(const std::string& settingsPath, SettingsRecord& settings, ChannelMap& channels,
                      PeriodSettings& period) override;
};

// Input range in volts and gain of a range code: 0 10 V/1, 1 5 V/2, 2 2.5 V/4, 3 1.25 V/8.
double RangeVolts(int code);
double RangeGain(int code);

}  // namespace quillon
