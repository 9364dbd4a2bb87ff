// The server library JD_PKVD_FC.so: its one creatable class, the keys its registration writes
// and the four server entry points.
#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/src/ServerVersion.h"
#include "platform/com/server_module.h"
#include "platform/dynlib/dynlib.h"
#if JD_PKVD_FC_WITH_DIALOGS
#include "jd_pkvd_fc/dialogs/QtServerDialogs.h"
#endif

TORMAVEX_LIBRARY_VERSION(jd_pkvd_fc::kJdPkvdFcVersion)

namespace jd_pkvd_fc {
namespace {

using namespace platform::com;

// What a type-library registration writes: the library's entry and the two interfaces,
// described by the member table.
std::vector<RegistryEntry> TypeLibraryEntries() {
  const std::string libid = LIBID_JD_PKVD_FCLib.toString();
  auto interfaceEntry = [&](const IID& iid, const char* name) {
    return RegistryEntry{iid.toString(), KeyRemoval::ForceRemove, name, {},
                         {{"TypeLib", {}, libid, {{"Version", "1.0"}}, {}}}};
  };
  return {
      {"TypeLib", KeyRemoval::NoRemove, {}, {},
       {{libid, KeyRemoval::ForceRemove, {}, {},
         {{"1.0", {}, "JD_PKVD_FC 1.0 ﾀｲﾌﾟ ﾗｲﾌﾞﾗﾘ", {},
           {{"0\\linux64", {}, "%MODULE%", {}, {}}, {"FLAGS", {}, "0", {}, {}}}}}}}},
      {"Interface", KeyRemoval::NoRemove, {}, {},
       {interfaceEntry(IID_IJdPkvdFc, "IJdPkvdFc"),
        interfaceEntry(DIID__IJdPkvdFcEvents, "_IJdPkvdFcEvents")}},
  };
}

// The library's application object, made when the library is first used: the module with its
// one class and the type library's keys (and, in the build with dialogs, the server's dialogs).
class CJD_PKVD_FCApp {
 public:
  CJD_PKVD_FCApp() {
#if JD_PKVD_FC_WITH_DIALOGS
    InstallServerDialogs(&QtDialogs());
#endif
    m_module.addEntries(platform::registry::Root::ClassesRoot, TypeLibraryEntries());
    m_module.addClass<CJdPkvdFc>({CLSID_JdPkvdFc, kJdPkvdFcProgId, kJdPkvdFcVersionIndependentProgId,
                                  "JdPkvdFc Class", "Apartment", LIBID_JD_PKVD_FCLib, std::nullopt,
                                  true});
  }
  ServerModule& Module() { return m_module; }

 private:
  ServerModule m_module;
};

ServerModule& Module() {
  static CJD_PKVD_FCApp app;
  return app.Module();
}

}  // namespace
}  // namespace jd_pkvd_fc

TVX_COM_SERVER_EXPORTS(jd_pkvd_fc::Module())
