#pragma once
// Identities of the discovery server's class and interfaces, and the dispatch ids of its
// members and events.

#include "platform/com/dispatch.h"
#include "platform/com/guid.h"

namespace findkelv {

using platform::com::DISPID;
using platform::com::makeGuid;

inline constexpr platform::com::Guid LIBID_FINDKELVLib = makeGuid("{B08B9C73-37C6-11D6-932D-00E0293B4BDA}");
inline constexpr platform::com::CLSID CLSID_CFindKelvCtrl = makeGuid("{B08B9C81-37C6-11D6-932D-00E0293B4BDA}");
inline constexpr platform::com::IID IID_ICFindKelvCtrl = makeGuid("{B08B9C80-37C6-11D6-932D-00E0293B4BDA}");
inline constexpr platform::com::IID DIID__ICFindKelvCtrlEvents = makeGuid("{B08B9C82-37C6-11D6-932D-00E0293B4BDA}");
inline constexpr const char* kFindKelvProgId = "FindKelv.CFindKelvCtrl.1";
inline constexpr const char* kFindKelvIndependentProgId = "FindKelv.CFindKelvCtrl";
inline constexpr const char* kFindKelvDescription = "CFindKelvCtrl Class";
inline constexpr const char* kProjectName = "FindKelv";
inline constexpr const char* kTypeLibraryVersion = "1.0";
inline constexpr const char* kTypeLibraryLocale = "0";

// Members of ICFindKelvCtrl.
enum : DISPID {
  DISPID_TimeOutValue = 1,
  DISPID_MaxRetry = 2,
  DISPID_ConnectionType = 3,
  DISPID_StartFind = 4,
  DISPID_AbortFind = 5,
  DISPID_StartFindEx = 6,
};

// Events of _ICFindKelvCtrlEvents.
enum : DISPID {
  DISPID_EndedFind = 1,
  DISPID_FoundDevice = 2,
};

// Connection types.
inline constexpr int32_t kConnectionNetwork = 0;
inline constexpr int32_t kConnectionScsi = 1;
inline constexpr int32_t kConnectionIScsi = 2;

}  // namespace findkelv
