// The dispatch table of _DZeloAx3: every member at its position. The members the control serves
// itself are bound to its operations. The camera parameters form one family driven by a table
// (id, value type, value of a failed read); the generic reads and sets address a parameter by
// id and node; FcSave starts a node's conversion save; the conversion settings read and write
// the selected node's CFcParams under the node's lock. No error of these members escapes the
// call: it is logged through ReportException.

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <type_traits>
#include <variant>

#include "zeloax3/Control/SplitPath.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Threads/ZeloV3.h"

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

constexpr const char* kSource = "zeloax3/Control/ZeloAx3Members";
constexpr std::int32_t kIdSaveFileSize = 1049;
constexpr std::int32_t kIdZuvaRudavRun = 1001;
constexpr std::int32_t kIdFcSave = 7000;
constexpr DISPID kDispMaster = 90;
constexpr DISPID kDispPTRate = 84;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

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

// ---- the camera parameters ----

// The value a read starts from: the row's kind holding its failure value. SaveFileSize reads a
// 64-bit value, ZuvaRudavRun a short one.
ZeloFuncParam ReadValue(const ParameterProperty& p) {
  const std::string text = p.failure;
  if (p.parameterId == kIdSaveFileSize)
    return ZeloFuncParamQ(p.parameterId, std::int64_t{0}, kStatusNew, -1);
  if (p.parameterId == kIdZuvaRudavRun) return ZeloFuncParamW(p.parameterId, 0, kStatusNew, -1);
  switch (p.kind) {
    case kShort: return ZeloFuncParamW(p.parameterId, std::stoi(text), kStatusNew, -1);
    case kBool: return ZeloFuncParamB(p.parameterId, text != "0", kStatusNew, -1);
    case kText: return ZeloFuncParamS(p.parameterId, text, kStatusNew, -1);
    default: return ZeloFuncParamL(p.parameterId, std::stoi(text), kStatusNew, -1);
  }
}

// The property's value out of a parameter value of the row's reading kind (ZeloParamError
// when the catalogue holds the id with another type).
Variant PropertyValue(const ParameterProperty& p, const ZeloFuncParam& v) {
  if (p.parameterId == kIdSaveFileSize) return Variant(std::to_string(v.GetQuad()));
  if (p.parameterId == kIdZuvaRudavRun) return Variant(v.GetShort() != 0);
  switch (p.kind) {
    case kShort: return Variant(v.GetShort());
    case kBool: return Variant(v.GetBool() != 0);
    case kText: return Variant(v.GetString());
    default: return Variant(v.GetLong());
  }
}

std::string TraceValue(const Variant& v) {
  switch (v.vt()) {
    case VT_BSTR: return v.bstr();
    case VT_BOOL: return std::to_string(v.boolVal() ? 1 : 0);
    case VT_I2: return std::to_string(v.i2());
    case VT_UI1: return std::to_string(v.ui1());
    case VT_UI4: return std::to_string(v.ui4());
    default: return std::to_string(v.i4());
  }
}

Variant GetCameraProperty(C& c, const ParameterProperty& p) {
  if (p.id == kDispMaster) c.Trace("Z3C:GetMaster()\n");
  const ZeloFuncParam initial = ReadValue(p);
  ZeloFuncParam v = initial;
  c.GetNodeParameter(v);  // a refusal is logged there; v keeps the failure value
  Variant result;
  try {
    result = PropertyValue(p, v);
  } catch (const ulvoException& e) {  // the catalogue holds the id with another type
    c.ReportException(e, 0);
    result = PropertyValue(p, initial);
  }
  if (p.parameterId == kIdSaveFileSize)
    c.Trace("Z3C:GetSaveFileSize " + result.bstr() + "\n");
  else
    c.Trace(Format("Z3C:Get%s(%s)\n", p.name, TraceValue(result).c_str()));
  return result;
}

