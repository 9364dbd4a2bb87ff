#pragma once
// Identities of the VOKA Eye controller's class and interfaces, and the dispatch ids of its
// members and events.

#include "platform/com/dispatch.h"
#include "platform/com/guid.h"

namespace voka_ctrl {

using platform::com::DISPID;
using platform::com::makeGuid;

inline constexpr platform::com::Guid LIBID_voka_ctrlLib = makeGuid("{3FB5AF3D-F340-4CFD-93E5-716EE28863A7}");
inline constexpr platform::com::CLSID CLSID_Vokaif = makeGuid("{5168D2BC-9C6D-439C-A7DE-FFFECFD2F330}");
inline constexpr platform::com::IID IID_IVokaif = makeGuid("{F7CEB141-C89A-490C-9584-08E807D4289C}");
inline constexpr platform::com::IID DIID__IVokaifEvents = makeGuid("{8633B99A-5D21-4884-8C7D-987C9279DECC}");
inline constexpr platform::com::Guid APPID_voka_ctrl = makeGuid("{985DC6AF-7B43-4AD6-920D-75E82623A7FC}");
inline constexpr const char* kVokaifProgId = "voka_ctrl.Vokaif.1";
inline constexpr const char* kVokaifIndependentProgId = "voka_ctrl.Vokaif";
inline constexpr const char* kVokaifDescription = "Vokaif Class";
inline constexpr const char* kProjectName = "voka_ctrl";
inline constexpr const char* kTypeLibraryVersion = "1.0";
inline constexpr const char* kTypeLibraryLocale = "409";

// Members of IVokaif.
enum : DISPID {
  DISPID_Connect = 1,
  DISPID_Disconnect = 2,
  DISPID_View = 3,
  DISPID_Arm = 4,
  DISPID_Rec = 5,
  DISPID_LPlay = 6,
  DISPID_Stop = 7,
  DISPID_Save = 8,
  DISPID_Get = 9,
  DISPID_Set = 10,
  DISPID_LiveStart = 11,
  DISPID_LiveStop = 12,
  DISPID_LogFilePath = 13,
  DISPID_IpAddress = 14,
  DISPID_IsConnected = 15,
};

// Events of _IVokaifEvents.
enum : DISPID {
  DISPID_Connected = 1,
  DISPID_Disconnected = 2,
  DISPID_ModeChanged = 3,
  DISPID_LiveRedraw = 4,
  DISPID_RecEnded = 5,
  DISPID_RecStarted = 6,
  DISPID_SaveStarted = 7,
  DISPID_Saving = 8,
  DISPID_SaveEnd = 9,
  DISPID_ParameterChanged = 10,
  DISPID_DrpError = 11,
  DISPID_CommandEnd = 12,
  DISPID_FrameChanged = 13,
};

}  // namespace voka_ctrl
