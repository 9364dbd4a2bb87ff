// The recorded-file document's recording information (the property text of its camera family),
// its trigger and event time lists, and the texts it superimposes on its frames.
#include "pelmora/pkvddoc/doc/PkvdDocInfo.h"

#include <sstream>

#include "pelmora/appimages/SuperimposeImage.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/pkvddoc/doc/DocOptions.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvdinfo/PkvdInfoFactory.h"
#include "pelmora/pkvdinfo/RecordingTexts.h"
#include "pelmora/pkvdinfo/TrigTimeListText.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/superimpose/SiRItemSet.h"
#include "platform/gdi/DeviceContext.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {
constexpr gdi::COLORREF kBlack = 0x00000000;
constexpr gdi::COLORREF kWhite = 0x00FFFFFF;
// "%ld (of %ld in the file's header: the file is cut short)"
constexpr int kStringCutShortFrames = 5946;
}  // namespace

// --- the document as the recording information sees it ---

CPkvdDocInfoSource::CPkvdDocInfoSource(CPkvdDoc& document)
    : PkvdClientInfoDocument(*document.GetClient()), document_(document) {
  convFrameRateLimit = document.GetConvFrameRateLimit();
  videoCodecName = document.conversionSettings.codec;
  const AppOptions* o = PkvdDocOptions();
  timeOrigin = o ? o->option.relativeTime : 0;
  currentPos = document.GetCurrentPos();
}

PkvdFamily CPkvdDocInfoSource::GetFamily() {
  if (document_.IsQva0File()) return PkvdFamily::kTx893;
  if (document_.IsJdFile()) return PkvdFamily::kJd;
  if (document_.IsQvFile()) return PkvdFamily::kQv;
  if (document_.IsVokaFile()) return PkvdFamily::kV4;
  if (document_.IsWkFile()) return PkvdFamily::kWk;
  return PkvdFamily::kNone;
}

bool CPkvdDocInfoSource::IsOlderRecorderFile() { return document_.IsViFile(); }
int CPkvdDocInfoSource::GetTimeAccuracyFlag() { return document_.GetFineTime(); }
int CPkvdDocInfoSource::GetEventTimeFlag() { return document_.GetCameraTimeFormat(); }
bool CPkvdDocInfoSource::HasTimeStamps() { return document_.HasTimeStamps(); }
bool CPkvdDocInfoSource::GetTimeAccuracy(int& flag) { return document_.GetTimeAccuracy(flag); }
bool CPkvdDocInfoSource::SetTimeAccuracy(int value) { return document_.SetTimeAccuracy(value); }
SBILIST CPkvdDocInfoSource::GetBlockList() { return document_.GetBlockList(); }

SBILIST CPkvdDocInfoSource::GetSceneList() {
  SBILIST list;
  if (document_.BuildOutputBlockList(list) && list.HasBlocks()) return list;
  return document_.GetBlockList();
}

int CPkvdDocInfoSource::GetBlockTriggerFrame(int16_t block, int32_t& frame) {
  return document_.GetBlockTriggerFrame(block, frame);
}

FramePos CPkvdDocInfoSource::GetCurrentPos() { return document_.GetCurrentPos(); }
FramePos CPkvdDocInfoSource::GetRangeBegin() { return document_.GetStartPos(); }
FramePos CPkvdDocInfoSource::GetRangeEnd() { return document_.GetEndPos(); }
TriggerTimeTable CPkvdDocInfoSource::GetTrigTimeList() { return document_.triggerTimes; }
TriggerTimeTable CPkvdDocInfoSource::GetEventTimeList() { return document_.eventTimes; }
int32_t CPkvdDocInfoSource::GetConvFrameRate() { return document_.GetConversionFrameRate(); }

std::string CPkvdDocInfoSource::GetCutShortFramesText(long frames, long inHeader) {
  return FormatText(LoadString(kStringCutShortFrames).c_str(), frames, inHeader);
}

// --- the document's lists ---

void CPkvdDoc::ReadTimeLists() {
  std::string triggers = client_->GetTriggerTimeList_ns();
  if (triggers.empty()) triggers = client_->GetTriggerTimeList();
  std::string events = client_->GetEventInfo_ns();
  if (events.empty()) events = client_->GetEventInfo();
  TriggerTimeTable list;
  ParseTriggerTimes(triggers, cameraTimeFormat_, list);
  static_cast<TriggerTimeTable&>(triggerTimes) = list;
  list = TriggerTimeTable();
  ParseEventTimes(events, cameraTimeFormat_, list);
  static_cast<TriggerTimeTable&>(eventTimes) = list;
}

