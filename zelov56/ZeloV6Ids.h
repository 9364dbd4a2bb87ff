#pragma once
// Identifiers of the V6 camera server's class and interfaces, and the dispatch ids of its
// methods, properties and events.

#include "platform/com/dispatch.h"
#include "platform/com/guid.h"

namespace zelov56 {

using platform::com::DISPID;
using platform::com::makeGuid;

inline constexpr platform::com::CLSID CLSID_ZeloV6Ctrl =
    makeGuid("{D9A13874-565B-47A4-989D-EC4C2D9BD185}");
inline constexpr platform::com::IID IID_IZeloV6Ctrl =
    makeGuid("{D7BC5450-6383-480F-8DD7-861A8B72B06C}");
inline constexpr platform::com::IID DIID__IZeloV6CtrlEvents =
    makeGuid("{C2FFFC13-187A-4AA9-8EDA-69917AEE4619}");
inline constexpr platform::com::Guid LIBID_ZeloV6Lib =
    makeGuid("{3E150232-293A-42FC-9CAE-6E5C63CE0543}");
inline constexpr platform::com::Guid APPID_ZeloV6 =
    makeGuid("{95FBC791-7989-43E8-AC2F-16CA05130A26}");
inline constexpr const char* kZeloV6ProgId = "ZeloV6.ZeloV6Ctrl.1";
inline constexpr const char* kZeloV6IndependentProgId = "ZeloV6.ZeloV6Ctrl";

// Methods and properties.
enum : DISPID {
  DISPID_Version = 1,
  DISPID_Connect = 2,
  DISPID_Disconnect = 3,
  DISPID_View = 4,
  DISPID_Arm = 5,
  DISPID_Rec = 6,
  DISPID_Play = 7,
  DISPID_LPlay = 8,
  DISPID_Stop = 9,
  DISPID_Save = 10,
  DISPID_Get = 11,
  DISPID_Set = 12,
  DISPID_Inquiry = 13,
  DISPID_InqAll = 14,
  DISPID_LiveStart = 15,
  DISPID_LiveStop = 16,
  DISPID_ConnectionType = 17,
  DISPID_LogFilePath = 18,
  DISPID_CamHeadNo = 19,
  DISPID_SaveMethod = 20,
  DISPID_SaveMaxSize = 21,
  DISPID_AddSaveBuffer = 22,
  DISPID_ClearAllSaveBuffer = 23,
  DISPID_FcSave = 24,
  DISPID_GetLiveSize = 73,
  DISPID_GetCurrentLive = 74,
  DISPID_AttMask = 75,
  DISPID_GetFrameRawData = 76,
  DISPID_GetFrameLuminance = 77,
  DISPID_GetFrameLuminance8 = 78,
  DISPID_GetFrameRGB48 = 79,
  DISPID_GetFrameRGB24 = 80,
  DISPID_GetFrameDIB = 81,
  DISPID_GetCurentFrameSize = 82,
  DISPID_GetMaxFrameSize = 83,
  DISPID_GetStraddlingFrameType = 85,
  DISPID_SetFrameSetting = 86,
  DISPID_PkvdLiveStart = 87,
  DISPID_PkvdLiveStop = 88,
  DISPID_Pause = 89,
};

// Events.
enum : DISPID {
  DISPID_EvConnected = 1,
  DISPID_EvDisconnected = 2,
  DISPID_EvInqAllEnd = 3,
  DISPID_EvCommandEnd = 4,
  DISPID_EvRecStarted = 5,
  DISPID_EvRecEnded = 6,
  DISPID_EvModeChanged = 7,
  DISPID_EvParameterChanged = 8,
  DISPID_EvFrameChanged = 9,
  DISPID_EvLiveRedraw = 10,
  DISPID_EvSaveStarted = 11,
  DISPID_EvSaving = 12,
  DISPID_EvSaveEnd = 13,
  DISPID_EvDrpError = 14,
  DISPID_EvDrpWarning = 15,
  DISPID_EvAttentionInqEnd = 16,
  DISPID_EvArmStarted = 17,
  DISPID_EvTransfered = 18,
  DISPID_EvFcStart = 19,
  DISPID_EvFcEnd = 20,
  DISPID_EvFcIng = 21,
  DISPID_EvFcPtrate = 22,
  DISPID_EvAuxTunnel = 23,
};

}  // namespace zelov56