// The request a set sends. ZuvaRudavRun goes to the camera as a short: false 0, true 1.
ZeloFuncParam SetValue(const ParameterProperty& p, const Variant& value) {
  if (p.parameterId == kIdZuvaRudavRun)
    return ZeloFuncParamW(p.parameterId, value.boolVal() ? 1 : 0, kStatusNew, -1);
  switch (p.kind) {
    case kShort: return ZeloFuncParamW(p.parameterId, value.i2(), kStatusNew, -1);
    case kBool: return ZeloFuncParamB(p.parameterId, value.boolVal() ? 1 : 0, kStatusNew, -1);
    case kText: return ZeloFuncParamS(p.parameterId, value.bstr(), kStatusNew, -1);
    default: return ZeloFuncParamL(p.parameterId, value.i4(), kStatusNew, -1);
  }
}

void SetCameraProperty(C& c, const ParameterProperty& p, const Variant& value) {
  if (p.id == kDispPTRate) c.Trace("Z3C:SetPTRate()\n");
  c.Trace(Format("Z3C:Set%s(%s)\n", p.name, TraceValue(value).c_str()));
  c.SetNodeParameter(SetValue(p, value));  // refusals are logged there and not reported
}

void AddParameterProperty(DispatchTable<C>& table, const ParameterProperty& p) {
  table.custom(p.id, p.name, MemberKind::PropertyGet, {}, TypeOf(p.kind),
               [&p](C& c, std::vector<Variant>&, Variant& result) {
                 result = GetCameraProperty(c, p);
                 return S_OK;
               });
  if (p.writable)
    table.custom(p.id, p.name, MemberKind::PropertyPut, {TypeOf(p.kind)}, VT_EMPTY,
                 [&p](C& c, std::vector<Variant>& args, Variant&) {
                   SetCameraProperty(c, p, args[0]);
                   return S_OK;
                 });
}

// ---- the generic reads and sets ----

// A read of any parameter by node and id. A refused read stores the kind's empty value and
// answers true; a parameter held with another type is logged and answers false.
bool GenericGet(C& c, std::int16_t node, std::int32_t id, VARTYPE type, std::vector<Variant>& args) {
  const bool connected = c.NodeManager() != nullptr;
  c.SelectNode(node);
  ZeloFuncParam v;
  switch (type) {
    case VT_I2: v = ZeloFuncParamW(id, 0, kStatusNew, -1); break;
    case VT_BSTR:
      v = id == kIdSaveFileSize ? ZeloFuncParam(ZeloFuncParamQ(id, std::int64_t{0}, kStatusNew, -1))
                                : ZeloFuncParam(ZeloFuncParamS(id, std::string(), kStatusNew, -1));
      break;
    case VT_BOOL: v = ZeloFuncParamB(id, 0, kStatusNew, -1); break;
    case VT_EMPTY: v = ZeloFuncParamRange(id, 0, 0, kStatusNew, -1); break;  // GetRange
    default: v = ZeloFuncParamL(id, 0, kStatusNew, -1); break;
  }
  const ZeloFuncParam initial = v;
  if (connected) c.GetNodeParameter(v);
  bool ok = true;
  std::string trace;
  auto store = [&](const ZeloFuncParam& from) {
    switch (type) {
      case VT_I2:
        *args[2].ref<int16_t>() = from.GetShort();
        trace = Format("Z3C:G_SHT(node=%ld, id=%ld, RVAL=%ld)\n", long{node}, long{id},
                       long{from.GetShort()});
        break;
      case VT_BSTR: {
        const std::string text =
            id == kIdSaveFileSize ? std::to_string(from.GetQuad()) : from.GetString();
        *args[2].ref<std::string>() = text;
        trace = Format("Z3C:G_STR(node=%ld, id=%ld, NVAL=%s)\n", long{node}, long{id}, text.c_str());
        break;
      }
      case VT_BOOL:
        *args[2].ref<bool>() = from.GetBool() != 0;
        trace = Format("Z3C:G_BL(node=%ld, id=%ld, NVAL=%d)\n", long{node}, long{id},
                       from.GetBool() != 0 ? 1 : 0);
        break;
      case VT_EMPTY: {
        const RangeL& r = from.GetRange();
        *args[2].ref<int32_t>() = r.begin;
        *args[3].ref<int32_t>() = r.end;
        trace = Format("Z3C:G_RNG(node=%ld, id=%ld, beg=%ld, end=%ld)\n", long{node}, long{id},
                       long{r.begin}, long{r.end});
        break;
      }
      default:
        *args[2].ref<int32_t>() = from.GetLong();
        trace = Format("Z3C:G_LNG(node=%ld, id=%ld, RVAL=%ld)\n", long{node}, long{id},
                       long{from.GetLong()});
        break;
    }
  };
  try {
    store(v);
  } catch (const ulvoException& e) {  // the catalogue holds the id with another type
    c.ReportException(e, 0);
    store(initial);
    ok = false;
  }
  c.Trace(trace);
  return ok;
}

