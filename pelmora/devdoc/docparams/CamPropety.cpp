#include "pelmora/devdoc/docparams/CamPropety.h"

#include <cstdio>

#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/devdoc/docparams/FszParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {
namespace {

// 0.1 as the single-precision number the filter values are scaled by.
constexpr double kFilterScale = 0.10000000149011612;

std::string PosText(const FramePos& pos) {
  return std::to_string(pos.block + 1) + ": " + std::to_string(pos.frame);
}

std::string SignedFrame(int32_t frame) {
  char text[24];
  std::snprintf(text, sizeof text, "%+ld", static_cast<long>(frame));
  return text;
}

bool Contains(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

std::vector<int32_t> FrameNumbers(const std::string& text) {
  std::vector<int32_t> numbers;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t blank = text.find(' ', pos);
    const std::string field = text.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos);
    if (!field.empty()) numbers.push_back(DecimalPrefix(field));
    if (blank == std::string::npos) break;
    pos = blank + 1;
  }
  return numbers;
}

}  // namespace

CCamPropetyBase::CCamPropetyBase(CDevCtlDoc* doc) : m_doc(doc) {}

bool CCamPropetyBase::IsRecordingUnavailable() const {
  return !m_doc->IsCameraConnected() || m_doc->IsMemoryEmpty();
}

SBILIST CCamPropetyBase::ParseDocBlocks() const {
  SBILIST list;
  list.Parse(m_doc->GetBlockList().kind, m_doc->GetBlockInfoText(), m_doc->blockTextUnit);
  return list;
}

std::string CCamPropetyBase::RelText(const AbsTime& later, const AbsTime& earlier) const {
  TimeOffset offset = AbsTime::Difference(later, earlier);
  offset.Format(m_relTimeLayout);
  return offset.text;
}

std::string CCamPropetyBase::FilterText(const std::string& text) {
  char out[64];
  std::snprintf(out, sizeof out, "%0.1f us", DecimalPrefix(text) * kFilterScale);
  return out;
}

AbsTime& CCamPropetyBase::MakeDateTimeOfFrame(AbsTime& result, const AbsTime& base, int rate,
                                              int32_t frame) const {
  result = AbsTime(base, rate, frame, m_absTimeLayout);
  return result;
}

void CCamPropetyBase::Update() {
  UpdateFrameRate();
  UpdateFrameSize();
  UpdateZeloVersion();
  UpdateVersion();
  UpdateBuildDate();
  UpdateId();
  UpdateCid();
  UpdateMemorySize();
  UpdateFrameTime();
  UpdateTriggerSelect();
  UpdateCustomTriggerValue();
  UpdateRecTriggerTime();
  UpdateSceneNo();
  UpdateComment();
  UpdateEventFrameList();
  UpdateEventAbsTimeList();
  UpdateRecBeginFrame();
  UpdateRecEndFrame();
  UpdatePlayBeginFrame();
  UpdatePlayEndFrame();
  UpdatePlayBackRate();
  UpdateShutterSpeed();
  UpdateCustomShutterNumerator();
  UpdateCustomShutterDenominator();
  UpdateSensorTemp();
  UpdateCameraSN();
  UpdateBlocks();
  UpdateBlockInfo();
  UpdateESTMode();
  UpdateTriggerTimeList();
  UpdateTriggerFrameList();
  UpdateVideoFormat();
  UpdateExposureTiming();
  UpdatePixelBitDepth();
  UpdateRecTriggerMode();
  UpdateAOI();
  UpdateAEC();
  UpdateRecShutterSpeed();
  UpdateRecCustomShutterNumerator();
  UpdateRecCustomShutterDenominator();
  UpdateRecAOI();
  UpdateRecAEC();
  UpdateRecExposureTiming();
  UpdateRecPixelBitDepth();
  UpdateRecRecTriggerMode();
  UpdateRecESTMode();
  UpdateTriggerFilter();
  UpdateRecordingInformation();
}

