#include "pelmora/pkvddoc/doc/FileDocuments.h"

#include <filesystem>
#include <string>

#include "pelmora/conversion/ConversionTexts.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/imagedocs/AviDoc.h"
#include "pelmora/imagedocs/ImageDocuments.h"
#include "pelmora/pkvddoc/doc/PkvdChildFrame.h"
#include "pelmora/shell/StringTable.h"
#include "platform/com/activation.h"
#include "platform/dynlib/dynlib.h"

namespace pelmora {

namespace com = platform::com;

namespace {

// A server this machine has not registered (or whose registered library is gone) is registered
// from the library beside the program.
void EnsureServerRegistered(const char* progId, const char* libraryName) {
  com::CLSID clsid;
  std::string registered;
  std::error_code ec;
  if (com::succeeded(com::clsidFromProgId(progId, &clsid)) && com::succeeded(com::serverPathOf(clsid, &registered)) &&
      std::filesystem::is_regular_file(registered, ec))
    return;
  std::string folder = platform::dynlib::programFolder();
  if (folder.empty()) return;
  if (folder.back() != '/') folder += '/';
  const std::string library = folder + libraryName;
  if (std::filesystem::is_regular_file(library, ec)) com::registerServerLibrary(library);
}

}  // namespace

void RegisterFileDocuments(CDocManager& manager) {
  SetConversionTextSource([](int id) { return LoadString(id); });
  EnsureServerRegistered(kJdPkvdFcProgId, "JD_PKVD_FC.so");
  EnsureServerRegistered(kAviFilterProgId, "Reelscope.so");
  manager.SetDocumentKind(kTmplPkvd, PkvdDocKind());
  manager.SetDocumentKind(kTmplAvi, AviDocKind());
  RegisterImageDocuments(manager);
  manager.reduceSplitRecordings = [](std::vector<std::string>& paths) {
    std::vector<std::string> kept;
    CPkvdFcClient::ReduceToRecordings(paths, kept);
    paths = std::move(kept);
  };
}

}  // namespace pelmora
