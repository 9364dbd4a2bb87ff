#pragma once
// The converter a download with conversion (FcSave) drives: the recording-data channel hands it
// the recording header and then the frame data as they arrive, and it writes the converted
// files. The conversion library supplies the converters through a factory; a node without a
// factory refuses FcSave.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "zelov56/IMC/ConverterChoice.h"
#include "zelov56/Util/FcParams.h"

namespace zelov56 {

class IImcConverter {
 public:
  virtual ~IImcConverter() = default;

  // Takes the next bytes of the recording header and sets `used` to the bytes it took; true
  // once the header is complete (the bytes after it are frame data).
  virtual bool AddHeader(const uint8_t* data, size_t size, size_t& used) = 0;
  // Writes the header received so far to a header file (".pkh") beside the output.
  virtual void WriteHeaderFile(const std::string& path) = 0;
  // Takes the next bytes of frame data; returns the number of frames converted so far.
  virtual int32_t AddFrames(const uint8_t* data, size_t size) = 0;
  // True when every frame to convert has been converted.
  virtual bool Done() const = 0;
  // Closes what the converter writes; called once when the job ends, whatever its outcome.
  virtual void Finish() = 0;
  // A periodic information record for the container, or null when there is none now. The
  // record goes to the container as it is and stays the converter's: it must live until the
  // converter goes.
  virtual void* TakeInfo() { return nullptr; }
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
