#pragma once
// The board wrapper: one acquisition board behind open, channel list, clock, start/stop/abort of
// continuous sampling into a queue of three one-second buffers, delivery of each filled buffer
// to an observer, the drain at the end, the digital output line that drives the trigger input,
// single readings and code-to-volts conversion. The board's events arrive as messages of the
// wrapper's own message target on the thread that opened it.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/daq/Daq.h"
#include "platform/window/WindowTarget.h"

namespace quillon {

class Dt98Dev;
class DtTestWave;

// Receives the samples of delivered buffers (the device).
class DtAcqObs {
 public:
  virtual ~DtAcqObs() = default;
  virtual void OnBuffer(const std::uint16_t* samples, std::int64_t count) = 0;
  virtual void QueueDone() {}
  virtual void QueueStopped() {}
};

// Receives buffer notifications instead of the device while a live monitor is attached.
class DtAcqMon {
 public:
  virtual ~DtAcqMon() = default;
  virtual void OnBufferDone(Dt98Dev* device) = 0;
};

// Samples copied out of platform buffers.
using SampleBlock = std::vector<std::uint16_t>;

class AIn {
 public:
  virtual ~AIn() = default;
};

class DtAcqBrd : public AIn {
 public:
  static constexpr int kBufferCount = 3;
  static constexpr int kMaxBoardNameChars = 38;

  explicit DtAcqBrd(Dt98Dev* owner);
  ~DtAcqBrd() override;
  DtAcqBrd(const DtAcqBrd&) = delete;
  DtAcqBrd& operator=(const DtAcqBrd&) = delete;

  virtual bool OpenBoard(const std::string& boardName) = 0;
  virtual void Close();
  virtual bool IsContinuous();
  virtual bool SetChannelListSize(int size);
  virtual int GetChannelListSize();
  virtual bool SetChannelEntry(int entry, int channel, int rangeCode) = 0;
  virtual bool GetChannelEntry(int entry, int& channel, int& rangeCode) = 0;
  virtual bool SetClockSource(int external) = 0;
  virtual int GetClockSource() = 0;
  virtual bool SetFrequency(double hz) = 0;
  virtual double GetFrequency() = 0;
  virtual bool SetEntryValue(int entry, int value);
  virtual int GetEntryValue(int entry);
  virtual bool SamStart();
  virtual bool SamStop();
  virtual bool SamAbort();
  // Drains every buffer into one block (empty when nothing was found); true when everything
  // counted was copied.
  virtual bool FlushGetSam(SampleBlock& samples);
  virtual double ScaledProduct(double a, double x, double b) const;
  virtual int GetTriggerInput();
  virtual int GetSecondCapability();
  virtual double ReadVolts(int channel, double gain);
  virtual bool SamStartInit();
  virtual const char* ModelName() const = 0;
  virtual bool PutDout(int line, int value, double gain) = 0;
  virtual int GetBoardValue() = 0;
  virtual bool GetRateLimits(int channels, double& minHz, double& maxHz) = 0;
  virtual bool SetInputRange(double minVolts, double maxVolts) = 0;
  virtual double CodeToVolts(double minVolts, double maxVolts, double gain, long code) = 0;
  virtual void AInSDone();
  virtual void QueueDone();
  virtual void QueueStopped();

  // Copies the whole scans of one platform buffer; false when it holds none or cannot be read.
  bool PumpSData(platform::daq::HBUF buffer, SampleBlock& out);
  // Puts every done buffer back into the queue.
  void ResetDoneQue();
  void TraceQueue(const char* text);
  void BoardTrace(const std::string& text);
  // The board's usability check: data flow read and written back, then configured.
  bool Check();
  // Takes one done buffer (null when none) and gives one back to the queue.
  platform::daq::HBUF TakeDoneBuffer();
  bool GiveBack(platform::daq::HBUF buffer);

  void SetObserver(DtAcqObs* observer) { observer_ = observer; }
  void SetRecycle(bool recycle) { recycle_ = recycle; }
  const std::string& BoardName() const { return boardName_; }
  bool IsOpen() const { return device_ != nullptr; }
  int LastStatus() const { return status_; }
  Dt98Dev* Owner() const { return owner_; }

 protected:
  // Opens the board and its analog-input subsystem; creates the message target.
  bool OpenCommon(const std::string& boardName);
  bool OpenDigitalOut();
  bool Ok(platform::daq::Status s) {
    status_ = s;
    return s == platform::daq::kOk;
  }
  platform::window::LRESULT OnMessage(platform::window::UINT message);
  virtual void DeliverBuffer();

  platform::daq::HDEV device_ = nullptr;
  platform::daq::HDASS ai_ = nullptr;
  platform::daq::HDASS dout_ = nullptr;
  std::string boardName_;
  int element_ = 0;
  platform::daq::Status status_ = platform::daq::kOk;
  std::unique_ptr<platform::window::WindowTarget> window_;
  int bufferCount_ = kBufferCount;
  DtAcqObs* observer_ = nullptr;
  bool recycle_ = true;
  Dt98Dev* owner_;
};

class DtAcqBrdEx : public DtAcqBrd {
 public:
  using DtAcqBrd::DtAcqBrd;
  ~DtAcqBrdEx() override;
  // Takes ownership; null removes the test waveform.
  void SetTestWave(std::unique_ptr<DtTestWave> wave);
  DtTestWave* TestWave() const { return wave_.get(); }

 protected:
  void DeliverBuffer() override;

 private:
  std::unique_ptr<DtTestWave> wave_;
};

class Dt9834 : public DtAcqBrdEx {
 public:
  using DtAcqBrdEx::DtAcqBrdEx;
  bool OpenBoard(const std::string& boardName) override;
  bool SetChannelEntry(int entry, int channel, int rangeCode) override;
  bool GetChannelEntry(int entry, int& channel, int& rangeCode) override;
  bool SetClockSource(int external) override;
  int GetClockSource() override;
  bool SetFrequency(double hz) override;
  double GetFrequency() override;
  const char* ModelName() const override { return "DT9834"; }
  bool PutDout(int line, int value, double gain) override;
  int GetBoardValue() override { return GetSecondCapability(); }
  bool GetRateLimits(int channels, double& minHz, double& maxHz) override;
  bool SetInputRange(double, double) override { return true; }
  double CodeToVolts(double minVolts, double maxVolts, double gain, long code) override;
};

class Dt9836 : public DtAcqBrdEx {
 public:
  // `model` picks the maximum-rate table (DT9832, DT9832A, DT9836S; none for others).
  Dt9836(Dt98Dev* owner, const std::string& model);
  bool OpenBoard(const std::string& boardName) override;
  bool SetChannelEntry(int entry, int channel, int rangeCode) override;
  bool GetChannelEntry(int entry, int& channel, int& rangeCode) override;
  bool SetClockSource(int external) override;
  int GetClockSource() override;
  bool SetFrequency(double hz) override;
  double GetFrequency() override;
  const char* ModelName() const override { return "DT9836"; }
  bool PutDout(int line, int value, double gain) override;
  int GetBoardValue() override { return GetTriggerInput(); }
  bool GetRateLimits(int channels, double& minHz, double& maxHz) override;
  bool SetInputRange(double minVolts, double maxVolts) override;
  double CodeToVolts(double minVolts, double maxVolts, double gain, long code) override;

 private:
  const int* rateTable_ = nullptr;
  int rateTableSize_ = 0;
};

}  // namespace quillon
