// Opens arbitrary bytes as an AVI file through the AVI filter server's object, created by ProgID
// from the server library as its clients create it, once with each of its own readers (Video for
// Windows, which falls back to the frame grabber, and AVI2), and reads what its clients read:
// range, image size, frame rate, bitmap size, the bitmaps and images of the first and last
// frames, the stream's option data, a drawing and a second scene. Failures are answers; no
// member may crash, leak or throw.

#include <limits.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzTemp.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/com/error_info.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/vfw/vfw.h"
#include "reelscope/IAVIFilter.h"

using namespace platform::com;
using namespace reelscope;

namespace {

// Largest option data read back: the server answers its real length, this only keeps the
// harness from allocating what the file claims before asking.
constexpr int32_t kMaxOptionData = 1 << 20;

void ReadFrames(IAVIFilter* f, platform::gdi::DC& dc) {
  int32_t begin = 0, end = 0, width = 0, height = 0, rate = 0, count = 0, size = 0;
  f->GetRange(0, &begin, &end);
  f->GetImageSize(&width, &height);
  f->GetFrameRate(&rate);
  f->GetFrameCount(&count);
  if (f->GetBitmapSize(begin, &size) == S_OK && size > 0) {
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    for (const int32_t frame : {begin, end - 1, -1}) {
      int32_t got = size;
      f->GetBitmap(frame, buffer.data(), &got);
      got = size;
      f->GetImage(frame, buffer.data(), &got);
    }
  }
  int32_t length = 0;
  if (f->GetStreamOptionData(static_cast<int32_t>(platform::vfw::kFccTxts), nullptr, &length) == S_OK &&
      length > 0 && length <= kMaxOptionData) {
    std::vector<uint8_t> text(static_cast<size_t>(length));
    f->GetStreamOptionData(static_cast<int32_t>(platform::vfw::kFccTxts), text.data(), &length);
  }
  f->SetHandle(reinterpret_cast<intptr_t>(&dc));
  f->Jump(end - 1);
  f->SetDrawRect(0, 0, 16, 16);
  f->Draw();
  f->put_SceneIndex(1);
  f->GetBitmapSize(-1, &size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("TORMAVEX_REGISTRY_DIR", (fuzz::TempFolder() + "/registry").c_str(), 1);
  char resolved[PATH_MAX];
  if (::realpath(TVX_REELSCOPE, resolved) == nullptr || registerServerLibrary(resolved) != S_OK) ::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  platform::gdi::Bitmap target(platform::gdi::Dib(16, 16, 24));
  platform::gdi::DC dc;
  dc.SelectObject(&target);
  for (const int32_t reader : {kReaderVfw, kReaderAvi2}) {
    ComPtr<IAVIFilter> f;
    if (createInstance(kVersionIndependentProgId, f) != S_OK) ::abort();
    f->put_UsingDx(reader);
    f->put_SoftMJPEG(reader == kReaderAvi2 ? 1 : static_cast<int32_t>(size & 1));
    if (f->Open(path) == S_OK) ReadFrames(f.get(), dc);
    f->Close();
    getErrorInfo();  // the record a failure left
  }
  return 0;
}
