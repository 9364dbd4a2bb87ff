// The property list of a recording and its read operations.
#include "pelmora/pkvdinfo/PkvdPropetyBase.h"

#include <cstdlib>

#include "common/CameraModels.h"
#include "common/FrameTime.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvdinfo/TrigTimeListText.h"
#include "pelmora/pkvdinfo/src/InfoText.h"
#include "platform/com/dispatch_driver.h"

namespace pelmora {

using pkvdinfo_detail::Printf;

CPkvdPropetyBase::CPkvdPropetyBase(PkvdInfoDocument& document)
    : m_document(document), m_client(document.GetClient()) {
  CPkvdPropetyBase::BuildPropertyList();
}

void CPkvdPropetyBase::BuildPropertyList() {
  const std::pair<const char*, CPropetyItem*> entries[] = {
      {"Frame_Rate: ", &FrameRate},
      {"Frame_Size: ", &FrameSize},
      {"Type: ", &Type},
      {"Version: ", &Version},
      {"ID: ", &Id},
      {"CID: ", &Cid},
      {"PKVD_Version: ", &PkvdVersion},
      {"PKVD_Length: ", &PkvdLength},
      {"Media_Type: ", &MediaType},
      {"FrameTime: ", &FrameTime},
      {"TriggerSelect: ", &TriggerSelect},
      {"CustomTriggerValue: ", &CustomTriggerValue},
      {"TopFrame: ", &TopFrame},
      {"BottomFrame: ", &BottomFrame},
      {"Frames: ", &Frames},
      {"Rec_Time: ", &RecTime},
      {"Scene_No.: ", &SceneNo},
      {"Comment: ", &Comment},
      {"EventFrameList: ", &EventFrameList},
      {"EventTimeList: ", &EventTimeList},
      {"Event AbsTime List:", &EventAbsTimeList},
      {"RecBeginFrame: ", &RecBeginFrame},
      {"RecEndFrame: ", &RecEndFrame},
      {"ShutterSpeed: ", &ShutterSpeed},
      {"CustomShutterValueNumerator: ", &ShutterNumerator},
      {"CustomShutterValueDenominator: ", &ShutterDenominator},
      {"SensorTemp: ", &SensorTemp},
      {"CameraSN: ", &CameraSN},
      {"Blocks : ", &Blocks},
      {"BlockInfo:", &BlockInfo},
      {"ESTMode: ", &ESTMode},
      {"TriggerTimeList : ", &TriggerTimeList},
      {"TriggerFrameList: ", &TriggerFrameList},
      {"SyncStatus: ", &SyncStatus},
      {"VideoFormat: ", &VideoFormat},
      {"ExposureTiming: ", &ExposureTiming},
      {"Pixel Bit Depth: ", &PixelBitDepth},
      {"Sensor Filter: ", &SensorFilter},
      {"Rec Trigger Mode: ", &RecTriggerMode},
      {"RGB Matrix: ", &RgbMatrix},
      {"Luminance encoding: ", &LuminanceEncoding},
      {"AOI: ", &Aoi},
      {"ImageTrigger:  ", &ImageTrigger},
      {"AEC: ", &Aec},
      {kHeaderLabel, &m_header},
      {"Recording Mode: ", &RecordingMode},
      {"Field,", &Field},
      {"", &Table},
      {"IIGate: ", &IIGate},
      {"IIExposure: ", &IIExposure},
      {"IIExposureInterval: ", &IIExposureInterval},
      {"IIExposureCount: ", &IIExposureCount},
      {"IIAutoShutdown: ", &IIAutoShutdown},
      {"IIWarningLevel: ", &IIWarningLevel},
      {"IIProtectLevel: ", &IIProtectLevel},
      {"IITimeoutProtect: ", &IITimeoutProtect},
  };
  for (const auto& [label, item] : entries) AppendProperty(label, item);
}

void CPkvdPropetyBase::ReadProperties() {
  ReadFrameRate();
  ReadFrameSize();
  ReadVersion();
  ReadId();
  ReadCid();
  ReadFrameTime();
  ReadTriggerSelect();
  ReadCustomTriggerValue();
  ReadSceneNo();
  ReadComment();
  ReadEventLists();
  ReadEventAbsTimeList();
  ReadRecBeginFrame();
  ReadRecEndFrame();
  ReadShutterSpeed();
  ReadShutterNumerator();
  ReadShutterDenominator();
  ReadSensorTemp();
  ReadCameraSN();
  ReadBlocks();
  ReadBlockInfo();
  ReadESTMode();
  ReadTriggerTimeList();
  ReadTriggerFrameList();
  ReadExposureTiming();
  ReadRecTriggerMode();
  ReadAec();
  ReadPixelBitDepth();
  ReadType();
  ReadPkvdVersion();
  ReadPkvdLength();
  ReadMediaType();
  ReadTopFrame();
  ReadBottomFrame();
  ReadFrames();
  ReadRecTime();
  ReadSyncStatus();
  ReadSensorFilter();
  ReadRgbMatrix();
  ReadLuminanceEncoding();
  ReadImageTrigger();
  ReadVideoFormat();
  ReadAoi();
  ReadRecordingMode();
  ReadIIGate();
  ReadIIExposure();
  ReadIIExposureInterval();
  ReadIIExposureCount();
  ReadIIGain();
  ReadIIProtect();
  ReadIIAutoShutdown();
  ReadIIWarningLevel();
  ReadIIProtectLevel();
  ReadIITimeoutProtect();
}

int32_t CPkvdPropetyBase::GetFrameRate() { return m_client.GetFrameRate(); }

void CPkvdPropetyBase::ReadFrameRate() {
  FrameRate.Set(Printf("%ld", static_cast<long>(GetFrameRate())));
  RecFrameRate.text = FrameRate.text;
  RecFrameRate.shown = FrameRate.shown;
}

void CPkvdPropetyBase::ReadFrameSize() {
  const uint32_t v = static_cast<uint32_t>(m_client.GetDispPixcels());
  FrameSize.Set(Printf("%dx%d", static_cast<int>(v >> 16), static_cast<int>(v & 0xFFFF)));
}

void CPkvdPropetyBase::ReadVersion() { Version.Set(m_client.GetDrpVersion()); }
void CPkvdPropetyBase::ReadId() { Id.Set(m_client.GetDrpId()); }
void CPkvdPropetyBase::ReadCid() { Cid.Set(m_client.GetDrpFirmwareSN()); }
void CPkvdPropetyBase::ReadFrameTime() { FrameTime.Set(m_client.GetFrameTime() != 0 ? "EXPOSURE" : "TRIGGER"); }

void CPkvdPropetyBase::ReadTriggerSelect() {
  static const char* const kNames[] = {"START", "CENTER", "END", "CUSTOM", "BURST"};
  const int16_t v = m_client.GetTriggerSelect();
  TriggerSelect.Set(v >= 0 && v <= 4 ? kNames[v] : "???");
}

void CPkvdPropetyBase::ReadCustomTriggerValue() {
  CustomTriggerValue.Set(Printf("%ld", static_cast<long>(m_client.GetTriggerValue())));
}

void CPkvdPropetyBase::ReadSceneNo() { SceneNo.Set(Printf("%ld", static_cast<long>(m_client.GetSceneNumber()))); }
void CPkvdPropetyBase::ReadComment() { Comment.Set(m_client.GetComment()); }
void CPkvdPropetyBase::ReadEventLists() { MakeEventLists(EventFrameList, EventTimeList); }

void CPkvdPropetyBase::ReadEventAbsTimeList() { ReadEventAbsTimes(&CPkvdFcClient::GetEventInfo); }

void CPkvdPropetyBase::ReadEventAbsTimes(std::string (CPkvdFcClient::*read)()) {
  try {
    const std::string info = (m_client.*read)();
    TriggerTimeTable events;
    ParseEventTimes(info, m_document.GetEventTimeFlag(), events);
    EventAbsTimeList.Set(events.Count() > 0 ? info : std::string());
  } catch (const platform::com::ComException&) {
    // A failed call leaves the line as it was.
  }
}

namespace {

// The first recorded frame of the list's first valid block, or the last one of its last; -1 when
// no block is valid.
std::string RecordedFrame(const SBILIST& list, bool first) {
  FramePos start, end;
  if (!GetRecordedPositions(list, start, end)) return "-1";
  return Printf("%ld", static_cast<long>(first ? start.frame : end.frame));
}

}  // namespace

void CPkvdPropetyBase::ReadRecBeginFrame() { RecBeginFrame.Set(RecordedFrame(m_document.GetSceneList(), true)); }
void CPkvdPropetyBase::ReadRecEndFrame() { RecEndFrame.Set(RecordedFrame(m_document.GetSceneList(), false)); }

std::string ShutterSpeedText(int32_t speed) {
  if (speed == 0) return "OPEN";
  if (speed == -1) return "CUSTOM";
  const long k = speed / 1000;
  const int h = (speed % 1000) / 100;
  if (k != 0 && h != 0) return Printf("%ld.%dk", k, h);
  if (k != 0) return Printf("%ldk", k);
  return Printf("%ld", static_cast<long>(speed));
}

void CPkvdPropetyBase::ReadShutterSpeed() {
  const int32_t speed = m_client.GetShutterSpeed();
  const int32_t ii = m_client.GetIISupport();
  const int32_t rate = m_client.GetFrameRate();
  const std::string text = ShutterSpeedText(speed);
  if (speed == -999 && ii != 0) {
    ShutterSpeed.Set("---(---)");
    return;
  }
  ShutterSpeed.Set(Printf("%s(%sus)", text.c_str(), m_document.GetExposureMicroseconds(text, rate).c_str()));
}

void CPkvdPropetyBase::ReadShutterNumerator() {
  const bool none = m_client.GetShutterSpeed() == -999 && m_client.GetIISupport() != 0;
  ShutterNumerator.Set(none ? "---" : Printf("%ld", static_cast<long>(m_client.GetShutterValueNumerator())));
}

void CPkvdPropetyBase::ReadShutterDenominator() {
  const bool none = m_client.GetShutterSpeed() == -999 && m_client.GetIISupport() != 0;
  ShutterDenominator.Set(none ? "---" : Printf("%ld", static_cast<long>(m_client.GetShutterValueDenominator())));
}

void CPkvdPropetyBase::ReadSensorTemp() { SensorTemp.Set(Printf("%ld", static_cast<long>(m_client.GetSensorTemp()))); }
void CPkvdPropetyBase::ReadCameraSN() { CameraSN.Set(Printf("%04d", static_cast<int>(m_client.GetCameraSN()))); }
void CPkvdPropetyBase::ReadBlocks() { Blocks = MakeBlocksText(); }
void CPkvdPropetyBase::ReadBlockInfo() { BlockInfo = MakeBlockInfoText(); }

void CPkvdPropetyBase::ReadESTMode() {
  static const char* const kNames[] = {"OFF", "ON", "EST1", "EST2"};
  const int16_t v = m_client.GetESTMode();
  ESTMode.Set(v >= 0 && v <= 3 ? kNames[v] : "---");
}

void CPkvdPropetyBase::ReadTriggerTimeList() { TriggerTimeList.Set(m_document.GetTriggerTimeListText()); }

void CPkvdPropetyBase::ReadTriggerFrameList() {
  if (!m_document.HasTriggerFrames()) {
    TriggerFrameList.Hide();
    return;
  }
  const SBILIST list = m_document.GetBlockList();
  const std::vector<int32_t> vector = m_document.GetTriggerFrameVector();
  const bool fromVector = vector.size() == list.blocks.size();
  std::string text;
  for (size_t i = 0; i < list.blocks.size(); ++i) {
    const SBIITEM& block = list.blocks[i];
    if (!block.IsDownloadRangeValid()) {
      text += "--- ";
    } else {
      int32_t frame = 0;
      if (m_document.GetBlockTriggerFrame(block.blockNo, frame) != 0)
        text += Printf("%ld ", static_cast<long>(fromVector ? vector[i] : frame));
      else
        text += "??? ";
    }
    if (list.kind == SBILIST::kBurst) break;
  }
  TriggerFrameList.Set(text);
}

void CPkvdPropetyBase::ReadExposureTiming() {
  std::string text;
  try {
    text = m_client.GetExposureTimming();
  } catch (const platform::com::ComException&) {
    text.clear();
  }
  ExposureTiming.Set(text.empty() ? "LEGACY" : text);
}

void CPkvdPropetyBase::ReadRecTriggerMode() { RecTriggerMode.Set(m_client.GetRecMethod()); }
void CPkvdPropetyBase::ReadAoi() { Aoi.Set(m_client.GetAEMarea()); }

void CPkvdPropetyBase::ReadAec() {
  const std::string mode = m_client.GetAEMode();
  if (mode.empty()) {
    Aec.Hide();
    return;
  }
  Aec.Set(mode == "OFF" ? std::string("OFF") : m_client.GetAELevel());
}

void CPkvdPropetyBase::ReadPixelBitDepth() { PixelBitDepth.Set("10bit"); }
void CPkvdPropetyBase::ReadVideoFormat() { VideoFormat.Set("VGA"); }

void CPkvdPropetyBase::ReadRecordingMode() {
  if (!m_document.HasTimeBase()) return;
  SBILIST list;
  list.Parse(m_document.GetBlockList().kind, m_document.GetBlockInfoText(), m_document.GetTimeAccuracyFlag());
  if (!list.HasBlocks()) {
    Table.Hide();
    return;
  }
  const std::string method = m_client.GetRecMethod();
  if (list.kind != SBILIST::kSingle) {
    Table.Set(MakeTriggerTimeTable(m_document));
    const bool burst = method.find("BURST") != std::string::npos;
    RecordingMode.Set(burst ? "Burst" : "Multi-Trigger");
    Field.Set(burst ? "Top Frame,Top Time,Bottom Frame,Bottom Time,Burst Start Time,Burst Interval,"
                      "Top Absolute Time,Burst Relative Time"
                    : "Top Frame,Top Time,Bottom Frame,Bottom Time,Trigger Time,Trigger Interval,T0 Time,"
                      "Trigger Frame Time");
  } else {
    Table.Set(MakeFrameTimeTable(m_document));
    const bool event = method.find("EVENT") != std::string::npos;
    RecordingMode.Set(event ? "Event" : "Normal");
    Field.Set(event ? "Frame No.,Absolute Time,Relative Time,Event Time" : "Frame No.,Absolute Time,Relative Time");
  }
}

namespace {

// Image-intensifier lines show only with an intensifier fitted.
bool ShowIntensifier(CPkvdFcClient& client, CPropetyItem& item) {
  if (client.GetIISupport() == 1) return true;
  item.Hide();
  return false;
}

}  // namespace

void CPkvdPropetyBase::ReadIIGate() {
  if (ShowIntensifier(m_client, IIGate)) IIGate.Set(m_client.GetIIGate() + "ns");
}

void CPkvdPropetyBase::ReadIIExposureInterval() {
  if (ShowIntensifier(m_client, IIExposureInterval)) IIExposureInterval.Set(m_client.GetIIExposureInterval() + "ns");
}

void CPkvdPropetyBase::ReadIIExposure() {
  if (!ShowIntensifier(m_client, IIExposure)) return;
  const int16_t v = m_client.GetIIExposure();
  IIExposure.Set(v == 0 ? "Single" : v == 1 ? "Multi" : "");
}

#define READ_II_NUMBER(Operation, Item, Getter)                                          \
  void CPkvdPropetyBase::Operation() {                                                   \
    if (ShowIntensifier(m_client, Item)) Item.Set(Printf("%d", int{m_client.Getter()})); \
  }

READ_II_NUMBER(ReadIIExposureCount, IIExposureCount, GetIIExposureCount)
READ_II_NUMBER(ReadIIGain, IIGain, GetIIGain)
READ_II_NUMBER(ReadIIProtect, IIProtect, GetIIProtect)
READ_II_NUMBER(ReadIIAutoShutdown, IIAutoShutdown, GetIIAutoShutDown)
READ_II_NUMBER(ReadIIWarningLevel, IIWarningLevel, GetIIWarningLevel)
READ_II_NUMBER(ReadIIProtectLevel, IIProtectLevel, GetIIProtectLevel)
READ_II_NUMBER(ReadIITimeoutProtect, IITimeoutProtect, GetIITimeoutProtect)

#undef READ_II_NUMBER

void CPkvdPropetyBase::ReadType() {
  std::string text = GetCameraModelText(m_client.GetDrpType());
  if (m_client.GetIISupport() != 0) text += "(I.I.)";
  Type.Set(text);
}

void CPkvdPropetyBase::ReadPkvdVersion() { PkvdVersion.Set(Printf("%x", static_cast<unsigned>(m_client.GetPKVDVersion()))); }
void CPkvdPropetyBase::ReadPkvdLength() { PkvdLength.Set(m_client.GetPKVDLength() + " Bytes"); }
void CPkvdPropetyBase::ReadMediaType() { MediaType.Set(m_client.GetMediaType()); }
void CPkvdPropetyBase::ReadTopFrame() { TopFrame.Set(RecordedFrame(m_document.GetBlockList(), true)); }
void CPkvdPropetyBase::ReadBottomFrame() { BottomFrame.Set(RecordedFrame(m_document.GetBlockList(), false)); }
void CPkvdPropetyBase::ReadFrames() {
  const long frames = m_client.GetNumFrames();
  const long inHeader = m_client.GetFramesInHeader();
  // A file cut inside its frames opens with the whole frames it holds; the line says so.
  Frames.Set(inHeader > frames ? m_document.GetCutShortFramesText(frames, inHeader) : Printf("%ld", frames));
}
void CPkvdPropetyBase::ReadRecTime() { RecTime.Set(m_document.GetRecTimeText()); }
void CPkvdPropetyBase::ReadSyncStatus() { SyncStatus.Set(m_client.GetSyncStatus()); }
void CPkvdPropetyBase::ReadSensorFilter() { SensorFilter.Set(m_client.GetSensorType()); }

void CPkvdPropetyBase::ReadRgbMatrix() {
  try {
    RgbMatrix.Set(m_client.GetRGBMatrixCorrect() == 1 ? "ON" : "OFF");
  } catch (const platform::com::ComException&) {
    // A failed call leaves the line as it was.
  }
}

void CPkvdPropetyBase::ReadLuminanceEncoding() {
  const std::string name = m_document.GetLutName();
  if (name.empty())
    LuminanceEncoding.Hide();
  else
    LuminanceEncoding.Set(name);
}

void CPkvdPropetyBase::ReadImageTrigger() {
  const std::string aeMode = m_client.GetAEMode();
  const std::string mode = m_client.GetImageTrigMode();
  if (aeMode.empty() || mode.empty()) {
    ImageTrigger.Hide();
    return;
  }
  ImageTrigger.Set(mode == "ON" ? m_client.GetImageTrigLevel() : mode);
}

}  // namespace pelmora