void CCamPropetyBase::UpdateFrameRate() { m_frameRate.Set(m_doc->GetRecFrameRateText()); }
void CCamPropetyBase::UpdateFrameSize() { m_frameSize.Set(m_doc->GetRecFrameSizeText()); }
void CCamPropetyBase::UpdateVersion() { m_version.Set(m_doc->GetDeviceVersionText()); }
void CCamPropetyBase::UpdateId() { m_id.Set(m_doc->GetDeviceIdText()); }
void CCamPropetyBase::UpdateCid() { m_cid.Set(m_doc->GetCidText()); }
void CCamPropetyBase::UpdateFrameTime() { m_frameTime.Set(m_doc->GetFrameTimeText(true)); }
void CCamPropetyBase::UpdateTriggerSelect() { m_triggerSelect.Set(m_doc->GetTriggerSelectText()); }
void CCamPropetyBase::UpdateSceneNo() { m_sceneNo.Set(m_doc->GetSceneText()); }
void CCamPropetyBase::UpdateComment() { m_comment.Set(m_doc->GetCommentText()); }
void CCamPropetyBase::UpdateEventFrameList() { m_eventFrameList.Set(m_doc->GetEventFrameListText()); }
void CCamPropetyBase::UpdateEventAbsTimeList() {
  m_eventAbsTimeList.Set(m_doc->GetEventAbsTimeListText());
}
void CCamPropetyBase::UpdateRecBeginFrame() { m_recBeginFrame.Set(PosText(m_doc->GetFirstPos())); }
void CCamPropetyBase::UpdateRecEndFrame() { m_recEndFrame.Set(PosText(m_doc->GetLastPos())); }
void CCamPropetyBase::UpdatePlayBeginFrame() { m_playBeginFrame.Set(PosText(m_doc->GetRangeStart())); }
void CCamPropetyBase::UpdatePlayEndFrame() { m_playEndFrame.Set(PosText(m_doc->GetRangeEnd())); }
void CCamPropetyBase::UpdateSensorTemp() { m_sensorTemp.Set(m_doc->GetSensorTempText()); }
void CCamPropetyBase::UpdateCameraSN() { m_cameraSN.Set(m_doc->GetCameraNoText()); }

void CCamPropetyBase::UpdateBlocks() {
  const SBILIST blocks = m_doc->GetBlockList();
  if (blocks.kind == SBILIST::kBurst || blocks.kind == SBILIST::kMultiTrigger) {
    m_blocks.Set(std::to_string(blocks.GetCount()));
  } else {
    m_blocks.Set("1");
  }
}

void CCamPropetyBase::UpdateBlockInfo() {
  if (IsRecordingUnavailable()) return;
  m_blockInfo.Set(m_doc->GetBlockInfoText());
}

void CCamPropetyBase::UpdateTriggerTimeList() { m_triggerTimeList.Set(m_doc->GetTriggerTimeListText()); }

void CCamPropetyBase::UpdateTriggerFrameList() {
  const SBILIST& blocks = m_doc->GetBlockList();
  const int count = blocks.kind == SBILIST::kMultiTrigger ? blocks.GetCount() : 1;
  if (m_doc->GetPlayRecTimeText().empty()) {
    m_triggerFrameList.Set("");
    return;
  }
  std::string zeros;
  for (int i = 0; i < count; ++i) zeros += i == 0 ? "0" : " 0";
  m_triggerFrameList.Set(zeros);
}

