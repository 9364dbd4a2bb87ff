#include "pelmora/camparam/KeywordTexts.h"

#include <mutex>

namespace pelmora {

namespace {

std::mutex g_sourceLock;
CamParamTextSource g_source;

// One keyword and its display text: a string id, or a fixed text when the id is 0. Rows
// marked forward-only or reverse-only take part in one direction.
struct Row {
  const char* keyword;
  int id;
  const char* fixed;
  bool forward;
  bool reverse;
};

std::string TextOf(const Row& row) { return row.id != 0 ? CamParamText(row.id) : std::string(row.fixed); }

template <size_t N>
std::string Forward(const Row (&rows)[N], const std::string& keyword) {
  for (const Row& row : rows) {
    if (!row.forward || keyword != row.keyword) continue;
    std::string text = TextOf(row);
    if (text.empty() && row.id != 0) continue;  // a text the table lacks matches nothing
    return text;
  }
  return keyword;
}

template <size_t N>
std::string Reverse(const Row (&rows)[N], const std::string& text) {
  for (const Row& row : rows)
    if (row.reverse && text == TextOf(row)) return row.keyword;
  return text;
}

constexpr Row kFrameInfo[] = {
    {"C", kIdsInfoFrame, nullptr, true, true},   {"O", kIdsInfoTime, nullptr, true, true},
    {"P", kIdsInfoMemory, nullptr, true, true},  {"A", kIdsInfoAbsTime, nullptr, true, true},
    {"N", kIdsInfoFrame, nullptr, true, false},   {"C", kIdsMarkNone, nullptr, false, true},
};
constexpr Row kDisplayTiming[] = {{"ALWAYS", kIdsDispAlways, nullptr, true, true},
                                  {"STOP", kIdsDispStop, nullptr, true, true}};
constexpr Row kTriggerTimeRef[] = {{"FRAME", kIdsTriggerFrameTime, nullptr, true, true},
                                   {"TRIG", kIdsTriggerSignalTime, nullptr, true, true}};
constexpr Row kTextColor[] = {{"OFF", 0, "OFF", true, true},
                              {"ON", kIdsColorWhite, nullptr, true, true},
                              {"BLK", kIdsColorBlack, nullptr, true, true}};
constexpr Row kTriggerWord[] = {{"TRIG", 0, "Trigger", true, true}, {"CRNT", 0, "Current", true, true}};
constexpr Row kImageTriggerRef[] = {{"START", 0, "固定", true, true},
                                    {"FOLLOW", 0, "追従", true, true},
                                    {"MANUAL", 0, "TODO：未対応", true, true}};
constexpr Row kTimeStamp[] = {{"TRIGGER", kIdsStampTrigger, nullptr, true, true},
                              {"EXPOSURE", kIdsStampExposure, nullptr, true, true}};
constexpr Row kPolarity[] = {{"POSI", kIdsPosi, nullptr, true, true}, {"NEGA", kIdsNega, nullptr, true, true}};
constexpr Row kLongPolarity[] = {{"POSITIVE", kIdsPosi, nullptr, true, true},
                                 {"NEGATIVE", kIdsNega, nullptr, true, true}};
constexpr Row kCurrent[] = {{"POSI", kIdsCrntOn, nullptr, true, true}, {"NEGA", kIdsCrntOff, nullptr, true, true}};
constexpr Row kExtSyncSwitch[] = {{"OFF", kIdsInternalSync, nullptr, true, false},
                                  {"ON", kIdsEstSync, nullptr, true, false}};
constexpr Row kExtSyncSource[] = {{"INT", kIdsExtSourceInt, nullptr, true, true},
                                  {"EST", kIdsExtSourceEst, nullptr, true, true}};
constexpr Row kExtSyncOnOff[] = {{"INT", 0, "OFF", true, false}, {"EST", 0, "ON", true, false}};
constexpr Row kEventMark[] = {{"NONE", kIdsMarkNone, nullptr, true, true},
                              {"FRAME", kIdsMarkFrame, nullptr, true, true},
                              {"ALL", kIdsMarkAll, nullptr, true, true}};

// The control bar's synchronisation sources by code 1 to 4.
struct SyncRow {
  int code;
  int textId;
  const char* sourceKeyword;
  const char* estMode;
};
constexpr SyncRow kSync[] = {{1, kIdsSyncInternalTime, "INT", "INT"},
                             {2, kIdsSyncQvHubTime, "", "EST1"},
                             {3, kIdsSyncIrigTime, "", "EST2"},
                             {4, kIdsSyncTriggerReset, "EST", "EST2"}};

const SyncRow* SyncRowOf(int code) {
  for (const SyncRow& row : kSync)
    if (row.code == code) return &row;
  return nullptr;
}

}  // namespace

void SetCamParamTextSource(CamParamTextSource source) {
  std::lock_guard<std::mutex> lock(g_sourceLock);
  g_source = std::move(source);
}

std::string CamParamText(int id) {
  CamParamTextSource source;
  {
    std::lock_guard<std::mutex> lock(g_sourceLock);
    source = g_source;
  }
  return source ? source(id) : std::string();
}

std::string FrameInfoKindToDisplay(const std::string& k) { return Forward(kFrameInfo, k); }
std::string FrameInfoKindFromDisplay(const std::string& t) { return Reverse(kFrameInfo, t); }
std::string DisplayTimingToDisplay(const std::string& k) { return Forward(kDisplayTiming, k); }
std::string DisplayTimingFromDisplay(const std::string& t) { return Reverse(kDisplayTiming, t); }
std::string TriggerTimeRefToDisplay(const std::string& k) { return Forward(kTriggerTimeRef, k); }
std::string TriggerTimeRefFromDisplay(const std::string& t) { return Reverse(kTriggerTimeRef, t); }
std::string TextColorToDisplay(const std::string& k) { return Forward(kTextColor, k); }
std::string TextColorFromDisplay(const std::string& t) { return Reverse(kTextColor, t); }
std::string ParseTriggerText(const std::string& k) { return Forward(kTriggerWord, k); }
std::string ShortTriggerText(const std::string& t) { return Reverse(kTriggerWord, t); }
std::string ImageTriggerRefToDisplay(const std::string& k) { return Forward(kImageTriggerRef, k); }
std::string ImageTriggerRefFromDisplay(const std::string& t) { return Reverse(kImageTriggerRef, t); }
std::string TimeStampKindToDisplay(const std::string& k) { return Forward(kTimeStamp, k); }
std::string TimeStampKindFromDisplay(const std::string& t) { return Reverse(kTimeStamp, t); }
std::string PolarityToDisplay(const std::string& k) { return Forward(kPolarity, k); }
std::string PolarityToCamera(const std::string& t) { return Reverse(kPolarity, t); }
std::string EpoPolarityToDisplay(const std::string& k) { return Forward(kLongPolarity, k); }
std::string EpoPolarityToCamera(const std::string& t) { return Reverse(kLongPolarity, t); }
std::string CurrentToDisplay(const std::string& k) { return Forward(kCurrent, k); }
std::string CurrentToCamera(const std::string& t) { return Reverse(kCurrent, t); }
std::string ExtSyncSwitchToDisplay(const std::string& k) { return Forward(kExtSyncSwitch, k); }
std::string ExtSyncSourceToDisplay(const std::string& k) { return Forward(kExtSyncSource, k); }
std::string ExtSyncSourceFromDisplay(const std::string& t) { return Reverse(kExtSyncSource, t); }
std::string ExtSyncSourceOnOff(const std::string& k) { return Forward(kExtSyncOnOff, k); }
std::string EventMarkToDisplay(const std::string& k) { return Forward(kEventMark, k); }
std::string EventMarkFromDisplay(const std::string& t) { return Reverse(kEventMark, t); }

std::string SyncSourceText(int code) {
  const SyncRow* row = SyncRowOf(code);
  return row ? CamParamText(row->textId) : std::string();
}

void SyncSourceCode(const std::string& text, int32_t& code) {
  for (const SyncRow& row : kSync) {
    if (text == CamParamText(row.textId)) {
      code = row.code;
      return;
    }
  }
}

std::string SyncSourceKeyword(int code) {
  const SyncRow* row = SyncRowOf(code);
  return row ? row->sourceKeyword : "";
}

std::string EstModeText(int code) {
  const SyncRow* row = SyncRowOf(code);
  return row ? row->estMode : "";
}

void SyncCodeFromSource(const std::string& keyword, int32_t& code) {
  if (keyword == "INT") code = 1;
  else if (keyword == "EST") code = 4;
}

void SyncCodeFromEstMode(const std::string& keyword, bool flag, int32_t& code) {
  if (keyword == "OFF") {
    code = 1;
  } else if (keyword == "EST1" || keyword == "EST2") {
    code = 4;
  } else if (code == -1) {
    return;
  }
  if (flag) code = 5;
}

}  // namespace pelmora
