#pragma once
// The lines both recorded-file information texts of this server (WK and QV) start with: the
// labels and items in the order they are shown, the order their values are read in, and the
// image-intensifier lines neither camera family has. The item set is the shared text class's;
// the image-trigger line is each text's own.

#include <array>
#include <utility>

#include "common/PropetyBase.h"
#include "fcdl/PkvProp.h"

namespace zelov56 {

using PropLine = std::pair<const char*, pelmora::CPropetyItem*>;

template <class Items>
auto ServerPropLines(Items& it, pelmora::CPropetyItem& recordingHeader, pelmora::CPropetyItem& imageTrigger) {
  return std::to_array<PropLine>({
      {"Frame_Rate: ", &it.FrameRate},
      {"Frame_Size: ", &it.FrameSize},
      {"Type: ", &it.Type},
      {"Version: ", &it.Version},
      {"ID: ", &it.Id},
      {"CID: ", &it.Cid},
      {"PKVD_Version: ", &it.PkvdVersion},
      {"PKVD_Length: ", &it.PkvdLength},
      {"Media_Type: ", &it.MediaType},
      {"FrameTime: ", &it.FrameTime},
      {"TriggerSelect: ", &it.TriggerSelect},
      {"CustomTriggerValue: ", &it.CustomTriggerValue},
      {"TopFrame: ", &it.TopFrame},
      {"BottomFrame: ", &it.BottomFrame},
      {"Frames: ", &it.Frames},
      {"Rec_Time: ", &it.RecTime},
      {"Scene_No.: ", &it.SceneNo},
      {"Comment: ", &it.Comment},
      {"EventFrameList: ", &it.EventFrameList},
      {"EventTimeList: ", &it.EventTimeList},
      {"Event AbsTime List:", &it.EventAbsTimeList},
      {"RecBeginFrame: ", &it.RecBeginFrame},
      {"RecEndFrame: ", &it.RecEndFrame},
      {"ShutterSpeed: ", &it.ShutterSpeed},
      {"CustomShutterValueNumerator: ", &it.ShutterNumerator},
      {"CustomShutterValueDenominator: ", &it.ShutterDenominator},
      {"SensorTemp: ", &it.SensorTemp},
      {"CameraSN: ", &it.CameraSN},
      {"Blocks : ", &it.Blocks},
      {"BlockInfo:", &it.BlockInfo},
      {"ESTMode: ", &it.ESTMode},
      {"TriggerTimeList : ", &it.TriggerTimeList},
      {"TriggerFrameList: ", &it.TriggerFrameList},
      {"SyncStatus: ", &it.SyncStatus},
      {"VideoFormat: ", &it.VideoFormat},
      {"ExposureTiming: ", &it.ExposureTiming},
      {"Pixel Bit Depth: ", &it.PixelBitDepth},
      {"Sensor Filter: ", &it.SensorFilter},
      {"Rec Trigger Mode: ", &it.RecTriggerMode},
      {"RGB Matrix: ", &it.RgbMatrix},
      {"Luminance encoding: ", &it.LuminanceEncoding},
      {"AOI: ", &it.Aoi},
      {"ImageTrigger:  ", &imageTrigger},
      {"AEC: ", &it.Aec},
      {fcdl::CPkvProp::kRecordingHeading, &recordingHeader},
      {"", &it.RecordingList},
      {"IIGate: ", &it.IIGate},
      {"IIExposure: ", &it.IIExposure},
      {"IIExposureInterval: ", &it.IIExposureInterval},
      {"IIExposureCount: ", &it.IIExposureCount},
      {"IIAutoShutdown: ", &it.IIAutoShutdown},
      {"IIWarningLevel: ", &it.IIWarningLevel},
      {"IIProtectLevel: ", &it.IIProtectLevel},
      {"IITimeoutProtect: ", &it.IITimeoutProtect},
  });
}

// Reads the values of the shared lines, in the order the texts read them.
template <class Prop>
void ReadServerPropValues(Prop& p) {
  p.GetFrameRate();
  p.GetFrameSize();
  p.GetVersion();
  p.GetId();
  p.GetCid();
  p.GetFrameTime();
  p.GetTriggerSelect();
  p.GetCustomTriggerValue();
  p.GetSceneNo();
  p.GetComment();
  p.GetEventLists();
  p.GetEventAbsTimeList();
  p.GetRecBeginFrame();
  p.GetRecEndFrame();
  p.GetShutterSpeed();
  p.GetShutterNumerator();
  p.GetShutterDenominator();
  p.GetSensorTemp();
  p.GetCameraSN();
  p.GetBlocks();
  p.GetBlockInfo();
  p.GetESTMode();
  p.GetTriggerTimeList();
  p.GetTriggerFrameList();
  p.GetExposureTiming();
  p.GetRecTriggerMode();
  p.GetAec();
  p.GetPixelBitDepth();
  p.GetType();
  p.GetPkvdVersion();
  p.GetPkvdLength();
  p.GetMediaType();
  p.GetTopFrame();
  p.GetBottomFrame();
  p.GetFrames();
  p.GetRecTime();
  p.GetSyncStatus();
  p.GetSensorFilter();
  p.GetRgbMatrix();
  p.GetLuminanceEncoding();
  p.GetImageTrigger();
  p.GetVideoFormat();
  p.GetAoi();
  p.GetRecordingList();
}

// Neither camera family has an image intensifier: its lines stay out of the text.
template <class Items>
void HideIntensifierLines(Items& it) {
  for (pelmora::CPropetyItem* i : {&it.IIGate, &it.IIExposure, &it.IIExposureInterval, &it.IIExposureCount,
                                   &it.IIAutoShutdown, &it.IIWarningLevel, &it.IIProtectLevel, &it.IITimeoutProtect})
    i->Hide();
}

}  // namespace zelov56