void CCamPropetyBase::UpdatePixelBitDepth() { m_pixelBitDepth.Set(m_doc->GetPlayPixelDepthText()); }
void CCamPropetyBase::UpdateRecTriggerMode() { m_recTriggerMode.Set(m_doc->GetPlayRecMethodText()); }
void CCamPropetyBase::UpdateZeloVersion() { m_zeloVersion.Set(m_doc->GetZeloVersionText()); }
void CCamPropetyBase::UpdateBuildDate() { m_buildDate.Set(m_doc->GetBuildDateText()); }
void CCamPropetyBase::UpdateMemorySize() { m_memorySize.Set(m_doc->GetMemorySizeText()); }
void CCamPropetyBase::UpdateRecTriggerTime() { m_recTriggerTime.Set(m_doc->GetRecTriggerTimeText()); }
void CCamPropetyBase::UpdatePlayBackRate() { m_playBackRate.Set(m_doc->GetPlayBackRateText()); }

void CCamPropetyBase::UpdateAOI() {
  const CAESettingParam ae(m_doc->GetPlayAESettingText());
  if (ae.area.empty() || IsRecordingUnavailable()) {
    m_aoi.Hide();
    return;
  }
  m_aoi.Set(ae.area);
}

void CCamPropetyBase::UpdateAEC() {
  const CAESettingParam ae(m_doc->GetPlayAESettingText());
  if (ae.area.empty() || IsRecordingUnavailable()) {
    m_aec.Hide();
    return;
  }
  m_aec.Set(ae.on != 0 ? ae.level : "OFF");
}

void CCamPropetyBase::UpdateRecAOI() {
  const CAESettingParam ae(m_doc->GetAESettingText());
  if (ae.area.empty()) {
    m_recAoi.Hide();
    return;
  }
  m_recAoi.Set(ae.area);
}

void CCamPropetyBase::UpdateRecAEC() {
  const CAESettingParam ae(m_doc->GetAESettingText());
  if (ae.area.empty()) {
    m_recAec.Hide();
    return;
  }
  m_recAec.Set(ae.on != 0 ? ae.level : "OFF");
}

void CCamPropetyBase::UpdateRecRecTriggerMode() { m_recRecTriggerMode.Set(m_doc->GetRecMethodText()); }
void CCamPropetyBase::UpdateTriggerFilter() { m_triggerFilter.Set(FilterText(m_doc->GetTrigFilterText())); }
void CCamPropetyBase::UpdateBlackBalance() { m_blackBalance.Set(m_doc->GetPlayBlackBalanceText()); }
void CCamPropetyBase::UpdateBlackBalanceState() {
  m_blackBalanceState.Set(m_doc->GetBlackBalanceStateText());
}
void CCamPropetyBase::UpdateRecBlackBalance() { m_recBlackBalance.Set(m_doc->GetRecBlackBalanceText()); }

void CCamPropetyBase::UpdateRecordingInformation() {
  const int rate = m_doc->GetFrameRate();
  if (IsRecordingUnavailable()) {
    m_recordingMode.Hide();
    m_fieldHeader.Hide();
    m_eventList.Set("");
    return;
  }
  if (rate == 0) return;
  const SBILIST blocks = ParseDocBlocks();
  if (!blocks.HasBlocks()) {
    m_recordingMode.Hide();
    m_fieldHeader.Hide();
    m_eventList.Hide();
    return;
  }
  const std::string method = m_doc->GetPlayRecMethodText();
  if (blocks.kind != SBILIST::kSingle) {
    m_eventList.Set(WriteBlockEventList(m_doc));
    const bool burst = Contains(method, "BURST");
    m_recordingMode.Set(burst ? "Burst" : "Multi-Trigger");
    m_fieldHeader.Set(burst ? "Top Frame,Top Time,Bottom Frame,Bottom Time,Burst Start Time,"
                              "Burst Interval,Top Absolute Time,Burst Relative Time"
                            : "Top Frame,Top Time,Bottom Frame,Bottom Time,Trigger Time,"
                              "Trigger Interval,T0 Time,Trigger Frame Time");
  } else {
    m_eventList.Set(WriteEventList(m_doc));
    const bool event = Contains(method, "EVENT");
    m_recordingMode.Set(event ? "Event" : "Normal");
    m_fieldHeader.Set(event ? "Frame No.,Absolute Time,Relative Time,Event Time"
                            : "Frame No.,Absolute Time,Relative Time");
  }
}

