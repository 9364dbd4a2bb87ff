// Feeds arbitrary bytes as the two information sources of an AVI file opened by the main
// program's AVI document: the file's "txts" stream text (an AVI of one frame written with it)
// and the information file beside it (run_avi.txt). The document opens the file through the AVI
// filter server's object (created by ProgID as the document creates it) and reads the text
// stream and the information file (CAviDoc::ReadFileInformation), merges them and takes the
// recording's values back (CAviDoc::ParseFileInformation), as File > Open does.
//
// Input: the information file up to the first zero byte, the stream text after it.
//
// Checked: the document opens the file; every information line it keeps is a whole line without
// a line end.

#include <limits.h>
#include <stdlib.h>

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzTemp.h"
#include "pelmora/imagedocs/AviDoc.h"
#include "pelmora/imagedocs/AviInformation.h"
#include "platform/com/activation.h"
#include "platform/vfw/vfw.h"
#include "platform/window/MessageBox.h"

namespace {

namespace vfw = platform::vfw;

void AviDocInfoCheck(bool condition) {
  if (!condition) std::abort();
}

// An AVI of one 8 x 2 frame whose video stream carries `text` as its "txts" data.
bool WriteAviWithText(const std::string& path, const std::string& text) {
  vfw::PAVIFILE file = nullptr;
  if (vfw::AVIFileOpen(&file, path, vfw::OF_CREATE | vfw::OF_WRITE) != vfw::AVIERR_OK) return false;
  vfw::AVISTREAMINFO info;
  info.fccType = vfw::streamtypeVIDEO;
  info.dwScale = 1;
  info.dwRate = 30;
  info.rcFrame = {0, 0, 8, 2};
  vfw::PAVISTREAM stream = nullptr;
  bool ok = vfw::AVIFileCreateStream(file, &stream, &info) == vfw::AVIERR_OK;
  if (ok) {
    const vfw::Format format = vfw::MakeDibFormat(8, 2, 24);
    const std::vector<uint8_t> bits(8 * 3 * 2, 0x40);
    ok = vfw::AVIStreamSetFormat(stream, 0, format.data(), static_cast<int32_t>(format.size())) == vfw::AVIERR_OK &&
         (text.empty() || vfw::AVIStreamWriteData(stream, vfw::kFccTxts, text.data(), static_cast<int32_t>(text.size())) ==
                              vfw::AVIERR_OK) &&
         vfw::AVIStreamWrite(stream, 0, 1, bits.data(), static_cast<int32_t>(bits.size()), vfw::AVIIF_KEYFRAME, nullptr,
                             nullptr) == vfw::AVIERR_OK;
    vfw::AVIStreamRelease(stream);
  }
  vfw::AVIFileRelease(file);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  new QApplication(*argc, *argv);  // documents are Qt objects; it lives until the process ends
  ::setenv("TORMAVEX_REGISTRY_DIR", (fuzz::TempFolder() + "/registry").c_str(), 1);
  char resolved[PATH_MAX];
  if (::realpath(TVX_REELSCOPE, resolved) == nullptr || platform::com::registerServerLibrary(resolved) != 0)
    std::abort();
  static platform::window::MessageBoxScript boxes;  // a failure's box is answered
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  const std::string side = input.substr(0, zero);
  // (A text stream ends at its first zero byte, as the document reads it.)
  const std::string stream = zero == std::string::npos ? std::string() : input.substr(zero + 1);
  const std::string path = fuzz::TempFolder() + "/run.avi";
  (void)fuzz::TempFile("run_avi.txt", reinterpret_cast<const uint8_t*>(side.data()), side.size());
  AviDocInfoCheck(WriteAviWithText(path, stream));

  pelmora::CAviDoc doc;
  AviDocInfoCheck(doc.OnOpenDocument(path));
  for (const std::string& line : doc.infoLines) AviDocInfoCheck(!line.empty() && line.find('\n') == std::string::npos);
  std::string extra;
  doc.GetExtraInformation(extra);
  (void)doc.GetBlockInfoText();
  return 0;
}
