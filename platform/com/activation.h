#pragma once
// Finding and creating registered classes: a ProgID leads to a CLSID, the CLSID's
// InprocServer32 key to the absolute path of the server library, which is loaded (by that path
// only) and asked for the class object through its DllGetClassObject export.
//
// Server libraries stay loaded until freeUnusedLibraries() finds that they allow unloading.

#include <string>
#include <string_view>

#include "platform/com/class_factory.h"
#include "platform/com/com_ptr.h"

namespace platform::com {

// CLSID of a ProgID (HKCR\<progId>\CLSID), or of a "{...}" text. CO_E_CLASSSTRING when the
// ProgID is not registered or its CLSID text is malformed.
HRESULT clsidFromProgId(std::string_view progIdOrClsid, CLSID* out);
// ProgID registered for a class (HKCR\CLSID\{clsid}\ProgID); REGDB_E_CLASSNOTREG when none.
HRESULT progIdFromClsid(const CLSID& clsid, std::string* out);
// The registered server library of a class (InprocServer32); REGDB_E_CLASSNOTREG when the class
// or its InprocServer32 key is missing or empty.
HRESULT serverPathOf(const CLSID& clsid, std::string* out);

// The class object of `clsid`. REGDB_E_CLASSNOTREG when not registered; CO_E_DLLNOTFOUND when the
// registered path is not absolute or the library cannot be loaded; CO_E_ERRORINDLL when it lacks
// DllGetClassObject; otherwise what DllGetClassObject returns. A failure to load also leaves a
// description in the thread's error record (getErrorInfo) naming the library and the reason.
HRESULT getClassObject(const CLSID& clsid, const IID& iid, void** out);

// A new object of `clsid`, asked for `iid` (CoCreateInstance). Failures as getClassObject, then
// those of the class object's CreateInstance (CLASS_E_NOAGGREGATION for any outer object).
HRESULT createInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** out);

// The same by ProgID or CLSID text, typed: createInstance("JD_PKVD_FC.JD_PKVD_FC", obj).
template <class T>
HRESULT createInstance(std::string_view progIdOrClsid, ComPtr<T>& out) {
  out.reset();
  CLSID clsid;
  if (const HRESULT hr = clsidFromProgId(progIdOrClsid, &clsid); failed(hr)) return hr;
  return createInstance(clsid, nullptr, T::iid, out.put());
}

// Loads the server library at `absolutePath` and runs its DllRegisterServer or
// DllUnregisterServer. CO_E_DLLNOTFOUND or CO_E_ERRORINDLL (with the reason in the thread's error
// record) when it cannot be loaded or lacks the export.
HRESULT registerServerLibrary(const std::string& absolutePath);
HRESULT unregisterServerLibrary(const std::string& absolutePath);

// Registers the server library `libraryName` (a plain file name) from `folder` when the class
// (`progIdOrClsid`) is not registered on this machine or its registered library is gone; a
// program calls it with its own folder (the one-argument form) for the servers it ships beside
// itself. S_FALSE when the registration stands (nothing is done), CO_E_DLLNOTFOUND when the
// folder is not absolute or holds no such library, otherwise what registerServerLibrary returns.
HRESULT ensureServerRegistered(std::string_view progIdOrClsid, const std::string& folder,
                               std::string_view libraryName);
HRESULT ensureServerRegistered(std::string_view progIdOrClsid, std::string_view libraryName);

// Unloads every server library loaded here whose DllCanUnloadNow answers S_OK.
void freeUnusedLibraries();
// Number of server libraries loaded through this module.
size_t loadedServerCount();

}  // namespace platform::com
