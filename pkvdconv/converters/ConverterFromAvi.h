#pragma once
// The AVI source: every access goes through one object of the AVI filter server
// ("Reelscope.AVIFilter"), which opens the file, tells its range and frame size and copies any
// frame out as a packed bitmap. The information text comes from the file's "txts" chunk, or
// from the side file beside it when the file has none. Frames are asked for by their index
// from the file's first frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pkvdconv/converters/AviFilterDriver.h"
#include "pkvdconv/converters/ConverterFromBase.h"

namespace pkvdconv {

inline constexpr const char* kAviFilterProgId = "Reelscope.AVIFilter";

class ConverterFromAvi : public ConverterFromBase {
 public:
  // Creates the server object.
  ConverterFromAvi();
  // Releases the server object (its file closed).
  ~ConverterFromAvi() override;

  // False (error 202 with the server's message) when the server object cannot be made or
  // cannot open the file, or the frame size it tells cannot be held.
  bool Open(const std::string& path) override;
  // Closes the file and releases the server object; true.
  bool Close() override;
  // The frame into the buffer; false when the server copies nothing.
  bool ReadFrame(int32_t& frame, uint8_t* buffer, uint32_t& size) override;
  // The "txts" text of the file, else the side file's.
  std::string ReadInfoText() const override;

  // The file's own information text; empty without one.
  std::string ReadStreamText() const;

 private:
  std::unique_ptr<CAVIFilterDriver> driver_;
  std::vector<uint8_t> frameBuffer_;
  int32_t streamFirst_ = 0;
};

}  // namespace pkvdconv
