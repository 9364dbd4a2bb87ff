#include "pelmora/setdlg/SyncRecDocCameras.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kSdDocQv = 1, kSdDocWk = 5, kSdDocJd = 6;

bool SdIsQv8(CDevCtlDoc* doc) { return doc->m_tableEntry.devType.find("qv8") != std::string::npos; }
bool SdIsV5Family(CDevCtlDoc* doc) { return doc->GetDocType() == kSdDocQv || doc->GetDocType() == kSdDocWk; }

int SdPolarityCode(const std::string& camera) { return camera == "POSI" ? 2 : camera == "NEGA" ? 1 : -2; }

// Tenths of a microsecond as the camera keeps them, shown in microseconds; empty when the
// camera gave no number.
std::string SdTenthsToMicros(const std::string& tenths) {
  if (tenths.empty() || tenths == "---") return {};
  char* end = nullptr;
  const double value = std::strtod(tenths.c_str(), &end);
  if (end == tenths.c_str()) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%0.1f", value * 0.1);
  return text;
}

// "a,b,c" into its three fields (missing fields empty).
void SdSplit3(const std::string& text, std::string& a, std::string& b, std::string& c) {
  std::string* fields[] = {&a, &b, &c};
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t comma = text.find(',', start);
    *fields[i] = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (comma == std::string::npos) {
      for (int j = i + 1; j < 3; ++j) fields[j]->clear();
      return;
    }
    start = comma + 1;
  }
}

}  // namespace

std::string CSyncRecDocCameras::SyncSource(CDevCtlDoc* doc) { return doc->GetEstSyncText(); }

std::string CSyncRecDocCameras::EstViewText(CDevCtlDoc* doc) {
  const std::string camera = doc->GetEstViewText();
  if (camera == "INT") return LoadString(4265);
  if (camera == "EST") return LoadString(4266);
  return camera;
}

bool CSyncRecDocCameras::IsTriggerReset(CDevCtlDoc* doc) { return SdIsQv8(doc) && doc->GetTrigSyncText() == "ON"; }

std::string CSyncRecDocCameras::CameraTimeText(CDevCtlDoc* doc) { return doc->GetCameraTimeText(); }

std::string CSyncRecDocCameras::ExposureTimingText(CDevCtlDoc* doc) { return doc->GetExposureTimingDisplayText(); }

std::string CSyncRecDocCameras::ExposurePhaseText(CDevCtlDoc* doc) { return doc->GetExposurePhaseText(); }

CIoParam CSyncRecDocCameras::Assignment(CDevCtlDoc* doc) {
  CIoParam io;
  if (!doc->m_tableEntry.IsQvSeries()) return io;
  io.ParseEstSelect(doc->GetLastEstModeText());
  io.estJ1 = SdPolarityCode(doc->GetEst1InputText());
  io.estJ3 = SdPolarityCode(doc->GetEst2InputText());
  if (std::string filter = SdTenthsToMicros(doc->GetEstFilterText()); !filter.empty()) io.estFilter = filter;
  const bool qv8 = SdIsQv8(doc);
  io.ParseTriggerSelect(qv8 ? doc->GetTrigIfExTypeText() : doc->GetTrigIfTypeText());
  io.triggerJ1 = SdPolarityCode(qv8 ? doc->GetTrigIfExPolarity1Text() : doc->GetTrigIfPolarity1Text());
  // TRIG2's "POSI" is current on (2), "NEGA" current off (1).
  io.triggerJ3 = SdPolarityCode(qv8 ? doc->GetTrigIfExPolarity2Text() : doc->GetTrigIfPolarity2Text());
  if (std::string filter = SdTenthsToMicros(doc->GetTrigFilterText()); !filter.empty()) io.triggerFilter = filter;
  return io;
}

std::vector<std::string> CSyncRecDocCameras::ListOf(CDevCtlDoc* doc, List list) {
  std::vector<std::string> items;
  switch (list) {
    case List::SyncSignal:
      if (SdIsV5Family(doc)) doc->GetSyncSignalList(items);
      break;
    case List::EstView: doc->GetEstViewList(items); break;
    case List::ExposureTiming: doc->GetExposureTimingList(items); break;
    case List::CameraTime: doc->GetCameraTimeList(items); break;
  }
  return items;
}