// ---- event lists ----

std::string CCamPropetyBase::WriteEventList(CDevCtlDoc* doc) {
  const int rate = doc->GetFrameRate();
  const SBILIST blocks = ParseDocBlocks();
  const CTrigTimeList& triggers = doc->triggerTimes;
  const CEventTimeList& events = doc->eventTimes;
  const std::string est = doc->GetPlayEstModeText();
  const bool untimed = est != "OFF" && est != "---";
  const bool eventMode = Contains(doc->GetPlayRecMethodText(), "EVENT");
  const bool trigRelative = doc->GetRelTimeBaseText() == "TRIG";
  int32_t trigger = 0;  // an empty trigger-time list shows the trigger frame +0
  triggers.GetEventId(0, trigger);

  struct Row {
    std::string label;
    int32_t frame;
    bool withEventTime;
    bool isEvent;
  };
  std::vector<Row> rows = {{"Top Frame", doc->GetFirstPos().frame, false, false},
                           {"Bottom Frame", doc->GetLastPos().frame, false, false},
                           {"Trigger Frame", trigger, eventMode, false},
                           {"T0 Frame", 0, false, false}};
  for (int32_t n : FrameNumbers(doc->GetEventFrameText())) {
    if (n != trigger) rows.push_back({"Event", n, eventMode, true});
  }

  AbsTime base, origin;
  if (!untimed && blocks.HasBlocks()) {
    base = blocks.GetFrameAbsTime(rate, blocks.GetBlock(0).blockNo, 0, m_absTimeLayout);
    origin = base;
    if (trigRelative) {
      AbsTime first;
      origin = triggers.GetItem(0, first) ? first : AbsTime();
    }
  }
  std::string out;
  int eventNumber = 0;
  for (const Row& row : rows) {
    std::string absolute = kNoAbsTime, relative = kNoRelTime;
    if (!untimed) {
      const AbsTime at(base, rate, row.frame, m_absTimeLayout);
      absolute = at.Format(m_absTimeLayout);
      relative = RelText(at, origin);
    }
    if (row.withEventTime) {
      if (untimed) {
        relative += std::string(",") + kNoAbsTime;
      } else {
        relative += "," + (row.isEvent ? events.FindTimeText(row.frame) : triggers.FindTimeText(trigger));
      }
    }
    const std::string label = row.isEvent ? "Event(" + std::to_string(++eventNumber) + ")" : row.label;
    out += label + "," + SignedFrame(row.frame) + "," + absolute + "," + relative + "\n";
  }
  return out;
}