// A set of any parameter by node and id; a node of 0 addresses every node.
bool GenericSet(C& c, std::int16_t node, std::int32_t id, VARTYPE type, std::vector<Variant>& args) {
  if (!c.NodeManager()) return true;
  if (type == VT_EMPTY) {  // SetRange: an illegal pair is refused before anything is sent
    const std::int32_t begin = args[2].i4(), end = args[3].i4();
    c.SelectNode(node);
    try {
      RangeL checked(begin, end);
    } catch (const RangeL::illegal&) {
      c.ReportException(ulvoException(kSource, __LINE__, 0, 0,
                                      Format("Illegal range. begin = %d, end = %d", begin, end)),
                        0);
      return false;
    }
    c.Trace(Format("Z3C:S_RNG(node=%ld, id=%ld, beg=%ld, end=%ld)\n", long{node}, long{id},
                   long{begin}, long{end}));
    c.SetNodeParameter(ZeloFuncParamRange(id, begin, end, kStatusNew, -1));
    return true;
  }
  c.SelectNode(node);
  switch (type) {
    case VT_I2:
      c.Trace(Format("Z3C:S_SHT(node=%ld, id=%ld, NVAL=%ld)\n", long{node}, long{id},
                     long{args[2].i2()}));
      c.SetNodeParameter(ZeloFuncParamW(id, args[2].i2(), kStatusNew, -1));
      break;
    case VT_BSTR:
      c.Trace(Format("Z3C:S_STR(node=%ld, id=%ld, NVAL=%s)\n", long{node}, long{id},
                     args[2].bstr().c_str()));
      c.SetNodeParameter(ZeloFuncParamS(id, args[2].bstr(), kStatusNew, -1));
      break;
    case VT_BOOL:
      c.Trace(Format("Z3C:S_BL(node=%ld, id=%ld, NVAL=%d)\n", long{node}, long{id},
                     args[2].boolVal() ? 1 : 0));
      c.SetNodeParameter(ZeloFuncParamB(id, args[2].boolVal() ? 1 : 0, kStatusNew, -1));
      break;
    default:
      c.Trace(Format("Z3C:S_LNG(node=%ld, id=%ld, NVAL=%ld)\n", long{node}, long{id},
                     long{args[2].i4()}));
      c.SetNodeParameter(ZeloFuncParamL(id, args[2].i4(), kStatusNew, -1));
      break;
  }
  return true;
}

// ---- the conversion save ----

// Stores folder and name in the node's conversion settings and queues the conversion save.
// A node that is not connected (none, 0, beyond the nodes) is logged and answers false.
bool FcSave(C& c, std::int16_t node, const std::string& path, const std::string& givenName) {
  CZeloV3* manager = c.NodeManager();
  CZeloThreadManager* target = manager ? manager->GetNodeThreadManager(node) : nullptr;
  if (!target) {
    c.ReportException(ulvoException(kSource, __LINE__, CZeloV3::kErrNotConnected, 0,
                                    Format("FcSave: node %d is not a connected node.", node)),
                      0);
    return false;
  }
  const SplitPathParts parts = split_path(path);
  const std::string folder = parts.drive + parts.directory;
  std::string name = givenName;
  if (name.empty()) {
    name = parts.name + parts.extension;
    if (name.empty() && !folder.empty()) {
      const std::string trimmed = folder.substr(0, folder.size() - 1);
      const std::size_t slash = trimmed.find_last_of('/');
      name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    }
  }
  c.SelectNode(node);
  {
    std::lock_guard guard(target->fcLock);
    target->fcParams.outputFolder = folder;
    target->fcParams.outputName = name;
  }
  c.Trace(Format("Z3C:FcSave(%s/%s) NodeNo(%ld)\n", folder.c_str(), name.c_str(), long{node}));
  return c.ControlNode(ZeloFuncParamS(kIdFcSave, std::string(), kStatusNew, -1));
}

