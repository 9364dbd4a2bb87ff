#pragma once
// The converter a download with conversion (FcSave) drives. The recording-data channel's
// conversion states (FcDL/FcDlState.h) hand it the recording header while it arrives and then
// walk the frames of the block list themselves: for every frame they ask whether it is
// selected, have it developed and written, and ask for preview pictures. The conversion library
// supplies the converters of its camera family through a factory; a node without a factory, or
// a factory that has no converter for the camera, refuses FcSave.
//
// Steps, in the order the states call them: AddHeader until HeaderComplete (SaveHeader when
// the header file is wanted), Prepare, BlockList and TakeTimeStamps, Begin, then per frame
// IsFrameSelected and ConvertFrame (CopyPreview at the preview steps), Finish after the last
// frame, Close when the recording is closed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zelov56/IMC/ConverterChoice.h"
#include "zelov56/Util/FcParams.h"
#include "zelov56/Util/ZeloErrors.h"

namespace zelov56 {

class CGnBlks;
class CWkTmsData;
class StFcQVstandard;
struct FcFramesRecord;

class IImcConverter {
 public:
  // Conditions that do not stop the conversion but that the user should hear of (the node
  // writes them to its error log and raises DrpWarning).
  using WarningSink = std::function<void(const ulvoException& warning)>;

  virtual ~IImcConverter() = default;

  // ---- the recording header ----
  // Takes the next bytes of the header; the count it took (bytes after the header's end are
  // frame data and stay the caller's).
  virtual size_t AddHeader(const uint8_t* data, size_t size) = 0;
  virtual bool HeaderComplete() const = 0;
  // Writes the complete header in the recording's own byte order to a header file (".pkh").
  virtual void SaveHeader(const std::string& path) = 0;

  // ---- the conversion ----
  // Colour converter, writer and frame selection for the complete header.
  virtual void Prepare() = 0;
  // The recording's block list; valid after Prepare for the converter's life.
  virtual const CGnBlks* BlockList() const = 0;
  // The time-stamp records the node gathered for this recording (its first and second list);
  // a converter whose recording has time stamps puts them into its blocks' stamp sets.
  virtual void TakeTimeStamps(const std::vector<CWkTmsData>& first, const std::vector<CWkTmsData>& second) {}
  // The converter's own frame strategy for the walk just started (it may set the records to
  // fetch); null: the state's standard strategy.
  virtual StFcQVstandard* FrameStrategy(FcFramesRecord& frames) { return nullptr; }
  // Output size, text stream, opens the writer.
  virtual void Begin() = 0;
  // Bytes of one raw frame as the camera sends it.
  virtual uint32_t GetRawFrameSize() const = 0;
  // Whether the frame is converted at the output rate; `forceEvent` asks its frame information
  // to treat it as an event frame.
  virtual bool IsFrameSelected(int32_t block, int32_t frame, bool& forceEvent) const = 0;
  // Develops and writes one frame; the bytes written.
  virtual int64_t ConvertFrame(int32_t block, int32_t frame, const uint8_t* data, bool firstFrame,
                               bool forceEvent) = 0;
  // The current picture copied into the preview buffer (40-byte bitmap header, then 24-bit
  // pixels); the buffer stays the converter's and is overwritten by the next copy.
  virtual void* CopyPreview() = 0;
  // After the last frame: the information text and the final text of the output.
  virtual void Finish() = 0;
  // Closes the writer; called once the recording is closed, whatever the outcome.
  virtual void Close() = 0;

  void SetWarningSink(WarningSink sink) { warningSink_ = std::move(sink); }

 protected:
  void Warn(const ulvoException& warning) const {
    if (warningSink_) warningSink_(warning);
  }

 private:
  WarningSink warningSink_;
};

// Makes the converter of a job: the conversion parameters, the output file name, and the
// converter class chosen for the camera's model and head (ChooseImcConverter), which also tells
// whether the graphics card develops. Null when it cannot make that converter.
using ImcConverterFactory = std::function<std::unique_ptr<IImcConverter>(
    const CFcParams& params, const std::string& fileName, const ImcConverterKind& kind)>;

// Installs the factory every node uses from its next FcSave on; an empty one removes it.
void SetImcConverterFactory(ImcConverterFactory factory);
ImcConverterFactory GetImcConverterFactory();

}  // namespace zelov56