std::string CCamPropetyBase::WriteBlockEventList(CDevCtlDoc* doc) {
  const int rate = doc->GetFrameRate();
  const SBILIST blocks = ParseDocBlocks();
  const CTrigTimeList& triggers = doc->triggerTimes;
  const std::string est = doc->GetPlayEstModeText();
  const bool untimed = est != "OFF" && est != "---";
  const bool burst = Contains(doc->GetPlayRecMethodText(), "BURST");
  const bool trigRelative = doc->GetRelTimeBaseText() == "TRIG";

  // The reference time: trigger-time entry 0 when it has a time, else the block's own time in
  // a burst list, else the time of block number 0.
  const auto reference = [&](const SBIITEM& block) {
    AbsTime time;
    if (!triggers.GetItemText(0, 2).empty() && triggers.GetItem(0, time)) return time;
    if (blocks.kind == SBILIST::kBurst) return AbsTime(block.t0Time);
    return blocks.GetFrameAbsTime(rate, 0, 0, m_absTimeLayout);
  };
  const AbsTime e = blocks.GetCount() > 0 ? reference(blocks.GetBlock(0)) : AbsTime();

  std::string out;
  for (int i = 0; i < blocks.GetCount(); ++i) {
    const SBIITEM& block = blocks.GetBlock(i);
    std::string topTime = kNoRelTime, bottomTime = kNoRelTime, triggerTime = kNoAbsTime,
                interval = kNoRelTime, last1 = kNoAbsTime, last2 = kNoAbsTime;
    if (!untimed) {
      const AbsTime bt = blocks.GetFrameAbsTime(rate, block.blockNo, 0, m_absTimeLayout);
      AbsTime tn;
      if (!triggers.GetItem(block.blockNo, tn)) tn = AbsTime();
      if (burst) {
        TimeOffset top = blocks.FrameToOffset(rate, block.recStart);
        top.Format(m_relTimeLayout);
        TimeOffset bottom = blocks.FrameToOffset(rate, block.recEnd);
        bottom.Format(m_relTimeLayout);
        topTime = top.text;
        bottomTime = bottom.text;
      } else {
        const AbsTime& origin = trigRelative ? tn : bt;
        topTime = RelText(AbsTime(bt, rate, block.recStart, m_absTimeLayout), origin);
        bottomTime = RelText(AbsTime(bt, rate, block.recEnd, m_absTimeLayout), origin);
      }
      const AbsTime d(tn, rate, 0, m_absTimeLayout);
      triggerTime = d.Format(m_absTimeLayout);
      interval = RelText(d, e);
      if (burst) {
        last1 = block.t0Time.Format(m_absTimeLayout);
        last2 = RelText(block.t0Time, reference(block));
      } else {
        last1 = AbsTime(bt, rate, 0, m_absTimeLayout).Format(m_absTimeLayout);
        last2 = bt.Format(m_absTimeLayout);
      }
    }
    out += "Block(" + std::to_string(i + 1) + ")," + SignedFrame(block.recStart) + "," + topTime +
           "," + SignedFrame(block.recEnd) + "," + bottomTime + "," + triggerTime + "," +
           interval + "," + last1 + "," + last2 + "\n";
  }
  return out;
}

// ---- JD series ----

namespace {

// "%s(%dus)" of the shutter word and its exposure; "OPEN" at an unknown rate shows "---".
std::string JdShutterText(int32_t value, int rate, const std::string& customText) {
  std::string word;
  int64_t exposure = 0;
  if (value == 0) {
    if (rate == 0) return "OPEN(---)";
    word = "OPEN";
    exposure = 1000000 / rate;
  } else if (value < 0) {
    word = "CUSTOM";
    exposure = DecimalPrefix(customText);
  } else {
    word = std::to_string(value / 1000) + "k";
    exposure = 1000000 / value;
  }
  return word + "(" + std::to_string(exposure) + "us)";
}

}  // namespace

CCamPropetyJd::CCamPropetyJd(CDevCtlDoc* doc) : CCamPropetyBase(doc) { BuildPropertyList(); }