void AddGenericMembers(DispatchTable<C>& table) {
  struct Generic {
    const char* name;
    VARTYPE value;  // VT_EMPTY: the range pair
    bool read;
  };
  const Generic generics[] = {
      {"GetLong", VT_I4, true},      {"SetLong", VT_I4, false},     {"GetShort", VT_I2, true},
      {"SetShort", VT_I2, false},    {"GetString", VT_BSTR, true},  {"SetString", VT_BSTR, false},
      {"GetBoolean", VT_BOOL, true}, {"SetBoolean", VT_BOOL, false}, {"GetRange", VT_EMPTY, true},
      {"SetRange", VT_EMPTY, false},
  };
  for (const Generic& g : generics) {
    std::vector<VARTYPE> params{VT_I2, VT_I4};
    if (g.value == VT_EMPTY) {
      const VARTYPE half = g.read ? static_cast<VARTYPE>(VT_BYREF | VT_I4) : static_cast<VARTYPE>(VT_I4);
      params.push_back(half);
      params.push_back(half);
    } else {
      params.push_back(g.read ? static_cast<VARTYPE>(VT_BYREF | g.value) : static_cast<VARTYPE>(g.value));
    }
    const VARTYPE type = g.value;
    const bool read = g.read;
    table.custom(MemberId(g.name), g.name, MemberKind::Method, params, VT_BOOL,
                 [read, type](C& c, std::vector<Variant>& args, Variant& result) {
                   const std::int16_t node = args[0].i2();
                   const std::int32_t id = args[1].i4();
                   result = Variant(read ? GenericGet(c, node, id, type, args)
                                         : GenericSet(c, node, id, type, args));
                   return S_OK;
                 });
  }
  table.custom(MemberId("FcSave"), "FcSave", MemberKind::Method, {VT_I2, VT_BSTR, VT_BSTR}, VT_BOOL,
               [](C& c, std::vector<Variant>& args, Variant& result) {
                 result = Variant(FcSave(c, args[0].i2(), args[1].bstr(), args[2].bstr()));
                 return S_OK;
               });
}

// ---- the conversion settings ----

using FcField = std::variant<std::int32_t CFcParams::*, std::uint32_t CFcParams::*,
                             std::uint8_t CFcParams::*, std::string CFcParams::*>;

// A conversion setting: the property, its field and how its trace writes the value ('s' text,
// 'u' unsigned long, 'l' long, 'd' number).
struct FcSetting {
  DISPID id;
  const char* name;
  Kind kind;
  FcField field;
  char trace;
};

