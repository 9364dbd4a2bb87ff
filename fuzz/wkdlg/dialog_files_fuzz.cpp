// Feeds arbitrary bytes as a file the WK new-function dialog loads through its own loaders
// (CWkNewFuncDlg::LoadRecTrigFile, LoadSegmentFile, LoadRecWindowingFile and LoadLutFile of
// either side, each reading the file whole through the dialog's file read), the dialog open on a
// fake WK camera with every message box answered. The first byte picks the loader.
//
// Checked: a refused file leaves the dialog's values as they were and tells why in a box; a
// taken one sends nothing to the camera, and a LUT loaded holds at most 32 chunks of 128 entries.

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "pelmora/wkdlg/WkFiles.h"
#include "pelmora/wkdlg/WkNewFuncDlg.h"
#include "pelmora/wkdlg/tests/FakeWkCamera.h"
#include "platform/window/MessageBox.h"

namespace {

using pelmora::CWkNewFuncDlg;

void DialogFilesCheck(bool condition) {
  if (!condition) std::abort();
}

struct DialogFilesRig {
  DialogFilesRig() : dialog(&camera) { dialog.EnsureInitialised(); }
  pelmora::wktest::FakeWkCamera camera;
  platform::window::MessageBoxScript boxes;
  CWkNewFuncDlg dialog;
};

// Every value a loader may change, as text.
std::string Values(const CWkNewFuncDlg& d) {
  std::string text = d.recTrigPri.Format() + "|" + d.recTrigSec.Format() + "|" + d.segmentSizes.Format() + "|" +
                     pelmora::WkWindowingParamOf(d.recWindowing).Format() + "|";
  for (const auto* lut : {&d.recLut, &d.playLut}) {
    text += std::to_string(lut->size()) + ":";
    for (const pelmora::CLutDataTable& chunk : *lut) text += chunk.Format() + ";";
    text += "|";
  }
  return text;
}

}  // namespace

DialogFilesRig* rig = nullptr;

// The font configuration library keeps what it looks up for a text it has not drawn before in
// caches of its own, which the leak check cannot follow.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The dialog is a widget; it and the application live until the process ends. Each loader
  // runs once here, taking and refusing a file, so that what the fonts' first use keeps is
  // allocated outside the inputs.
  new QApplication(*argc, *argv);
  rig = new DialogFilesRig;
  for (uint8_t pick = 0; pick < 5; ++pick)
    for (const char* text : {"2\r\n1\r\n2\r\n", "x"}) {
      std::string input(1, static_cast<char>(pick));
      input += text;
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CWkNewFuncDlg& d = rig->dialog;
  const std::string path = fuzz::TempFile("wk-dialog-file.txt", data + 1, size - 1);
  rig->boxes.clear();
  rig->camera.sent.clear();
  const std::string before = Values(d);
  bool taken = false;
  switch (data[0] % 5) {
    case 0: taken = d.LoadRecTrigFile(path); break;
    case 1: taken = d.LoadSegmentFile(path); break;
    case 2: taken = d.LoadRecWindowingFile(path); break;
    case 3: taken = d.LoadLutFile(path, false); break;
    default: taken = d.LoadLutFile(path, true); break;
  }
  DialogFilesCheck(rig->camera.sent.empty());
  if (!taken) {
    DialogFilesCheck(Values(d) == before);
    DialogFilesCheck(rig->boxes.calls().size() == 1);
    return 0;
  }
  DialogFilesCheck(rig->boxes.calls().empty());
  if (data[0] % 5 >= 3) {
    // (Before its first load a side holds the empty chunks the dialog starts with.)
    const auto& lut = data[0] % 5 == 3 ? d.recLut : d.playLut;
    DialogFilesCheck(lut.size() <= static_cast<size_t>(pelmora::wkfiles::kLutChunks));
    for (const pelmora::CLutDataTable& chunk : lut)
      DialogFilesCheck(chunk.values.size() == static_cast<size_t>(pelmora::wkfiles::kLutChunkEntries));
  }
  return 0;
}