void CCamPropetyJd::BuildPropertyList() {
  const std::pair<const char*, CPropetyItem*> list[] = {
      {"Frame_Rate: ", &m_frameRate},
      {"Frame_Size: ", &m_frameSize},
      {"ZeloVersion:", &m_zeloVersion},
      {"Version: ", &m_version},
      {"BuildDate:", &m_buildDate},
      {"ID: ", &m_id},
      {"CID: ", &m_cid},
      {"MemorySize:", &m_memorySize},
      {"FrameTime: ", &m_frameTime},
      {"TriggerSelect: ", &m_triggerSelect},
      {"CustomTriggerValue: ", &m_customTriggerValue},
      {"RecTriggerTime: ", &m_recTriggerTime},
      {"Scene_No.: ", &m_sceneNo},
      {"Comment: ", &m_comment},
      {"EventFrameList: ", &m_eventFrameList},
      {"Event AbsTime List:", &m_eventAbsTimeList},
      {"RecBeginFrame: ", &m_recBeginFrame},
      {"RecEndFrame: ", &m_recEndFrame},
      {"PlayBeginFrame: ", &m_playBeginFrame},
      {"PlayEndFrame: ", &m_playEndFrame},
      {"PlayBackRate: ", &m_playBackRate},
      {"ShutterSpeed: ", &m_shutterSpeed},
      {"CustomShutterValueNumerator: ", &m_customShutterNumerator},
      {"CustomShutterValueDenominator: ", &m_customShutterDenominator},
      {"SensorTemp: ", &m_sensorTemp},
      {"CameraSN: ", &m_cameraSN},
      {"Blocks : ", &m_blocks},
      {"BlockInfo:", &m_blockInfo},
      {"ESTMode: ", &m_estMode},
      {"TriggerTimeList : ", &m_triggerTimeList},
      {"TriggerFrameList: ", &m_triggerFrameList},
      {"VideoFormat: ", &m_videoFormat},
      {"ExposureTiming: ", &m_exposureTiming},
      {"Pixel Bit Depth: ", &m_pixelBitDepth},
      {"Rec Trigger Mode: ", &m_recTriggerMode},
      {"AOI: ", &m_aoi},
      {"AEC: ", &m_aec},
      {"AE CYCLE: ", &m_aeCycle},
      {"REC ShutterSpeed: ", &m_recShutterSpeed},
      {"", &m_header},
      {"REC CustomShutterValueNumerator: ", &m_recCustomShutterNumerator},
      {"REC CustomShutterValueDenominator: ", &m_recCustomShutterDenominator},
      {"REC AOI: ", &m_recAoi},
      {"REC AEC: ", &m_recAec},
      {"REC AE CYCLE: ", &m_recAeCycle},
      {"REC ExporsureTiming: ", &m_recExposureTiming},
      {"REC Pixel Bit Depth: ", &m_recPixelBitDepth},
      {"REC Rec Trigger Mode:  ", &m_recRecTriggerMode},
      {"REC ESTMode: ", &m_recEstMode},
      {"", &m_header},
      {kHeaderLabel, &m_header},
      {"Recording Mode: ", &m_recordingMode},
      {"Field,", &m_fieldHeader},
      {"", &m_eventList},
  };
  for (const auto& [label, item] : list) AppendProperty(label, item);
}

void CCamPropetyJd::Update() {
  CCamPropetyBase::Update();
  UpdateAECycle();
  UpdateRecAECycle();
}

void CCamPropetyJd::UpdateCustomTriggerValue() {
  m_customTriggerValue.Set(std::to_string(m_doc->GetTriggerValue()));
}
void CCamPropetyJd::UpdateShutterSpeed() {
  m_shutterSpeed.Set(JdShutterText(m_doc->GetParamLong(3023), m_doc->GetFrameRate(),
                                   m_doc->GetPlayCustomShutterText()));
}
void CCamPropetyJd::UpdateCustomShutterNumerator() {
  m_customShutterNumerator.Set(std::to_string(m_doc->GetParamLong(3034)));
}
void CCamPropetyJd::UpdateCustomShutterDenominator() {
  m_customShutterDenominator.Set(std::to_string(m_doc->GetParamLong(3036)));
}
void CCamPropetyJd::UpdateESTMode() { m_estMode.Set(m_doc->GetPlayEstModeText() == "ON" ? "ON" : "OFF"); }
void CCamPropetyJd::UpdateVideoFormat() { m_videoFormat.Set("VGA"); }
void CCamPropetyJd::UpdateExposureTiming() { m_exposureTiming.Set(m_doc->GetPlayExpModeText()); }
void CCamPropetyJd::UpdateRecShutterSpeed() {
  m_recShutterSpeed.Set(JdShutterText(m_doc->GetParamLong(2019), DecimalPrefix(m_doc->GetFrameRateText()),
                                      m_doc->GetRecCustomShutterText()));
}
void CCamPropetyJd::UpdateRecCustomShutterNumerator() {
  if (!Debug()) {
    m_recCustomShutterNumerator.Hide();
    return;
  }
  m_recCustomShutterNumerator.Set(std::to_string(m_doc->GetParamLong(2030)));
}
void CCamPropetyJd::UpdateRecCustomShutterDenominator() {
  if (!Debug()) {
    m_recCustomShutterDenominator.Hide();
    return;
  }
  m_recCustomShutterDenominator.Set(std::to_string(m_doc->GetParamLong(2032)));
}
void CCamPropetyJd::UpdateRecExposureTiming() { m_recExposureTiming.Set(m_doc->GetExpModeText()); }
void CCamPropetyJd::UpdateRecPixelBitDepth() { m_recPixelBitDepth.Set("10bit"); }
void CCamPropetyJd::UpdateRecESTMode() { m_recEstMode.Set(m_doc->GetEstModeText() == "ON" ? "ON" : "OFF"); }