const FcSetting kFcSettings[] = {
    {180, "FcPRate", kULong, &CFcParams::FcPRate, 'l'},
    {181, "FcFileType", kShort, &CFcParams::FcFileType, 'd'},
    {182, "FcType", kShort, &CFcParams::FcType, 'd'},
    {183, "FcAviFcc", kULong, &CFcParams::FcAviFcc, 'u'},
    {184, "FcAviQuality", kLong, &CFcParams::FcAviQuality, 'l'},
    {185, "FcAviKeyFrm", kLong, &CFcParams::FcAviKeyFrm, 'l'},
    {186, "FcAviBPS", kLong, &CFcParams::FcAviBPS, 'l'},
    {187, "FcAviState", kLong, &CFcParams::FcAviState, 'l'},
    {188, "FcAviSoftMjpg", kBool, &CFcParams::FcAviSoftMjpg, 'd'},
    {189, "FcAviFpsScale", kLong, &CFcParams::FcAviFpsScale, 'l'},
    {190, "FcAviFpsRate", kLong, &CFcParams::FcAviFpsRate, 'l'},
    {191, "FcAviVer", kByte, &CFcParams::FcAviVer, 'd'},
    {192, "FcResizeType", kByte, &CFcParams::FcResizeType, 'd'},
    {193, "FcCutSw", kBool, &CFcParams::FcCutSw, 'd'},
    {194, "FcCutX", kLong, &CFcParams::FcCutX, 'l'},
    {195, "FcCutY", kLong, &CFcParams::FcCutY, 'l'},
    {196, "FcCutW", kLong, &CFcParams::FcCutW, 'l'},
    {197, "FcCutH", kLong, &CFcParams::FcCutH, 'l'},
    {198, "FcSiType", kByte, &CFcParams::FcSiType, 'd'},
    {199, "FcSiFrmType", kByte, &CFcParams::FcSiFrmType, 'd'},
    {200, "FcSiFontSize", kByte, &CFcParams::FcSiFontSize, 'd'},
    {201, "FcSiComment", kBool, &CFcParams::FcSiComment, 'd'},
    {202, "FcSiCommentPos", kLong, &CFcParams::FcSiCommentPos, 'l'},
    {203, "FcSiImgSw", kBool, &CFcParams::FcSiImgSw, 'd'},
    {204, "FcSiImgSize", kByte, &CFcParams::FcSiImgSize, 'd'},
    {205, "FcSiImgWS", kLong, &CFcParams::FcSiImgWS, 'l'},
    {206, "FcSiImgWM", kLong, &CFcParams::FcSiImgWM, 'l'},
    {207, "FcSiImgPos", kLong, &CFcParams::FcSiImgPos, 'l'},
    {208, "FcSiImgOff", kLong, &CFcParams::FcSiImgOff, 'l'},
    {209, "FcSiID", kBool, &CFcParams::FcSiID, 'd'},
    {210, "FcSiScene", kBool, &CFcParams::FcSiScene, 'd'},
    {211, "FcSiTrg", kBool, &CFcParams::FcSiTrg, 'd'},
    {212, "FcSiTrgTim", kBool, &CFcParams::FcSiTrgTim, 'd'},
    {213, "FcSiFrame", kBool, &CFcParams::FcSiFrame, 'd'},
    {214, "FcSiName", kBool, &CFcParams::FcSiName, 'd'},
    {215, "FcSiCID", kBool, &CFcParams::FcSiCID, 'd'},
    {216, "FcSiRRate", kBool, &CFcParams::FcSiRRate, 'd'},
    {217, "FcSiShut", kBool, &CFcParams::FcSiShut, 'd'},
    {218, "FcSiDevType", kBool, &CFcParams::FcSiDevType, 'd'},
    {219, "FcSiEvMark", kBool, &CFcParams::FcSiEvMark, 'd'},
    {220, "FcSiT0Mark", kBool, &CFcParams::FcSiT0Mark, 'd'},
    {221, "FcSiImgFname", kText, &CFcParams::FcSiImgFname, 's'},
    {222, "FcSiImgWL", kLong, &CFcParams::FcSiImgWL, 'l'},
    {223, "FcSiRelTimType", kByte, &CFcParams::FcSiRelTimType, 'd'},
    {224, "FcAviCompState", kText, &CFcParams::FcAviCompState, 's'},
    {225, "FcConvPps", kULong, &CFcParams::FcConvPps, 'u'},
    {226, "FcTxtOut", kBool, &CFcParams::FcTxtOut, 'd'},
    {227, "FcRGBMatrix", kBool, &CFcParams::FcRGBMatrix, 'd'},
};

// The field as the property's type: shorts read the low 16 bits, bytes the low 8, booleans are
// true when not zero.
Variant ReadField(const FcSetting& f, const CFcParams& record) {
  if (f.kind == kText) return Variant(record.*std::get<std::string CFcParams::*>(f.field));
  const std::int64_t number = std::visit(
      [&](auto member) -> std::int64_t {
        if constexpr (std::is_same_v<decltype(member), std::string CFcParams::*>)
          return 0;
        else
          return static_cast<std::int64_t>(record.*member);
      },
      f.field);
  switch (f.kind) {
    case kShort: return Variant(static_cast<int16_t>(number));
    case kByte: return Variant(static_cast<uint8_t>(number));
    case kBool: return Variant(number != 0);
    case kULong: return Variant(static_cast<uint32_t>(number));
    default: return Variant(static_cast<int32_t>(number));
  }
}