std::unique_ptr<PkvdInfoDocument> CPkvdDoc::MakeInfoSource() {
  if (!opened_ || !client_) return nullptr;
  return std::make_unique<CPkvdDocInfoSource>(*this);
}

// --- the recording information ---

int CPkvdDoc::CreateRecordingInfo() {
  std::unique_ptr<PkvdInfoDocument> source = MakeInfoSource();
  if (!source) return 1;
  try {
    const std::string text = MakeRecordingInfoText(*source);
    if (!text.empty()) {
      std::vector<std::string> lines;
      std::istringstream in(text);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      infoLines = std::move(lines);
    }
  } catch (const ulvo::ulvoException& e) {
    ulvo::DebugOutput("CPkvdDoc::CreateRecordingInfo: server error %d (%s)\n", e.code, e.message.c_str());
  } catch (const std::exception& e) {
    ulvo::DebugOutput("CPkvdDoc::CreateRecordingInfo: %s\n", e.what());
  }
  return 1;
}

void CPkvdDoc::AppendInfoLines(std::string& text) const {
  for (const std::string& line : infoLines) {
    if (line.find("T0_OFFSET") != std::string::npos) continue;
    text += line + "\n";
  }
}

std::string CPkvdDoc::GetInfoText() {
  infoText.clear();
  CreateRecordingInfo();
  AppendInfoLines(infoText);
  std::string text;
  GetInformation(text);
  return text;
}

void CPkvdDoc::BuildInformation(std::string& out) { out = GetInfoText(); }

std::string CPkvdDoc::GetShutterText() {
  if (!client_ || !opened_) return {};
  return FormatRateOrShutter(*client_, convFrameRateLimit_, viFile_);
}

// --- superimposed texts ---

PkvdSuperimposeSettings CPkvdDoc::SuperimposeSettings() const {
  PkvdSuperimposeSettings s;
  s.superimposeType = superimposeType_;
  s.fontSizeType = GetSuperimposeFontSize();
  s.frameNumberType = frameDisplayType_;
  s.baseName = baseName;
  s.eventMarks = eventMarks;
  s.frameRateLimit = convFrameRateLimit_;
  s.cutOut = geometry_.cutOutMode != 0;
  s.cutOutWidth = geometry_.cutOutWidth;
  s.cutOutHeight = geometry_.cutOutHeight;
  s.displayWidth = geometry_.GetDisplayWidth();
  s.displayHeight = geometry_.GetDisplayHeight();
  s.customEventSwitch = customSuperimpose_.GetValue(4);
  if (const AppOptions* o = PkvdDocOptions()) {
    s.showEventMarks = o->program.dspEvtMk;
    s.irigLockEvent2 = o->zelo.irigLockEvent2 != 0;
    s.eventDebug = o->debug.spiEventDebug != 0;
    s.relativeTimeFromTriggers = o->option.relativeTime != 0;
  }
  return s;
}

void CPkvdDoc::SetCustomSuperimpose(const CSpiParam& param) {
  customSuperimpose_ = param;
  if (AppOptions* o = PkvdDocOptions()) o->conversion.spi = param;
}

void CPkvdDoc::ReloadCustomSuperimpose() {
  if (const AppOptions* o = PkvdDocOptions()) SiRItemSet::SetCustomPattern(o->conversion.spi);
}

bool CPkvdDoc::SuperimposeWanted() const {
  if (superimposeType_ > 0 || commentDisplay_ != 0) return true;
  const AppOptions* o = PkvdDocOptions();
  return o && (o->conversion.spiImgSet != 0 || o->zelo.irigLockEvent2 != 0 || o->program.dspEvtMk != 0);
}

