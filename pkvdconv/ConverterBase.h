#pragma once
// One conversion job: a source and a destination converter, the parameter object of the
// job's conversion-parameter file, the list of frames to convert, one frame buffer, the
// superimposed items and one worker thread that reads, reshapes and writes the frames.
//
// States: 0 created, 1 running, 2 all frames converted, 3 failed, 4 stopped on request. A stop
// takes effect after the frame in progress; a job that has ended keeps its state. The job's
// output is finished before its end is told: a job is done only with its output whole.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pkvdconv/BlockList.h"
#include "pkvdconv/ConvFno.h"
#include "pkvdconv/SuperimposeItems.h"
#include "platform/gdi/DeviceContext.h"

namespace pkvdconv {

class CConvParam;
class ConverterFromBase;
class ConverterToBase;

enum JobState : int32_t { kJobCreated = 0, kJobRunning = 1, kJobDone = 2, kJobFailed = 3, kJobStopped = 4 };

// Resize modes.
enum ResizeMode : int32_t { kResizeNone = 0, kResizeHalf = 1, kResizeQuarter = 2, kResizeIcon = 3, kResizeDv = 4 };

inline constexpr int32_t kIconWidth = 120;
inline constexpr int32_t kIconHeight = 90;
inline constexpr int32_t kDvWidth = 640;
inline constexpr int32_t kDvHeight = 480;
// The smallest frame buffer of an icon conversion.
inline constexpr uint32_t kIconBufferBytes = 32440;

class ConverterBase {
 public:
  ConverterBase(std::unique_ptr<ConverterFromBase> source, std::unique_ptr<ConverterToBase> destination);
  virtual ~ConverterBase();
  ConverterBase(const ConverterBase&) = delete;
  ConverterBase& operator=(const ConverterBase&) = delete;

  // Hands the parameters to the source and the destination.
  virtual bool SetParameters();
  // The same under the name the engine's job steps use.
  bool SetParam() { return SetParameters(); }
  // Geometry, frame list and frame buffer; false refuses the job.
  virtual bool Prepare();
  virtual void ReleaseBuffer();
  // The cut-out rectangle in the source's frame, for sources that cut themselves.
  virtual void ApplyCutOut();
  virtual std::string GetEventFrameText();
  virtual std::string GetBurstBlockText();
  virtual void ComposeSuperimpose(const ConvFno& entry, bool frameOnly);
  virtual void ComposeSuperimposeByValue(ConvFno entry) { ComposeSuperimpose(entry, true); }
  // Writes the information file and starts the worker; false when a worker exists already or
  // cannot be made (state 3).
  virtual bool Start();
  virtual bool ConvertFrame(const ConvFno& entry, bool coverOnly);
  virtual bool WriteCover(const ConvFno& entry);

  void SetState(int32_t state);
  int32_t GetState() const { return state_.load(); }
  bool IsRunning() const { return GetState() == kJobRunning; }
  // A running job becomes 4; a job that has ended keeps its state. False when no worker was
  // ever started.
  bool RequestStop();
  // Waits until the worker has ended (at once when there is none). True when one had existed.
  bool Join();
  bool HasWorker() const { return started_.load(); }
  // Reads the parameter file (retried with ".fcv" appended when the path lacks it).
  bool LoadParameters(const std::string& fcvPath);
  bool IsIconType() const;
  bool IsDvType() const;
  // The output frame numbers: first, last and the one in progress.
  void GetProgress(int32_t& first, int32_t& last, int32_t& current) const;

  // The frame map of a source range at two rates with an event list (frames in ascending
  // order); false when it gives no record.
  bool MakeFrameMap(int32_t sourceRate, int32_t outputRate, int32_t first, int32_t last,
                    const std::vector<int32_t>& events, ConvFnoBlock& map) const;

  // Run by the worker when it leaves its loop (the engine closes the job's files there).
  std::function<void(ConverterBase&)> onWorkerEnd;

  int32_t threadError = 0;
  int32_t conversionType = 0;
  std::unique_ptr<ConverterFromBase> source;
  std::unique_ptr<ConverterToBase> destination;
  std::unique_ptr<CConvParam> parameters;
  int32_t iconWidth = 0, iconHeight = 0;
  int32_t resizeMode = kResizeNone;
  platform::gdi::COLORREF fillColour = 0;
  SpiManager superimpose;
  platform::gdi::Font textFont;
  SBILIST blockList;
  SBILIST eventBlockList;
  ConvFnoBlock frameList;
  uint32_t bufferSize = 0;
  std::vector<uint8_t> frameBuffer;
  int32_t outputWidth = 0, outputHeight = 0;
  int32_t outputRate = 0;

 protected:
  void Worker();
  bool CutOutSelected() const;
  void CutOutRect(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const;
  // Reshapes the 24-bit frame in the buffer; false when the frame is not one it can take.
  bool Reshape(const ConvFno& entry);
  bool WriteBuffer(const ConvFno& entry);
  void PrepareDrawing();
  std::string RateText(int32_t rate) const;

  std::atomic<int32_t> state_{kJobCreated};
  std::atomic<bool> started_{false};
  std::thread worker_;
  std::mutex joinLock_;
  // Working pictures of the frame loop, sized once in Prepare.
  std::vector<uint8_t> workA_, workB_;
  platform::gdi::BitmapPtr canvas_;
  std::unique_ptr<platform::gdi::DC> canvasDc_;
  bool drawItems_ = false;
};

}  // namespace pkvdconv
