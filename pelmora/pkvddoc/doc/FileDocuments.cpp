#include "pelmora/pkvddoc/doc/FileDocuments.h"

#include <string>

#include "pelmora/conversion/ConversionTexts.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/imagedocs/AviDoc.h"
#include "pelmora/imagedocs/ImageDocuments.h"
#include "pelmora/pkvddoc/doc/PkvdChildFrame.h"
#include "pelmora/shell/StringTable.h"
#include "platform/com/activation.h"

namespace pelmora {

namespace com = platform::com;

void RegisterFileDocuments(CDocManager& manager) {
  SetConversionTextSource([](int id) { return LoadString(id); });
  // A server this machine has not registered (or whose registered library is gone) is registered
  // from the library beside the program.
  com::ensureServerRegistered(kJdPkvdFcProgId, "JD_PKVD_FC.so");
  com::ensureServerRegistered(kAviFilterProgId, "Reelscope.so");
  manager.SetDocumentKind(kTmplPkvd, PkvdDocKind());
  manager.SetDocumentKind(kTmplAvi, AviDocKind());
  RegisterImageDocuments(manager);
  manager.reduceSplitRecordings = [](std::vector<std::string>& paths) {
    std::vector<std::string> kept;
    ReduceToFirstRecordingFiles(paths, kept);
    paths = std::move(kept);
  };
}

}  // namespace pelmora
