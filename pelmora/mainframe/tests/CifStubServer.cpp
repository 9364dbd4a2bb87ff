// A stand-in of the older-recorder import server for the "Open Data Cartridge" tests, registered
// under the server's class name. Its answers come from the environment:
//   TVX_CIF_STUB_SCENE    "1" a scene was chosen, "0" the user cancelled, "fail" an error
//   TVX_CIF_STUB_CONVERT  "1" the recorded file was written, "0" the conversion failed
//   TVX_CIF_STUB_LOG      a file that gets one line per call
// A successful conversion writes the cartridge's name into the recorded file.
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/com/dispatch.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/error_info.h"
#include "platform/com/object.h"
#include "platform/com/server_module.h"

namespace cif_stub {

using namespace platform::com;

namespace {

constexpr CLSID CLSID_CifStub = makeGuid("{5F1D2C40-3B7A-4E9C-9A61-2D8E4C7B1A09}");

std::string CifStubSetting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void CifStubLog(const std::string& line) {
  const std::string path = CifStubSetting("TVX_CIF_STUB_LOG");
  if (path.empty()) return;
  std::ofstream(path, std::ios::app) << line << "\n";
}

class CCifStub : public DispatchObject<CCifStub, IDispatch> {
 public:
  static const DispatchTable<CCifStub>& members() {
    static const auto table = DispatchTable<CCifStub>()
                                  .methodRet(1, "SceneSelectDlg", &CCifStub::SceneSelectDlg)
                                  .methodRet(3, "Cif2JdPkvdConv", &CCifStub::Cif2JdPkvdConv);
    return table;
  }
  HRESULT SceneSelectDlg(const std::string& file, const std::string& caption, const std::string& message,
                         int32_t* result) {
    CifStubLog("SceneSelectDlg " + file + " [" + caption + "][" + message + "]");
    const std::string scene = CifStubSetting("TVX_CIF_STUB_SCENE");
    if (scene == "fail") return reportError(E_FAIL, IID_IDispatch, "CifToJdPkvd", "cartridge unreadable");
    *result = scene == "1" ? 1 : 0;
    return S_OK;
  }
  HRESULT Cif2JdPkvdConv(const std::string& cartridge, const std::string& recorded, int32_t* result) {
    CifStubLog("Cif2JdPkvdConv " + cartridge + " " + recorded);
    *result = 0;
    if (CifStubSetting("TVX_CIF_STUB_CONVERT") != "1") return S_OK;
    std::ofstream(recorded) << cartridge;
    *result = 1;
    return S_OK;
  }
};

ServerModule& CifStubModule() {
  static ServerModule m = [] {
    ServerModule m;
    m.addClass<CCifStub>({CLSID_CifStub, "CifToJdPkvd.CifToJdPkvd.1", "CifToJdPkvd.CifToJdPkvd",
                          "Import server stand-in", "", std::nullopt, std::nullopt, true});
    return m;
  }();
  return m;
}

}  // namespace
}  // namespace cif_stub

TVX_COM_SERVER_EXPORTS(cif_stub::CifStubModule())