void CCamPropetyJd::UpdateAECycle() {
  const CAESettingParam ae(m_doc->GetPlayAESettingText());
  if (ae.area.empty() || IsRecordingUnavailable()) {
    m_aeCycle.Hide();
    return;
  }
  m_aeCycle.Set(std::to_string(ae.value));
}

void CCamPropetyJd::UpdateRecAECycle() {
  const CAESettingParam ae(m_doc->GetAESettingText());
  if (ae.area.empty()) {
    m_recAeCycle.Hide();
    return;
  }
  m_recAeCycle.Set(std::to_string(ae.value));
}

// ---- VOKA Eye ----

CCamPropetyV4::CCamPropetyV4(CDevCtlDoc* doc) : CCamPropetyBase(doc) { BuildPropertyList(); }

void CCamPropetyV4::BuildPropertyList() {
  const std::pair<const char*, CPropetyItem*> list[] = {
      {"Frame_Rate: ", &m_frameRate},
      {"Frame_Size: ", &m_frameSize},
      {"TriggerSelect: ", &m_triggerSelect},
      {"Trigger Filter: ", &m_triggerFilter},
      {"RecTriggerTime: ", &m_recTriggerTime},
      {"Comment: ", &m_comment},
      {"RecBeginFrame: ", &m_recBeginFrame},
      {"RecEndFrame: ", &m_recEndFrame},
      {"PlayBeginFrame: ", &m_playBeginFrame},
      {"PlayEndFrame: ", &m_playEndFrame},
      {"ShutterSpeed: ", &m_shutterSpeed},
      {"Trigger IF: ", &m_triggerIf},
      {"Pixel Bit Depth: ", &m_pixelBitDepth},
      {"Black Balance: ", &m_blackBalance},
      {"Black Balance State: ", &m_blackBalanceState},
      {"REC ShutterSpeed: ", &m_v4RecShutterSpeed},
      {"REC Black Blance:  ", &m_recBlackBalance},
  };
  for (const auto& [label, item] : list) AppendProperty(label, item);
}

void CCamPropetyV4::Update() {
  CCamPropetyBase::Update();
  UpdateTriggerIF();
  UpdateBlackBalance();
  UpdateBlackBalanceState();
  UpdateRecShutterSpeed();
  UpdateRecBlackBalance();
}

void CCamPropetyV4::UpdateRecTriggerTime() { m_recTriggerTime.Set(m_doc->GetPlayRecTriggerTimeText()); }
void CCamPropetyV4::UpdateRecShutterSpeed() { m_v4RecShutterSpeed.Set(m_doc->GetRecShutterText()); }
void CCamPropetyV4::UpdateTriggerIF() {
  m_triggerIf.Set(m_doc->GetTrigIfTypeText() + " " + m_doc->GetTrigIfPolarity1Text());
}

}  // namespace pelmora