void CPkvdDoc::UpdateSuperimposeParams(SiRItemSet& items) const {
  items.SetSize(static_cast<int16_t>(superimposeTexts_.fontSize));
  const bool cutOut = geometry_.cutOutMode != 0;
  items.imageWidth = cutOut ? geometry_.cutOutWidth : geometry_.GetDisplayWidth();
  items.imageHeight = cutOut ? geometry_.cutOutHeight : geometry_.GetDisplayHeight();
  const AppOptions* o = PkvdDocOptions();
  const bool picture = o && o->conversion.spiImgSet != 0;
  items.logoEnabled = picture ? 1 : 0;
  if (!picture) {
    items.SetLogo(nullptr);
    return;
  }
  items.logoCorner = o->conversion.spiImgPosition;
  items.logoMargin = o->conversion.spiImgCornorPt;
  CSuperimposeImage* image = TheSuperimposeImage();
  items.SetLogo(image ? image->CopySuperimposeBitmap(outputBitsPerPixel_ == 8) : nullptr);
}

void CPkvdDoc::TakeDisplaySettings(int flags) {
  const AppOptions* o = PkvdDocOptions();
  if (!o) return;
  // The flag bits of the main frame's display settings.
  constexpr int kType = 1 << 0, kFrameType = 1 << 4, kComment = 1 << 8, kIrig = 1 << 20;
  if (flags & kType) {
    superimposeType_ = o->conversion.siType;
    if (superimposeType_ == 3) SetCustomSuperimpose(o->conversion.spi);
  }
  if (flags & kFrameType) frameDisplayType_ = o->conversion.siFrameType;
  if (flags & kComment) commentDisplay_ = o->conversion.siRecComment;
  // The comment position, the custom pattern and the IRIG and event-2 items are read when the
  // frame is drawn; their texts are made again for the current position.
  if ((flags & (kType | kFrameType | kComment | kIrig)) && opened_) UpdateSuperimposeContent(GetCurrentPos(), false, false);
}

bool CPkvdDoc::UpdateSuperimposeContent(const FramePos& pos, bool converting, bool timesOnly) {
  std::unique_ptr<PkvdInfoDocument> source = MakeInfoSource();
  if (!source) return true;
  PkvdSuperimposeSettings settings = SuperimposeSettings();
  settings.conversionFrameRate = GetConversionFrameRate();
  try {
    PkvdSuperimposeBuilder(*source, settings).UpdateSuperimposeContent(pos, converting, timesOnly, superimposeTexts_);
  } catch (const ulvo::ulvoException& e) {
    ulvo::DebugOutput("CPkvdDoc::UpdateSuperimposeContent: server error %d (%s)\n", e.code, e.message.c_str());
  } catch (const std::exception& e) {
    ulvo::DebugOutput("CPkvdDoc::UpdateSuperimposeContent: %s\n", e.what());
  }
  return true;
}

void CPkvdDoc::DrawSuperimpose(gdi::Bitmap* frame) {
  if (!frame || !SuperimposeWanted()) return;
  const PkvdSuperimposeTexts& t = superimposeTexts_;
  SiRItemSet items;
  UpdateSuperimposeParams(items);
  // The items are laid out on the picture they are drawn on.
  items.imageWidth = frame->width();
  items.imageHeight = frame->height();
  items.SetFrame(t.frameLabel, t.frameValue);
  items.SetTriggerTime(t.triggerTime);
  items.SetTrigger(t.triggerMode);
  items.SetScene(t.scene);
  items.SetId(t.cameraId);
  items.SetRec(t.frameRate);
  items.SetCid(t.serial);
  items.SetNickname(t.fileName);
  if (t.showGate)
    items.SetGate(t.gate);
  else
    items.SetShutter(t.exposure.empty() ? t.shutter : t.exposure);
  items.SetModel(t.model);
  items.SetComment(t.comment);
  items.SetEventMark(t.eventMark && t.eventDisplay);
  if (superimposeType_ == 3) ReloadCustomSuperimpose();
  gdi::DC dc;
  dc.SelectObject(frame);
  items.SetDcAndLayout(nullptr, frame->width(), frame->height());
  const bool monochrome = outputBitsPerPixel_ == 8;
  if (monochrome)
    for (int i = 0; i < SiRItemSet::kItemCount; ++i) items.SetItemColours(i, kBlack, kWhite, kBlack, kWhite);
  items.SetEventSignalsMonochrome(monochrome);
  items.SetPattern(superimposeType_ >= 1 && superimposeType_ <= 3 ? superimposeType_ : 0);
  items.SetDcAndLayout(&dc, frame->width(), frame->height());
  const AppOptions* o = PkvdDocOptions();
  items.SetCommentMode(commentDisplay_ != 0, o ? o->conversion.spiCommentPosition : 4);
  dc.Flush();
  dc.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
}

}  // namespace pelmora
