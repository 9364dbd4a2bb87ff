#pragma once
// The output writer of a download with conversion: the writer family of fcdl (AVI, motion
// JPEG, grey AVI, TIFF, BMP and JPEG sequences) chosen by the output type, without an
// information-text builder of its own. The converter hands it the finished information text
// (WriteText), which goes beside the output with CR LF line ends, and for AVI outputs the text
// of the "txts" stream before Open (SetTextStream) and again at the end (ReplaceText).
//
// The output name comes from the client: a name holding '/' or ".." is refused, so the output
// stays inside the output folder.

#include <cstdint>
#include <memory>
#include <string>

#include "fcdl/FcDst.h"
#include "fcdl/FcDstBuf.h"
#include "zelov56/Util/FcParams.h"

namespace zelov56 {

// The writer settings of a node's conversion settings (folder savePath, name saveName).
fcdl::FcDstParams FcDstParamsOfFc(const CFcParams& params);

// Raises ulvoException (EINVAL) for an output name holding '/' or "..", or an empty one.
void CheckOutputName(const std::string& name);

class CFcDstFile {
 public:
  // The writer of params.FcFileType; the JPEG writer's coder is sized width x height.
  CFcDstFile(const CFcParams& params, int32_t width, int32_t height);
  ~CFcDstFile();
  CFcDstFile(const CFcDstFile&) = delete;
  CFcDstFile& operator=(const CFcDstFile&) = delete;

  // As fcdl::CFcDst: the AVI writers create the file (-1 when they cannot), the sequence
  // writers continue after the highest number of the name in the folder.
  int Open(int32_t width, int32_t height, int32_t frames) { return dst_->Open(width, height, frames); }
  bool Close() { return dst_->Close(); }
  int64_t WriteFrame(int32_t block, int32_t frame, const fcdl::FrameHeader& header, const void* bits) {
    return dst_->WriteFrame(block, frame, header, bits);
  }

  // Keeps the text and writes the information file anew at InfoPath, each "\n" as "\r\n".
  // Raises the writer error "Text write failed !" when the file cannot be written.
  void WriteText(const std::string& text);
  // AVI outputs: the text of the "txts" stream, set before Open. Nothing for the others.
  void SetTextStream(const std::string& text);
  // AVI outputs: replaces the stream's text with one of the same length; false (the file
  // keeps its first text) for another length or when the rewrite fails. True for the others.
  bool ReplaceText(const std::string& text);

  std::string InfoPath() const { return dst_->InfoPath(); }
  const std::string& Extension() const { return dst_->GetExtension(); }
  const std::string& Text() const { return text_; }
  bool IsAvi() const;
  fcdl::CFcDst& Shared() { return *dst_; }

 private:
  std::unique_ptr<fcdl::CFcDst> dst_;
  std::string text_;
};

// The preview buffer of a conversion (width x height x 3 + 40 bytes); a size that cannot be had
// raises "Memory Allocate Error." from this file.
std::unique_ptr<fcdl::CFcDstBuf> MakePreviewBuffer(int32_t width, int32_t height);

}  // namespace zelov56