void CSyncRecDocCameras::Set(CDevCtlDoc* doc, Write what, const std::string& text) {
  const bool jd = doc->GetDocType() == kSdDocJd;
  auto notify = [doc](std::initializer_list<int> ids) {
    for (int id : ids) SendParamChanged(doc, id);
  };
  switch (what) {
    case Write::FrameTime:
      doc->SetFrameTimeDisplay(text);
      notify({jd ? 1086 : 1071});
      break;
    case Write::SyncSource:
      if (SdIsQv8(doc) && doc->GetEstSyncText() != text) doc->SetSyncSource(text);
      break;
    case Write::EstMode:
      doc->SetEstModeText(text);
      notify({jd ? 2041 : 2036});
      break;
    case Write::EstView:
      doc->SetEstView(text);
      notify({2068});
      break;
    case Write::CameraTime:
      doc->SetCameraTime(text);
      if (jd) notify({1043});
      else notify({2076, 1085, 1078});
      break;
    case Write::ExposureTiming:
      doc->SetExposureTiming(text);
      notify({jd ? 2064 : 2056});
      break;
    case Write::TimeStamp:
      doc->SetTimeStamp(text);
      notify({2060});
      break;
    case Write::ExposurePhase:
      doc->SetExposurePhase(text);
      notify({2058});
      break;
    case Write::DisplayVideoTime:
      doc->SetDisplayVideoTime(text);
      notify({1098});
      break;
    case Write::EstParam: {
      std::string select, in1, in2;
      SdSplit3(text, select, in1, in2);
      doc->SetESTSettings(select, in1, in2);
      notify({2036});
      break;
    }
    case Write::EstFilter:
      doc->SetEstFilter(text);
      notify({1096});
      break;
    case Write::TrigIf: {
      std::string select, trig1, trig2;
      SdSplit3(text, select, trig1, trig2);
      if (auto* v5 = dynamic_cast<CZeloV5Doc*>(doc)) {
        if (SdIsQv8(doc)) {
          v5->SetTrigIfEx(select, trig1, trig2);
        } else {
          v5->SetTrigIf(select, trig1, trig2);
        }
      }
      notify({SdIsQv8(doc) ? 1105 : 1066});
      break;
    }
    case Write::TriggerFilter:
      doc->SetTriggerFilter(text);
      notify({1095});
      break;
  }
}

std::string CSyncRecDocCameras::EstModeText(CDevCtlDoc* doc) { return doc->GetEstModeText(); }

std::string CSyncRecDocCameras::FrameTimeText(CDevCtlDoc* doc) { return doc->GetFrameTimeDisplayText(); }

std::string CSyncRecDocCameras::DisplayVideoTimeText(CDevCtlDoc* doc) {
  if (!SdIsV5Family(doc) || !doc->IsCameraConnected()) return "---";
  const std::string camera = doc->GetParamText(kParamDisplayVideoTime);
  if (camera == "TRIG") return "Trigger";
  if (camera == "CRNT") return "Current";
  return camera;
}

std::string CSyncRecDocCameras::VokaTrig1Text(CDevCtlDoc* doc) {
  if (!doc->IsCameraConnected()) return "---";
  std::istringstream fields(doc->GetParamText(kParamVokaTrigger));
  std::string select, polarity;
  fields >> select >> polarity;
  if (polarity == "POSI") return LoadString(171);
  if (polarity == "NEGA") return LoadString(172);
  return "---";
}

std::string CSyncRecDocCameras::TriggerDelayText(CDevCtlDoc* doc) {
  if (!doc->IsCameraConnected()) return "---";
  const std::string text = doc->GetParamText(kParamVokaDelay);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end == text.c_str()) return "---";
  char out[32];
  std::snprintf(out, sizeof out, "%0.1f", value);
  return out;
}

}  // namespace pelmora
