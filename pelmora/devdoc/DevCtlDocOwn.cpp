// Operations of the camera-document interface that the base answers itself: accessors of the
// camera-table entry and the document's values, marks and ranges, time texts and segments.

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "common/BlockList.h"
#include "pelmora/camparam/DisplayParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/BlockRangeEnds.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/shell/StringTable.h"
#include "ulvolib/image/BitmapUtil.h"

namespace pelmora {

namespace {
constexpr const char* kNoTimeText = "***";
// Largest side of the video display picture, in pixels.
constexpr int kMaxVideoDisplaySide = 16384;

int ReadNumber(const std::string& text) { return std::atoi(text.c_str()); }
}  // namespace

// ---- camera-table entry ----

void CDevCtlDoc::SetCameraEntry(const CTormavexJdTblCmpst& entry) {
  m_tableEntry = entry;
  baseName = entry.name;
  // The camera's display name is the title of its window.
  SetTitle(GetDisplayName());
  m_nDocType = 7;
  SetStatusCode(7);
  if (IDevDocCameraList* list = CurrentDevDocHosts().cameraList) list->UpdateDocumentState(*this);
}

bool CDevCtlDoc::IsQvModel() { return m_tableEntry.IsQvSeries(); }
bool CDevCtlDoc::IsWkModel() { return m_tableEntry.IsWkSeries(); }
bool CDevCtlDoc::IsQv5Model() { return m_tableEntry.IsQv5Model(); }
void CDevCtlDoc::SetTableEntryValue(int code) { m_tableEntry.SetHeadKind(code); }
bool CDevCtlDoc::IsQvWkOnLinkType1() { return m_tableEntry.IsBodyModel(); }
bool CDevCtlDoc::IsQvOnLinkType2() { return m_tableEntry.IsQvSeries() && m_tableEntry.headKind == 2; }
bool CDevCtlDoc::IsQvOnLinkType3() { return m_tableEntry.IsQvSeries() && m_tableEntry.headKind == 3; }
bool CDevCtlDoc::IsQvOnLinkType4() { return m_tableEntry.IsQvSeries() && m_tableEntry.headKind == 4; }
std::string CDevCtlDoc::GetSplitModeText() { return m_tableEntry.GetHeadKindText(); }
std::string CDevCtlDoc::GetNicknameText() { return m_tableEntry.name; }
std::string CDevCtlDoc::GetRegisteredIpAddressText() { return m_tableEntry.ipAddress; }
std::string CDevCtlDoc::GetMacAddressText() { return "--:--:--:--:--:--"; }
std::string CDevCtlDoc::GetMacAddressRaw() { return "--:--:--:--:--:--"; }
std::string CDevCtlDoc::GetCidText() { return m_tableEntry.cid; }
std::string CDevCtlDoc::CopyCidText() { return GetCidText(); }
std::string CDevCtlDoc::GetTableExtraText() { return m_tableEntry.id; }
void CDevCtlDoc::SetTableExtraText(const std::string& text) { m_tableEntry.id = text; }
std::string CDevCtlDoc::CopySyncRoleText() { return GetSyncRoleText(); }

std::string CDevCtlDoc::GetNicknameAndIdText() {
  const std::string id = GetHeadNumberLabel();
  if (id.empty() || id == "---") return m_tableEntry.name;
  return m_tableEntry.name + "-" + id;
}

std::string CDevCtlDoc::GetSerialAndIdText() {
  return GetSerialNumberText() + "," + GetHeadNumberLabel();
}

void CDevCtlDoc::SetCompositeFlagA(int flag) { m_tableEntry.displayOn = flag != 0; }
void CDevCtlDoc::SetCompositeText(const std::string& text) { m_tableEntry.imagePath = text; }
void CDevCtlDoc::SetCompositeFlagB(int flag) { m_tableEntry.fitByHeight = flag != 0; }
bool CDevCtlDoc::IsCompositeShown() { return m_tableEntry.displayOn; }
std::string CDevCtlDoc::GetCompositeFileName() { return m_tableEntry.imagePath; }
bool CDevCtlDoc::IsCompositeFitHeight() { return m_tableEntry.fitByHeight; }

// ---- plain document values ----

int CDevCtlDoc::GetPlayRangeMode() { return m_nPlayRangeMode; }
int CDevCtlDoc::GetListTextMode() { return m_nListTextMode; }
void CDevCtlDoc::SetStatusCode(int code) { m_nStatusCode = code; }
int CDevCtlDoc::SetTableIndex(int index) {
  m_nTableIndex = index;
  return 1;
}
std::string CDevCtlDoc::GetColorTypeText() { return m_strColourKind; }
std::vector<int32_t> CDevCtlDoc::GetSegmentTable() { return m_segmentTable; }
std::vector<int32_t> CDevCtlDoc::GetSegmentTableCopy() { return m_segmentTable; }
std::string CDevCtlDoc::GetUnavailableTextA() { return "---"; }
std::string CDevCtlDoc::GetUnavailableTextB() { return "---"; }
std::string CDevCtlDoc::GetUnavailableTextC() { return "---"; }

std::string CDevCtlDoc::GetTimeUnitText() {
  static const char* const kUnits[] = {"ns", "us", "ms"};
  return m_nTimeUnit >= 0 && m_nTimeUnit < 3 ? kUnits[m_nTimeUnit] : "";
}

int32_t CDevCtlDoc::GetRecFrameValue() { return GetRecFrameBytes(); }
int32_t CDevCtlDoc::GetPlayFrameValue() { return GetPlayFrameBytes(); }
int16_t CDevCtlDoc::GetParamShort(int id) { return static_cast<int16_t>(GetParamLong(id)); }
bool CDevCtlDoc::RefreshBlockInfo() { return false; }
void CDevCtlDoc::RefreshFrameSizeCode() { m_strFrameSizeCode = GetParamText(2054); }
int64_t CDevCtlDoc::GetPlayDownloadBytes() { return 0; }
int64_t CDevCtlDoc::GetDownloadBytes(bool) { return 0; }
bool CDevCtlDoc::GetExposureRange(int64_t&, int64_t&) { return false; }
int CDevCtlDoc::SetCustomFrameSize(int32_t rate, int32_t width, int32_t height) {
  if (!IsCameraConnected()) return 0;
  char text[160];
  std::snprintf(text, sizeof text, "%d %d %dx%d %d %d %d %d", rate, rate, width, height, width,
                height, width, height);
  return SetParamText(2054, text);
}

int CDevCtlDoc::ReadyAndWait() { return IsCameraConnected() ? SetParamText(5006, "") : 0; }
int CDevCtlDoc::RequestSaveAbort() { return StopAndWait(); }

int CDevCtlDoc::ResetPlayRate() {
  m_nPlayRate = m_nRecPlayRate;
  return SetPlayRateText(std::to_string(m_nPlayRate));
}

int CDevCtlDoc::UpdatePlayTriggerMode(const std::string& text) {
  static const char* const kModes[] = {"START", "CENTER", "END", "CUSTOM", "BURST"};
  int code = -1;
  for (int i = 0; i < 5; ++i)
    if (text == kModes[i]) code = i;
  triggerMode = static_cast<int16_t>(code);
  return code;
}

int CDevCtlDoc::OrderEventFrames(SBILIST& blocks) {
  for (SBIITEM& item : blocks.blocks) item.attribute = 2;
  return 2;
}

std::string CDevCtlDoc::GetTriggerTimeText() { return GetRecordStampText(4); }

int CDevCtlDoc::FillTumbleVoxParam() {
  if (!IsCameraConnected()) return 0;
  // The record's fields: display name, trigger selection, trigger value, auto-view text,
  // recording method, block count.
  m_tumbleVox.displayName = GetDisplayName();
  m_tumbleVox.text3 = GetAutoViewText();
  m_tumbleVox.text4 = GetRecMethodText();
  m_tumbleVox.text5 = GetMultiBlockCountText();
  m_tumbleVox.text2 = GetRecTriggerSelectText();
  m_tumbleVox.value1 = GetTriggerValue();
  return m_tumbleVox.value1;
}

bool CDevCtlDoc::CanSelectFromList() {
  if (!IsMemoryEmpty()) return false;
  IDevDocCameraList* list = CurrentDevDocHosts().cameraList;
  return list == nullptr || list->CountSubRows(*this) <= 1;
}

int CDevCtlDoc::GetTriggerKindChoices(std::vector<std::string>& list) {
  list.push_back(LoadString(832));
  list.push_back(LoadString(833));
  return 1;
}

int CDevCtlDoc::GetPlayRateChoices(std::vector<std::string>& list) {
  static const char* const kRates[] = {
      "-1920/1", "-960/1", "-480/1", "-240/1", "-120/1", "-60/1", "-30/1", "-15/1",
      "-15/2",   "-15/4",  "-15/8",  "-1/1",   "1/1",    "15/8",  "15/4",  "15/2",
      "15/1",    "30/1",   "60/1",   "120/1",  "240/1",  "480/1", "960/1", "1920/1"};
  list.assign(std::begin(kRates), std::end(kRates));
  return 1;
}

int CDevCtlDoc::ApplyRecSensorGainText(const std::string& text) { return SetRecSensorGainText(text); }
std::string CDevCtlDoc::CopyRecSensorGainText() { return GetRecSensorGainText(); }
int CDevCtlDoc::ApplyPlaySensorGainText(const std::string& text) { return SetPlaySensorGainText(text); }
std::string CDevCtlDoc::CopyPlaySensorGainText() { return GetPlaySensorGainText(); }

int CDevCtlDoc::GetWarningDisplayFlags(std::vector<int>& flags) {
  const std::string text = GetWarningDisplayText();
  if (text.empty() || text == "---") return 0;
  const int bits = ReadNumber(text);
  flags.assign(5, 0);
  for (int i = 0; i < 5; ++i) flags[i] = (bits >> i) & 1;
  return 1;
}

void CDevCtlDoc::GetDisplaySize(int& width, int& height, bool playSide) {
  const std::string text =
      playSide && !IsMemoryEmpty() ? GetPlayFrameSizeText() : GetFrameSizeText();
  int w = 0, h = 0;
  if (std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
    w = 640;
    h = 480;
  }
  const int angle = GetRotation();
  if (angle == 90 || angle == 270) std::swap(w, h);
  width = w;
  height = h;
}

int CDevCtlDoc::ReloadVideoSetting() {
  const std::string text = GetVideoDisplayText(true);
  if (text.empty() || text == "---") return 0;
  const CVideoSettingParam setting(text);
  // The size comes from the camera: a picture no camera delivers makes no bitmap.
  if (setting.width <= 0 || setting.height <= 0 || setting.width > kMaxVideoDisplaySide ||
      setting.height > kMaxVideoDisplaySide)
    return 0;
  void* bits = nullptr;
  platform::gdi::BitmapPtr bitmap =
      ulvo::CreateDibSection(nullptr, setting.width, setting.height, 24, &bits);
  if (!bitmap) return 0;
  SetFrameBitmap(std::move(bitmap));
  UpdateAllViews(nullptr);
  return 1;
}

// ---- download and conversion marks ----

FramePos CDevCtlDoc::GetDownloadStartPos(int rate) {
  return {m_downloadStartMark.block, TimeToFrame(m_downloadStartMark.time * 1000.0, rate)};
}
FramePos CDevCtlDoc::GetDownloadEndPos(int rate) {
  return {m_downloadEndMark.block, TimeToFrame(m_downloadEndMark.time * 1000.0, rate)};
}
double CDevCtlDoc::GetDownloadStartTime() { return m_downloadStartMark.time; }
double CDevCtlDoc::GetDownloadEndTime() { return m_downloadEndMark.time; }
int CDevCtlDoc::GetDownloadStartBlock() { return m_downloadStartMark.block; }
int CDevCtlDoc::GetDownloadEndBlock() { return m_downloadEndMark.block; }
void CDevCtlDoc::SetDownloadStartTime(double seconds, int block) {
  m_downloadStartMark = {static_cast<int16_t>(block), seconds};
}
void CDevCtlDoc::SetDownloadEndTime(double seconds, int block) {
  m_downloadEndMark = {static_cast<int16_t>(block), seconds};
}
FramePos CDevCtlDoc::GetConvertStartPos(int rate, bool open) {
  if (open && m_convertStartMark.time == kRangeOpenStart)
    return {m_convertStartMark.block, INT32_MIN};
  return {m_convertStartMark.block, TimeToFrame(m_convertStartMark.time * 1000.0, rate)};
}
FramePos CDevCtlDoc::GetConvertEndPos(int rate, bool open) {
  if (open && m_convertEndMark.time == kRangeOpenEnd) return {m_convertEndMark.block, INT32_MAX};
  return {m_convertEndMark.block, TimeToFrame(m_convertEndMark.time * 1000.0, rate)};
}
double CDevCtlDoc::GetConvertStartTime() { return GetDownloadStartTime(); }
double CDevCtlDoc::GetConvertEndTime() { return GetDownloadEndTime(); }
int CDevCtlDoc::GetConvertStartBlock() { return GetDownloadStartBlock(); }
int CDevCtlDoc::GetConvertEndBlock() { return GetDownloadEndBlock(); }
void CDevCtlDoc::SetConvertStartTime(double seconds, int block) {
  m_convertStartMark = {static_cast<int16_t>(block), seconds};
}
void CDevCtlDoc::SetConvertEndTime(double seconds, int block) {
  m_convertEndMark = {static_cast<int16_t>(block), seconds};
}
FramePos CDevCtlDoc::GetDownloadRangeStart() { return m_downloadStart; }
FramePos CDevCtlDoc::GetDownloadRangeEnd() { return m_downloadEnd; }
void CDevCtlDoc::SetDownloadRangeStart(const FramePos& pos) { m_downloadStart = pos; }
void CDevCtlDoc::SetDownloadRangeEnd(const FramePos& pos) { m_downloadEnd = pos; }
int32_t CDevCtlDoc::GetDownloadStartCount() { return m_downloadStartCount; }
int32_t CDevCtlDoc::GetDownloadEndCount() { return m_downloadEndCount; }
double CDevCtlDoc::GetDownloadStartTimeAlt() { return GetDownloadStartTime(); }
double CDevCtlDoc::GetDownloadEndTimeAlt() { return GetDownloadEndTime(); }
int32_t CDevCtlDoc::GetDownloadStartCountAlt() { return m_downloadStartCount; }
int32_t CDevCtlDoc::GetDownloadEndCountAlt() { return m_downloadEndCount; }
FramePos CDevCtlDoc::GetSaveStartPosition() { return GetRangeStart(); }
FramePos CDevCtlDoc::GetSaveEndPosition() { return GetRangeEnd(); }

// ---- ranges over the block list ----

int CDevCtlDoc::SetPlayRangeMarks(const FramePos& first, const FramePos& last) {
  CLuvexDoc::SetRangeStart(first);
  CLuvexDoc::SetRangeEnd(last);
  DevDocHosts& hosts = CurrentDevDocHosts();
  MarkItemListDirty();
  // The playback tool bar is the active window's: another camera's window keeps its range.
  if (hosts.mainFrame != nullptr && GetLuvexView() != nullptr && IsActiveInFrame())
    hosts.mainFrame->ShowRangeTexts(std::to_string(first.frame), std::to_string(last.frame));
  return 1;
}

bool CDevCtlDoc::IsRangeValid() {
  const BlockRangeEntry* first = nullptr;
  const BlockRangeEntry* last = nullptr;
  const BlockRangeList ranges(GetRangeText(), blockTextUnit);
  return FindSetRangeEnds(ranges, first, last);
}

int CDevCtlDoc::ApplyRangeText(const std::string& text) {
  const BlockRangeList ranges(text, blockTextUnit);
  const BlockRangeEntry* firstSet = nullptr;
  const BlockRangeEntry* lastSet = nullptr;
  if (!FindSetRangeEnds(ranges, firstSet, lastSet)) return 0;
  blockList.ApplyRanges(ranges);
  // A burst recording numbers its frames across its blocks: its positions are in block 0.
  const bool burst = blockList.kind == SBILIST::kBurst;
  const FramePos first{burst ? int16_t{0} : firstSet->blockNo, firstSet->start};
  const FramePos last{burst ? int16_t{0} : lastSet->blockNo, lastSet->end};
  return SetPlayRangeMarks(first, last);
}

int CDevCtlDoc::ApplyBlockList() {
  // The blocks are read again with their play ranges; the marks follow the list's range.
  RefreshBlockInfo();
  FramePos first{0, 0};
  FramePos last{0, -1};
  if (!GetPlayRange(first, last)) return 0;
  return SetPlayRangeMarks(first, last);
}

int CDevCtlDoc::SetViewRange(const FramePos& first, const FramePos& last) {
  SetFirstPos(first);
  SetLastPos(last);
  IDevDocMainFrame* frame = CurrentDevDocHosts().mainFrame;
  if (frame != nullptr && GetLuvexView() != nullptr && IsActiveInFrame()) {
    frame->SetSliderBlocks(blockList);
    std::string firstText, lastText;
    GetPositionTimeText(first, GetFrameRate(), firstText);
    GetPositionTimeText(last, GetFrameRate(), lastText);
    frame->ShowSliderTimeTexts(firstText, lastText);
    frame->SetSliderRange(first, last);
  }
  return 1;
}

void CDevCtlDoc::SyncWaveView(const FramePos& pos) {
  if (m_pWaveView == nullptr || GetLuvexView() == nullptr || pos == GetCurrentPos()) return;
  m_pWaveView->MoveToPosition(pos, PositionTime(pos) / 1000.0, !IsPlayActive());
}

bool CDevCtlDoc::RangeHasRecordedFrames(const FramePos& first, const FramePos& last) {
  if (IsMemoryEmpty()) return false;
  for (const SBIITEM& item : blockList.blocks) {
    if (item.blockNo < first.block || item.blockNo > last.block) continue;
    const int32_t from = item.blockNo == first.block ? first.frame : INT32_MIN;
    const int32_t to = item.blockNo == last.block ? last.frame : INT32_MAX;
    if (item.IsRangeValid() && from <= item.recEnd && to >= item.recStart) return true;
  }
  return false;
}

int64_t CDevCtlDoc::CountFramesBetween(const FramePos& first, const FramePos& last) {
  const std::string text = GetBlockInfoText();
  if (text.empty() || text == "0" || last < first) return -1;
  SBILIST list(SBILIST::kMultiTrigger, text, blockTextUnit);
  int64_t count = 0;
  for (const SBIITEM& item : list.blocks) {
    if (item.blockNo < first.block || item.blockNo > last.block || !item.IsRangeValid()) continue;
    int64_t from = item.recStart, to = item.recEnd;
    if (item.blockNo == first.block) from = std::max<int64_t>(from, first.frame);
    if (item.blockNo == last.block) to = std::min<int64_t>(to, last.frame);
    if (to >= from) count += to - from + 1;
  }
  return count;
}

void CDevCtlDoc::ClipPositionsToBlocks(FramePos& first, FramePos& last) const {
  if (blockList.blocks.empty()) return;
  auto clip = [this](FramePos& pos) {
    const SBIITEM* found = &blockList.blocks.back();
    for (const SBIITEM& item : blockList.blocks)
      if (item.blockNo == pos.block) found = &item;
    pos.block = found->blockNo;
    pos.frame = std::clamp(pos.frame, found->recStart, std::max(found->recStart, found->recEnd));
  };
  clip(first);
  clip(last);
}

// ---- time texts ----

namespace {
bool ConnectedWithData(CDevCtlDoc& doc) { return doc.IsCameraConnected() && !doc.IsMemoryEmpty(); }
}  // namespace

static std::string PositionText(CDevCtlDoc& doc, const FramePos& pos) {
  std::string text;
  doc.GetPositionTimeText(pos, doc.GetFrameRate(), text);
  return text;
}

std::string CDevCtlDoc::GetCurrentTimeText() {
  return ConnectedWithData(*this) ? PositionText(*this, GetCurrentPos()) : kNoTimeText;
}
std::string CDevCtlDoc::GetSaveStartTimeText() {
  return ConnectedWithData(*this) ? PositionText(*this, GetSaveStartPosition()) : kNoTimeText;
}
std::string CDevCtlDoc::GetSaveEndTimeText() {
  return ConnectedWithData(*this) ? PositionText(*this, GetSaveEndPosition()) : kNoTimeText;
}
std::string CDevCtlDoc::GetTriggerPosTimeText() {
  return ConnectedWithData(*this) ? PositionText(*this, FramePos{0, 0}) : kNoTimeText;
}
std::string CDevCtlDoc::GetPlayRangeStartTimeText() {
  if (!IsCameraConnected()) return std::to_string(GetRangeStart().frame);
  return PositionText(*this, GetRangeStart());
}
std::string CDevCtlDoc::GetPlayRangeEndTimeText() {
  if (!IsCameraConnected()) return std::to_string(GetRangeEnd().frame);
  return PositionText(*this, GetRangeEnd());
}
std::string CDevCtlDoc::GetFirstPosTimeText() {
  return IsCameraConnected() ? PositionText(*this, GetFirstPos()) : kNoTimeText;
}
std::string CDevCtlDoc::GetLastPosTimeText() {
  return IsCameraConnected() ? PositionText(*this, GetLastPos()) : kNoTimeText;
}

namespace {
std::string FramesAtRateText(int32_t frames, const std::string& rateText) {
  const int rate = std::atoi(rateText.c_str());
  if (rate <= 0) return "---";
  return FormatText("%.6lf", static_cast<double>(frames) / rate);
}
}  // namespace

std::string CDevCtlDoc::GetRecordTimeText() {
  if (!IsCameraConnected()) return "---";
  return FramesAtRateText(GetRecFrameCount(), GetRecRateText());
}
std::string CDevCtlDoc::GetTriggerValueTimeText() {
  if (!IsCameraConnected()) return "---";
  return FramesAtRateText(GetTriggerValue(), GetRecRateText());
}

// ---- segments ----

int CDevCtlDoc::SelectSegmentNumber(int segment) {
  if (IsMainFrameBusy()) return 0;
  if (segment == m_nCurSegment) return 1;
  if (segment > GetSegmentCount()) return 0;
  m_bSegmentChanging = 1;
  // The control bar takes note of the camera's list item for the row of the segment left.
  std::unique_ptr<CamListRowItem> item;
  if (IDevDocControlBar* bar = CurrentDevDocHosts().controlBar) item = bar->NoteSegmentChange(*this);
  OnSegmentChanged(m_nCurSegment, m_bPrevMemoryEmpty != 0, segment, std::move(item));
  m_bPrevMemoryEmpty = IsMemoryEmpty() ? 1 : 0;
  m_nCurSegment = GetCurrentSegment();
  m_bSegmentChanging = 0;
  return 1;
}

int CDevCtlDoc::OnSegmentChanged(int oldSegment, bool oldEmpty, int newSegment,
                                 std::unique_ptr<CamListRowItem> item) {
  IDevDocCameraList* list = CurrentDevDocHosts().cameraList;
  if (list == nullptr) return 0;
  const bool removed = list->RemoveDocumentRow(*this, newSegment);
  if (!oldEmpty && !(removed && IsMemoryEmpty())) {
    if (item && list->AddSubRow(*this, oldSegment, std::move(item))) return 1;
    list->RemoveDocumentRow(*this, oldSegment);
  }
  return 0;
}

// ---- frame spans, live timing ----

bool CDevCtlDoc::GetRecordFrameSpan(int32_t& first, int32_t& last, bool byTrigger) {
  if (!IsCameraConnected()) return false;
  if (!byTrigger) {
    first = GetFirstPos().frame;
    last = GetLastPos().frame;
    return true;
  }
  const int64_t c = GetRecFrameCount();
  if (c < 1) return false;
  const std::string select = GetRecTriggerSelectText();
  int64_t d;
  if (GetRecMethodText() == "BURST" || select == "BURST")
    d = 0;
  else if (select == "START")
    d = (5 * c + 94) / 100;
  else if (select == "CENTER")
    d = (50 * c + 49) / 100;
  else if (select == "END")
    d = (95 * c + 4) / 100;
  else if (select == "CUSTOM")
    d = GetTriggerValue();
  else
    return false;
  first = static_cast<int32_t>(-d);
  last = static_cast<int32_t>(c - d - 1);
  return true;
}

void CDevCtlDoc::RecordTickTime(bool reset) {
  if (reset) {
    m_tickTimes.clear();
    m_nTickCountdown = 11;
    return;
  }
  if (m_nTickCountdown > 0) {
    m_tickTimes.push_back(TickCount());
    --m_nTickCountdown;
  }
}

bool CDevCtlDoc::AdaptLiveInterval() {
  DevDocHosts& hosts = CurrentDevDocHosts();
  if (hosts.app == nullptr) return false;
  const int samples = hosts.app->LiveSampleCount();
  if (samples < 0 || m_liveTiming.Count() != static_cast<size_t>(samples)) return false;
  const uint32_t m = m_liveTiming.AverageInterval();
  const uint32_t l = m_liveTiming.AverageDuration();
  int interval = static_cast<int>(static_cast<int64_t>(m) * hosts.app->LivePercentage() / 100);
  const int minimum = GetLiveIntervalOption();
  if (minimum >= interval) interval = minimum;
  if (hosts.app->LiveAdapt()) SetLiveInterval(std::max(interval, 1));
  m_liveTiming.StartNextCycle();
  if (hosts.app->LiveStatistics() && hosts.mainFrame != nullptr) {
    hosts.mainFrame->ShowLiveStatistics(
        {FormatText("%d", interval), std::to_string(l), l ? FormatText("%0.2lf", 1000.0 / l) : "---",
         std::to_string(m), m ? FormatText("%0.2lf", 1000.0 / m) : "---"});
  }
  return true;
}

int CDevCtlDoc::GetDownloadFramesInBlock(int block, int32_t& first, int32_t& last,
                                         bool wholeStart, bool wholeEnd, double startTime,
                                         double endTime) {
  const FramePos start = wholeStart ? GetFirstPos()
                                    : FramePos{0, TimeToFrame(startTime * 1000.0, GetFrameRate())};
  const FramePos end = wholeEnd ? GetLastPos()
                                : FramePos{0, TimeToFrame(endTime * 1000.0, GetFrameRate())};
  const SBIITEM* item = nullptr;
  for (const SBIITEM& b : blockList.blocks)
    if (b.blockNo == block) item = &b;
  if (start.block == block && end.block == block) {
    first = start.frame;
    last = end.frame;
    return 0;
  }
  if (start.block == block) {
    first = start.frame;
    last = item ? item->recEnd : start.frame;
    return 1;
  }
  if (end.block == block) {
    first = item ? item->recStart : end.frame;
    last = end.frame;
    return 2;
  }
  first = 0;
  last = -1;
  return 0;
}


}  // namespace pelmora
