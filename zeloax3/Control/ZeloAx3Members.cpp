// The dispatch table of _DZeloAx3: every member at its position. The members the control serves
// itself are bound to its operations; the camera parameters, the generic reads and sets, the
// conversion save and the conversion settings answer their failure values (a get gives the value
// a failed read gives, a set changes nothing) until their accessors are built.

#include <cstdint>
#include <string>

#include "zeloax3/Control/ZeloAx3Ctrl.h"

namespace zeloax3 {

namespace {

using C = CZeloAx3Ctrl;

enum class Kind { kShort, kLong, kBool, kText, kByte, kULong };
using enum Kind;

// A property that reads and writes one camera parameter or one conversion setting.
struct ParameterProperty {
  DISPID id;
  const char* name;
  Kind kind;
  std::int32_t parameterId;  // 0 for a conversion setting
  bool writable;
  const char* failure;  // the value a failed read gives, as text
};

constexpr ParameterProperty kCameraProperties[] = {
    {1, "Loop", kBool, 1022, true, "0"},
    {2, "FrameRate", kLong, 3010, false, "500"},
    {3, "Gain", kShort, 3011, true, "0"},
    {4, "Gamma", kShort, 3012, true, "0"},
    {5, "Enhance", kShort, 3007, true, "0"},
    {6, "WhiteBalance", kShort, 3026, true, "0"},
    {7, "DrpId", kText, 1014, true, ""},
    {8, "DrpVersion", kText, 1016, false, "?"},
    {9, "DrpType", kText, 1015, false, "?"},
    {12, "RecComment", kText, 2003, true, "no comment"},
    {13, "RecSceneNumber", kLong, 2017, true, "0"},
    {14, "RecFrameRate", kLong, 2008, true, "500"},
    {15, "RecGain", kShort, 2010, true, "0"},
    {16, "RecGamma", kShort, 2011, true, "0"},
    {17, "RecEnhance", kShort, 2005, true, "0"},
    {18, "RecWhiteBalance", kShort, 2022, true, "0"},
    {19, "RecShutterSpeed", kLong, 2019, true, "0"},
    {20, "CurrentFrame", kLong, 3004, true, "0"},
    {21, "RecordedTime", kText, 3020, false, "?? ??:??:????"},
    {22, "LastError", kLong, 1020, false, "0"},
    {24, "SceneNumber", kLong, 3022, false, "0"},
    {27, "DrpFirmwareSN", kText, 1013, false, ""},
    {28, "VideoSelect", kBool, 1037, true, "0"},
    {29, "MemorySegmentCount", kLong, 1025, true, "0"},
    {30, "ZuvaRudavRun", kBool, 1001, true, "0"},
    {31, "ZuvaRudavTrace", kBool, 1002, true, "0"},
    {32, "QuickARM", kBool, 1031, true, "0"},
    {33, "Zoom", kLong, 1040, true, "0"},
    {34, "Live", kBool, 1021, true, "0"},
    {35, "NotifyEnable", kBool, 1029, true, "0"},
    {36, "MemorySize", kLong, 1026, false, "0"},
    {37, "MemoryBackup", kBool, 1024, false, "0"},
    {38, "RecKnee", kShort, 2012, true, "0"},
    {39, "RecChroma", kShort, 2002, true, "100"},
    {40, "CurrentSegment", kLong, 3005, true, "0"},
    {41, "Chroma", kShort, 3002, true, "0"},
    {42, "Knee", kShort, 3013, true, "0"},
    {43, "ShutterSpeed", kLong, 3023, false, "0"},
    {44, "Mode", kLong, 1028, false, "0"},
    {45, "CharacterDispMode", kShort, 1005, true, "0"},
    {46, "FrameDispMode", kShort, 1017, true, "0"},
    {47, "RecTriggerSelect", kShort, 2020, true, "0"},
    {48, "TriggerSelect", kShort, 3024, false, "0"},
    {49, "RecFrameRateTable", kText, 2009, false, ""},
    {50, "RecLowerShutterIndex", kLong, 2013, false, "0"},
    {51, "RecMaxPretrigger", kLong, 2014, false, "0"},
    {52, "RecNumSegments", kLong, 2016, false, "0"},
    {53, "RecNumFrames", kLong, 2015, false, "0"},
    {54, "RecShutterOpenEnable", kBool, 2018, false, "0"},
    {55, "RecTriggerVal", kLong, 2021, true, "0"},
    {56, "FrameLength", kLong, 3008, false, "0"},
    {57, "NumFrames", kLong, 3014, false, "0"},
    {58, "NumSegments", kLong, 3015, false, "0"},
    {59, "PlayBegin", kLong, 3016, true, "0"},
    {60, "PlayEnd", kLong, 3017, true, "0"},
    {61, "RecordedBegin", kLong, 3018, false, "0"},
    {62, "RecordedEnd", kLong, 3019, false, "0"},
    {63, "SceneEmpty", kBool, 3021, false, "0"},
    {64, "BatStatus", kLong, 1003, false, "0"},
    {65, "DCWarningRange", kLong, 1010, true, "0"},
    {66, "GsensorLast", kText, 1018, false, ""},
    {67, "GsensorTotal", kText, 1019, false, ""},
    {68, "KHUBInfo", kText, 1027, false, ""},
    {69, "RPRmtConnecter", kBool, 1032, false, "0"},
    {70, "SyncStatus", kText, 1042, false, ""},
    {71, "TempWarningRange", kLong, 1035, true, "0"},
    {72, "WarningDisplay", kBool, 1039, true, "0"},
    {73, "Dtime", kText, 1008, true, ""},
    {74, "CameraStatus", kBool, 1004, false, "0"},
    {75, "DRPAuxPortSend", kText, 1011, true, ""},
    {76, "PlayBackRate", kLong, 1030, true, "30"},
    {77, "DispPixels", kLong, 3006, false, "0"},
    {78, "FramePixels", kLong, 3009, false, "0"},
    {79, "RecDispPixels", kLong, 2004, false, "0"},
    {80, "RecFrameLength", kLong, 2006, false, "0"},
    {81, "DbgShellSend", kText, 1009, true, ""},
    {82, "DrpBuildDate", kText, 1048, false, ""},
    {83, "ETime", kText, 1044, false, ""},
    {84, "PTRate", kLong, 1046, true, "0"},
    {85, "SensorTemperature", kShort, 1047, false, "0"},
    {86, "SyncStartTime", kText, 1041, false, ""},
    {87, "RecSyncStartTime", kText, 2023, false, ""},
    {88, "SyncStatusMask", kText, 1043, true, ""},
    {89, "TTime", kText, 1045, false, ""},
    {90, "Master", kText, 1023, true, ""},
    {91, "RecordedSyncStatus", kText, 3028, false, ""},
    {92, "CameraSN", kText, 3001, false, ""},
    {93, "TotalRunTime", kText, 1036, false, ""},
    {94, "ShutterList", kText, 1051, false, ""},
    {95, "DrpBordConfigIndex", kLong, 1058, true, "0"},
    {96, "DrpBordConfigInfo", kText, 1059, false, ""},
    {97, "FSZTableCount", kLong, 2026, false, "0"},
    {98, "IpAddress", kText, 1052, false, ""},
    {99, "LoopID", kLong, 1054, false, "0"},
    {100, "FCALPortName", kText, 1055, false, ""},
    {101, "MACAddress", kText, 1053, false, ""},
    {102, "RecFramePixels", kLong, 2007, true, "0"},
    {103, "RecFrameRateStr", kText, 2027, true, ""},
    {104, "RecFrameSizeStr", kText, 2028, true, ""},
    {105, "FrameSizeStr", kText, 3030, false, ""},
    {106, "FrameRateStr", kText, 3029, false, ""},
    {107, "RecCameraSN", kText, 2001, false, ""},
    {108, "SaveFileSize", kText, 1049, false, "0"},
    {109, "EventFrame", kBool, 1060, true, "0"},
    {110, "EventFrameList", kText, 3033, false, ""},
    {111, "FCALNodeName", kText, 1061, false, ""},
    {112, "CustomShutterInfo", kText, 1062, false, ""},
    {113, "LowLightLevel", kShort, 1063, true, "0"},
    {114, "TriggerSW", kLong, 1064, true, "0"},
    {115, "RecShutterValueNumerator", kLong, 2030, true, "0"},
    {116, "RecShutterValueNumMax", kLong, 2031, false, "0"},
    {117, "RecShutterValueDenominator", kLong, 2032, false, "0"},
    {118, "ShutterValueNumerator", kLong, 3034, false, "0"},
    {119, "ShutterValueNumMax", kLong, 3035, false, "0"},
    {120, "ShutterValueDenominator", kLong, 3036, false, "0"},
    {121, "Comment", kText, 3003, true, "no comment"},
    {140, "LiveSettings", kText, 1065, true, ""},
    {145, "LivePolingRate", kLong, 1069, true, "0"},
};

// The conversion settings: a failed read gives the setting's initial value.
constexpr ParameterProperty kConversionSettings[] = {
    {180, "FcPRate", kULong, 0, true, "0"},
    {181, "FcFileType", kShort, 0, true, "0"},
    {182, "FcType", kShort, 0, true, "4"},
    {183, "FcAviFcc", kULong, 0, true, "541215044"},
    {184, "FcAviQuality", kLong, 0, true, "7500"},
    {185, "FcAviKeyFrm", kLong, 0, true, "15"},
    {186, "FcAviBPS", kLong, 0, true, "0"},
    {187, "FcAviState", kLong, 0, true, "0"},
    {188, "FcAviSoftMjpg", kBool, 0, true, "0"},
    {189, "FcAviFpsScale", kLong, 0, true, "1"},
    {190, "FcAviFpsRate", kLong, 0, true, "30"},
    {191, "FcAviVer", kByte, 0, true, "2"},
    {192, "FcResizeType", kByte, 0, true, "0"},
    {193, "FcCutSw", kBool, 0, true, "0"},
    {194, "FcCutX", kLong, 0, true, "0"},
    {195, "FcCutY", kLong, 0, true, "0"},
    {196, "FcCutW", kLong, 0, true, "640"},
    {197, "FcCutH", kLong, 0, true, "480"},
    {198, "FcSiType", kByte, 0, true, "0"},
    {199, "FcSiFrmType", kByte, 0, true, "0"},
    {200, "FcSiFontSize", kByte, 0, true, "0"},
    {201, "FcSiComment", kBool, 0, true, "0"},
    {202, "FcSiCommentPos", kLong, 0, true, "4"},
    {203, "FcSiImgSw", kBool, 0, true, "0"},
    {204, "FcSiImgSize", kByte, 0, true, "0"},
    {205, "FcSiImgWS", kLong, 0, true, "78"},
    {206, "FcSiImgWM", kLong, 0, true, "118"},
    {207, "FcSiImgPos", kLong, 0, true, "4"},
    {208, "FcSiImgOff", kLong, 0, true, "4"},
    {209, "FcSiID", kBool, 0, true, "0"},
    {210, "FcSiScene", kBool, 0, true, "0"},
    {211, "FcSiTrg", kBool, 0, true, "0"},
    {212, "FcSiTrgTim", kBool, 0, true, "0"},
    {213, "FcSiFrame", kBool, 0, true, "0"},
    {214, "FcSiName", kBool, 0, true, "0"},
    {215, "FcSiCID", kBool, 0, true, "0"},
    {216, "FcSiRRate", kBool, 0, true, "0"},
    {217, "FcSiShut", kBool, 0, true, "0"},
    {218, "FcSiDevType", kBool, 0, true, "0"},
    {219, "FcSiEvMark", kBool, 0, true, "1"},
    {220, "FcSiT0Mark", kBool, 0, true, "1"},
    {221, "FcSiImgFname", kText, 0, true, ""},
    {222, "FcSiImgWL", kLong, 0, true, "176"},
    {223, "FcSiRelTimType", kByte, 0, true, "0"},
    {224, "FcAviCompState", kText, 0, true, ""},
    {225, "FcConvPps", kULong, 0, true, "0"},
    {226, "FcTxtOut", kBool, 0, true, "1"},
    {227, "FcRGBMatrix", kBool, 0, true, "1"},
};

VARTYPE TypeOf(Kind kind) {
  switch (kind) {
    case kShort: return VT_I2;
    case kLong: return VT_I4;
    case kBool: return VT_BOOL;
    case kText: return VT_BSTR;
    case kByte: return VT_UI1;
    case kULong: return VT_UI4;
  }
  return VT_EMPTY;
}

Variant FailureValue(const ParameterProperty& p) {
  const std::string text = p.failure;
  switch (p.kind) {
    case kShort: return Variant(static_cast<int16_t>(std::stol(text)));
    case kLong: return Variant(static_cast<int32_t>(std::stol(text)));
    case kBool: return Variant(text != "0");
    case kText: return Variant(text);
    case kByte: return Variant(static_cast<uint8_t>(std::stoul(text)));
    case kULong: return Variant(static_cast<uint32_t>(std::stoul(text)));
  }
  return Variant();
}

void AddParameterProperty(DispatchTable<C>& table, const ParameterProperty& p) {
  const Variant failure = FailureValue(p);
  table.custom(p.id, p.name, MemberKind::PropertyGet, {}, TypeOf(p.kind),
               [failure](C&, std::vector<Variant>&, Variant& result) {
                 result = failure;
                 return S_OK;
               });
  if (p.writable)
    table.custom(p.id, p.name, MemberKind::PropertyPut, {TypeOf(p.kind)}, VT_EMPTY,
                 [](C&, std::vector<Variant>&, Variant&) { return S_OK; });
}

// The generic reads (GetLong ... GetRange: short nNode, long FuncID, then the results by
// reference) fill their results with a failed read's value and answer true; the sets answer
// true and send nothing.
void AddGenericMembers(DispatchTable<C>& table) {
  struct Generic {
    const char* name;
    VARTYPE value;
    bool read;
  };
  const Generic generics[] = {
      {"GetLong", VT_I4, true},   {"SetLong", VT_I4, false},   {"GetShort", VT_I2, true},
      {"SetShort", VT_I2, false}, {"GetString", VT_BSTR, true}, {"SetString", VT_BSTR, false},
      {"GetBoolean", VT_BOOL, true}, {"SetBoolean", VT_BOOL, false},
  };
  for (const Generic& g : generics) {
    const VARTYPE value = g.read ? static_cast<VARTYPE>(VT_BYREF | g.value) : g.value;
    const VARTYPE type = g.value;
    const bool read = g.read;
    table.custom(MemberId(g.name), g.name, MemberKind::Method, {VT_I2, VT_I4, value}, VT_BOOL,
                 [read, type](C&, std::vector<Variant>& args, Variant& result) {
                   if (read) {
                     if (type == VT_I4) *args[2].ref<int32_t>() = 0;
                     if (type == VT_I2) *args[2].ref<int16_t>() = 0;
                     if (type == VT_BSTR) args[2].ref<std::string>()->clear();
                     if (type == VT_BOOL) *args[2].ref<bool>() = false;
                   }
                   result = Variant(true);
                   return S_OK;
                 });
  }
  table.custom(MemberId("GetRange"), "GetRange", MemberKind::Method,
               {VT_I2, VT_I4, VT_BYREF | VT_I4, VT_BYREF | VT_I4}, VT_BOOL,
               [](C&, std::vector<Variant>& args, Variant& result) {
                 *args[2].ref<int32_t>() = 0;
                 *args[3].ref<int32_t>() = 0;
                 result = Variant(true);
                 return S_OK;
               });
  table.custom(MemberId("SetRange"), "SetRange", MemberKind::Method, {VT_I2, VT_I4, VT_I4, VT_I4},
               VT_BOOL, [](C&, std::vector<Variant>&, Variant& result) {
                 result = Variant(true);
                 return S_OK;
               });
  // The conversion save answers the node manager's result: none yet.
  table.custom(MemberId("FcSave"), "FcSave", MemberKind::Method, {VT_I2, VT_BSTR, VT_BSTR}, VT_BOOL,
               [](C&, std::vector<Variant>&, Variant& result) {
                 result = Variant(false);
                 return S_OK;
               });
}

DispatchTable<C> MakeTable() {
  DispatchTable<C> t;
  for (const ParameterProperty& p : kCameraProperties) AddParameterProperty(t, p);
  t.property(DISPID_Select, "Select", &C::get_Select, &C::put_Select)
      .propGet(DISPID_ConnectionSize, "ConnectionSize", &C::get_ConnectionSize)
      .propGet(DISPID_DrpConnectionStatus, "DrpConnectionStatus", &C::get_DrpConnectionStatus)
      .propGet(DISPID_Version, "Version", &C::get_Version)
      .propGet(DISPID_ConnectionRegSize, "ConnectionRegSize", &C::get_ConnectionRegSize)
      .methodRet(DISPID_Disconnect, "Disconnect", &C::Disconnect)
      .methodRet(DISPID_Stop, "Stop", &C::Stop)
      .methodRet(DISPID_View, "View", &C::View)
      .methodRet(DISPID_Arm, "Arm", &C::Arm)
      .methodRet(DISPID_Rec, "Rec", &C::Rec)
      .methodRet(DISPID_Play, "Play", &C::Play)
      .methodRet(DISPID_Save, "Save", &C::Save)
      .methodRet(DISPID_AbortZuvaRudav, "AbortZuvaRudav", &C::AbortZuvaRudav)
      .methodRet(DISPID_LoadZuvaRudav, "LoadZuvaRudav", &C::LoadZuvaRudav)
      .methodRet(DISPID_StartZuvaRudav, "StartZuvaRudav", &C::StartZuvaRudav)
      .methodRet(DISPID_TimeTrigger, "TimeTrigger", &C::TimeTrigger)
      .method(DISPID_Connect, "Connect", &C::Connect)
      .methodRet(DISPID_DbgPacketSend, "DbgPacketSend", &C::DbgPacketSend)
      .methodRet(DISPID_DbgCommandSet, "DbgCommandSet", &C::DbgCommandSet)
      .methodRet(DISPID_SyncStart, "SyncStart", &C::SyncStart)
      .methodRet(DISPID_Inquiry, "Inquiry", &C::Inquiry)
      .methodRet(DISPID_KHubTrig, "KHubTrig", &C::KHubTrig)
      .methodRet(DISPID_InqAll, "InqAll", &C::InqAll)
      .property(DISPID_LiveBmpAutoDelete, "LiveBmpAutoDelete", &C::get_LiveBmpAutoDelete,
                &C::put_LiveBmpAutoDelete)
      .methodRet(DISPID_LPlay, "LPlay", &C::LPlay)
      .property(DISPID_IcmpMaxRetry, "IcmpMaxRetry", &C::get_IcmpMaxRetry, &C::put_IcmpMaxRetry)
      .property(DISPID_IcmpTimeoutValue, "IcmpTimeoutValue", &C::get_IcmpTimeoutValue,
                &C::put_IcmpTimeoutValue);
  AddGenericMembers(t);
  t.methodRet(DISPID_Stop2, "Stop2", &C::Stop2)
      .methodRet(DISPID_View2, "View2", &C::View2)
      .methodRet(DISPID_Arm2, "Arm2", &C::Arm2)
      .methodRet(DISPID_Rec2, "Rec2", &C::Rec2)
      .methodRet(DISPID_Play2, "Play2", &C::Play2)
      .methodRet(DISPID_Save2, "Save2", &C::Save2)
      .methodRet(DISPID_DbgPacketSend2, "DbgPacketSend2", &C::DbgPacketSend2)
      .methodRet(DISPID_DbgCommandSet2, "DbgCommandSet2", &C::DbgCommandSet2)
      .methodRet(DISPID_SyncStart2, "SyncStart2", &C::SyncStart2)
      .methodRet(DISPID_KHubTrig2, "KHubTrig2", &C::KHubTrig2)
      .methodRet(DISPID_InqAll2, "InqAll2", &C::InqAll2)
      .methodRet(DISPID_LPlay2, "LPlay2", &C::LPlay2)
      .methodRet(DISPID_TimeEnd, "TimeEnd", &C::TimeEnd)
      .methodRet(DISPID_TimeEnd2, "TimeEnd2", &C::TimeEnd2)
      .methodRet(DISPID_TimeTrigger2, "TimeTrigger2", &C::TimeTrigger2)
      .property(DISPID_LiveAutoStart, "LiveAutoStart", &C::get_LiveAutoStart, &C::put_LiveAutoStart)
      .property(DISPID_MultiLiveStart, "MultiLiveStart", &C::get_MultiLiveStart,
                &C::put_MultiLiveStart)
      .property(DISPID_MultiLiveInterval, "MultiLiveInterval", &C::get_MultiLiveInterval,
                &C::put_MultiLiveInterval)
      .property(DISPID_SaveMethod, "SaveMethod", &C::get_SaveMethod, &C::put_SaveMethod)
      .propGet(DISPID_SaveBufferMaxSize, "SaveBufferMaxSize", &C::get_SaveBufferMaxSize)
      .method(DISPID_AddSaveBuffer, "AddSaveBuffer", &C::AddSaveBuffer)
      .method(DISPID_ClearAllSaveBuffer, "ClearAllSaveBuffer", &C::ClearAllSaveBuffer)
      .property(DISPID_CameraConnectedSettingsMode, "CameraConnectedSettingsMode",
                &C::get_CameraConnectedSettingsMode, &C::put_CameraConnectedSettingsMode);
  for (const ParameterProperty& p : kConversionSettings) AddParameterProperty(t, p);
  t.method(platform::com::DISPID_ABOUTBOX, "AboutBox", &C::AboutBox);
  return t;
}

}  // namespace

const DispatchTable<CZeloAx3Ctrl>& CZeloAx3Ctrl::members() {
  static const DispatchTable<CZeloAx3Ctrl> table = MakeTable();
  return table;
}

}  // namespace zeloax3