// The property's value into its field: shorts sign-extended, bytes zero-extended, booleans 1 or 0.
void WriteField(const FcSetting& f, CFcParams& record, const Variant& value) {
  std::int64_t number = 0;
  switch (f.kind) {
    case kText: record.*std::get<std::string CFcParams::*>(f.field) = value.bstr(); return;
    case kShort: number = value.i2(); break;
    case kByte: number = value.ui1(); break;
    case kBool: number = value.boolVal() ? 1 : 0; break;
    case kULong: number = value.ui4(); break;
    default: number = value.i4(); break;
  }
  std::visit(
      [&](auto member) {
        using M = decltype(member);
        if constexpr (!std::is_same_v<M, std::string CFcParams::*>) {
          using T = std::remove_reference_t<decltype(record.*member)>;
          record.*member = static_cast<T>(number);
        }
      },
      f.field);
}

std::string FcTraceValue(const FcSetting& f, const Variant& v) {
  switch (f.trace) {
    case 's': return v.bstr();
    case 'u': return std::to_string(static_cast<unsigned long>(v.ui4()));
    case 'l':
      return std::to_string(
          static_cast<long>(v.vt() == VT_UI4 ? static_cast<int32_t>(v.ui4()) : v.i4()));
    default: return TraceValue(v);
  }
}

// The selected node's thread manager, or null with the refusal logged (no node manager, or
// Select naming no single node).
CZeloThreadManager* FcNode(C& c, std::int16_t selected) {
  CZeloV3* manager = c.NodeManager();
  if (!manager) return nullptr;
  if (CZeloThreadManager* node = manager->GetNodeThreadManager(selected)) return node;
  if (selected == 0)
    c.ReportException(ZeloGetFuncNotSelect(kSource, __LINE__), 0);
  else
    c.ReportException(ulvoException(kSource, __LINE__, CZeloV3::kErrNotConnected, 0,
                                    Format("Conversion settings of node %d: no such node.", selected)),
                      0);
  return nullptr;
}

void AddFcSetting(DispatchTable<C>& table, const FcSetting& f) {
  table.custom(f.id, f.name, MemberKind::PropertyGet, {}, TypeOf(f.kind),
               [&f](C& c, std::vector<Variant>&, Variant& result) {
                 std::int16_t selected = 0;
                 c.get_Select(&selected);
                 if (CZeloThreadManager* node = FcNode(c, selected)) {
                   std::lock_guard guard(node->fcLock);
                   result = ReadField(f, node->fcParams);
                 } else {
                   result = ReadField(f, CFcParams());  // the field's initial value
                 }
                 c.Trace(Format("Z3C:Get%s(%s) NodeNo(%ld)\n", f.name,
                                FcTraceValue(f, result).c_str(), long{selected}));
                 return S_OK;
               });
  table.custom(f.id, f.name, MemberKind::PropertyPut, {TypeOf(f.kind)}, VT_EMPTY,
               [&f](C& c, std::vector<Variant>& args, Variant&) {
                 std::int16_t selected = 0;
                 c.get_Select(&selected);
                 if (CZeloThreadManager* node = FcNode(c, selected)) {
                   std::lock_guard guard(node->fcLock);
                   WriteField(f, node->fcParams, args[0]);
                 }
                 c.Trace(Format("Z3C:Set%s(%s) NodeNo(%ld)\n", f.name,
                                FcTraceValue(f, args[0]).c_str(), long{selected}));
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
  for (const FcSetting& f : kFcSettings) AddFcSetting(t, f);
  t.method(platform::com::DISPID_ABOUTBOX, "AboutBox", &C::AboutBox);
  return t;
}

}  // namespace

const DispatchTable<CZeloAx3Ctrl>& CZeloAx3Ctrl::members() {
  static const DispatchTable<CZeloAx3Ctrl> table = MakeTable();
  return table;
}

}  // namespace zeloax3
