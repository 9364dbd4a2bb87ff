#pragma once
// The converter of one conversion while downloading, as the download channel drives it: the
// first blocks of the stream go into its header buffer; once the header is complete the channel
// prepares it, begins the output, hands it every selected raw frame record, asks for the
// preview picture every n-th converted frame, lets it write the information text when the last
// byte has arrived and ends the output before the converter is deleted.
//
// The download channel makes one through the factory installed with SetFcConverterFactory (the
// recorded-file converters of the model groups by default); tests install their own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "fcdl/FcConverterFactory.h"
#include "fcdl/PkvHedBuf.h"
#include "ulvolib/Utility/ulvoException.h"
#include "zeloax3/IMC/FcParams.h"

namespace zeloax3 {

class CFcDlConverter {
 public:
  virtual ~CFcDlConverter() = default;

  // Where the recording's header is gathered; its block list once complete.
  virtual fcdl::CPkvHedBuf& HeaderBuffer() = 0;
  // Colour converter, writer, frame information and pass-rate selection for the header.
  virtual void Prepare() = 0;
  // Output size, drawing surfaces, opens the writer.
  virtual void BeginOutput() = 0;
  // Bytes of the model's raw frame buffer; a frame record must fit into it.
  virtual std::size_t FrameBufferSize() const = 0;
  // Bytes of one frame record of the recording (the frame-size section's record size).
  virtual std::int64_t RecordSize() const = 0;
  // Whether the frame is converted; `blockStart` marks the first converted frame of a block.
  virtual bool IsFrameSelected(std::int32_t block, std::int32_t frame, bool& blockStart) = 0;
  // Develops and writes one frame record; the bytes the writer reports.
  virtual std::uint64_t ConvertFrame(std::int32_t block, std::int32_t frame, const std::uint8_t* record,
                                     bool firstFrame, bool mark) = 0;
  // The picture just written: a 40-byte bitmap header, then its 24-bit pixels (the header's
  // image size); valid until the next frame. Empty when there is none.
  virtual std::span<const std::uint8_t> PreviewPicture() = 0;
  // The information text beside the output (and rewritten into an AVI).
  virtual void WriteInfoText() = 0;
  // Closes the writer; nothing when it is not open.
  virtual void EndOutput() = 0;
  // Where the converter reports a failure that does not end the conversion (a frame's
  // superimposition that could not be drawn): the download channel's error path.
  virtual void SetErrorHandler(std::function<void(const ulvo::ulvoException&)> handler) = 0;
};

// Makes the converter of a choice (a model group, processor or graphics card) with the node's
// settings (the download itself goes on with the choice's downloadFcType). Null, or an
// ulvoException, when it cannot be made.
using FcConverterFactory =
    std::function<std::unique_ptr<CFcDlConverter>(const fcdl::FcConverterChoice& choice, const CFcParams& params)>;

// Installs the factory every download channel uses from now on; an empty one restores the
// recorded-file converters. Returns the one it replaces.
FcConverterFactory SetFcConverterFactory(FcConverterFactory factory);
// The converter of a choice through the installed factory.
std::unique_ptr<CFcDlConverter> MakeFcDlConverter(const fcdl::FcConverterChoice& choice, const CFcParams& params);

}  // namespace zeloax3
