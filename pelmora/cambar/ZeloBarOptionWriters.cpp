// Camera settings edited in the program's option pages: written into every suitable camera of a
// generation, each physical camera once, and read back as one common value or a "differs" mark.

#include <algorithm>
#include <cstdlib>

#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;

namespace {

constexpr int kOptServerMode = 1553;   // L_SVRMODE
constexpr int kOptExpMode = 2056;      // R_EXPMODE
constexpr int kOptFszcMode = 1554;     // L_FSZCMODE
constexpr int kOptCafm = 1081;         // G_CAFM
constexpr int kOptInfoDisp = 1804;     // G_IDISP
constexpr int kOptCharaDisp = 1052;    // G_CHARA_DSP
constexpr int kOptFrameDisp = 1024;    // G_FDISP
constexpr int kOptDateTime = 1098;     // G_DATETIME
constexpr int kOptRelTime = 1102;      // G_RELTIM
constexpr int kOptWarningDisp = 1087;  // G_WARNING_DISP
constexpr int kOptTimeStamp = 2060;    // R_TMSENB
constexpr int kOptWarningBits = 0x1F;  // the five warnings of the options; higher bits are the camera's
constexpr int kOptWarningCount = 5;
constexpr int kStringDateTimeFailed = 292;
constexpr int kStringRelTimeFailed = 4088;

// A field of a common value: the first reported text, "---" once another differs.
void MergeOptText(std::string& common, const std::string& text) {
  if (text.empty()) return;
  if (common.empty()) common = text;
  else if (common != text) common = "---";
}

}  // namespace

std::vector<CDevCtlDoc*> CZeloBar::CameraOnceDocs(std::initializer_list<const CameraMap*> maps,
                                                  std::initializer_list<const char*> modes) {
  std::vector<CDevCtlDoc*> out;
  CSameDataCheckStr cameras;
  for (const CameraMap* map : maps)
    for (const auto& [node, entry] : *map) {
      CDevCtlDoc* doc = entry.doc;
      if (doc == nullptr || !doc->IsCameraConnected()) continue;
      if (modes.size() != 0 &&
          std::none_of(modes.begin(), modes.end(), [&](const char* mode) { return doc->IsState(mode); }))
        continue;
      if (cameras.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid)) out.push_back(doc);
    }
  return out;
}

int CZeloBar::WriteIfDiffers(CDevCtlDoc* doc, int id, const char* name, const std::string& text) {
  if (doc->GetParamText(id) == text) return 1;
  return WriteDocParam(doc, id, name, text) != 0 ? 1 : 0;
}

int CZeloBar::SetServerModeOf(const CameraMap& map, bool setting) {
  // The servers keep the camera's settings under the name "PRESERVE".
  const std::string text = setting ? "PRESERVE" : "PLAY";
  for (CDevCtlDoc* doc : CameraOnceDocs({&map}, {"READY", "VIEW"})) WriteIfDiffers(doc, kOptServerMode, "L_SVRMODE", text);
  return 1;
}

int CZeloBar::SetExpModeOf(const CameraMap& map, int code) {
  const char* text = code == 1 ? "LEGACY1" : code == 2 ? "LEGACY2" : code == 3 ? "STANDARD" : nullptr;
  if (text == nullptr) return 0;
  for (CDevCtlDoc* doc : CameraOnceDocs({&map}, {"READY", "VIEW"})) WriteIfDiffers(doc, kOptExpMode, "R_EXPMODE", text);
  return 1;
}

int CZeloBar::SetFszcModeOf(const CameraMap& map, const std::string& text) {
  if (text != "ON" && text != "OFF") return 0;
  for (CDevCtlDoc* doc : CameraOnceDocs({&map}, {})) WriteIfDiffers(doc, kOptFszcMode, "L_FSZCMODE", text);
  return 1;
}

int CZeloBar::SetOsdOf(std::initializer_list<const CameraMap*> maps, const OsdParam& osd, bool showMessages) {
  bool dateTimeFailed = false, relTimeFailed = false;
  const std::string relTime = osd.FormatRelTime();
  for (CDevCtlDoc* doc : CameraOnceDocs(maps, {"READY", "VIEW", "ARM"})) {
    if (!osd.cafm.empty()) WriteIfDiffers(doc, kOptCafm, "G_CAFM", osd.cafm);
    if (!osd.displayMode.empty()) WriteIfDiffers(doc, kOptInfoDisp, "G_IDISP", osd.displayMode);
    if (!osd.display.empty()) WriteIfDiffers(doc, kOptCharaDisp, "G_CHARA_DSP", osd.display);
    if (!osd.frameCount.empty()) WriteIfDiffers(doc, kOptFrameDisp, "G_FDISP", osd.frameCount);
    if ((osd.iboxDateTime == "TRIG" || osd.iboxDateTime == "CRNT") &&
        WriteIfDiffers(doc, kOptDateTime, "G_DATETIME", osd.iboxDateTime) == 0)
      dateTimeFailed = true;
    if (!relTime.empty() && relTime != "---" && WriteIfDiffers(doc, kOptRelTime, "G_RELTIM", relTime) == 0)
      relTimeFailed = true;
  }
  if (showMessages && dateTimeFailed)
    pw::messageBox(LoadString(kStringDateTimeFailed), {}, pw::MB_OK | pw::MB_ICONWARNING, BoxOwner());
  if (showMessages && relTimeFailed)
    pw::messageBox(LoadString(kStringRelTimeFailed), {}, pw::MB_OK | pw::MB_ICONWARNING, BoxOwner());
  return 1;
}

int CZeloBar::SetWarningBitsOf(const CameraMap& map, int value) {
  for (CDevCtlDoc* doc : CameraOnceDocs({&map}, {})) {
    const long current = std::atol(doc->GetParamText(kOptWarningDisp).c_str());
    const long bits = (current & ~static_cast<long>(kOptWarningBits)) | (value & kOptWarningBits);
    WriteIfDiffers(doc, kOptWarningDisp, "G_WARNING_DISP", std::to_string(bits));
  }
  return 1;
}

int CZeloBar::SetTimeStampOf(const CameraMap& map, const std::string& text, bool readyOrView) {
  int result = 1;
  const auto docs = readyOrView ? CameraOnceDocs({&map}, {"READY", "VIEW"}) : CameraOnceDocs({&map}, {});
  for (CDevCtlDoc* doc : docs) result &= WriteIfDiffers(doc, kOptTimeStamp, "R_TMSENB", text);
  return readyOrView ? result : 1;
}

void CZeloBar::GetCommonOsd(OsdParam& out) {
  out = OsdParam();
  out.Clear();
  out.iboxDateTime.clear();
  std::string relTime;
  for (CDevCtlDoc* doc : CameraOnceDocs({&m_qvCameras, &m_wkCameras}, {})) {
    MergeOptText(out.cafm, doc->GetParamText(kOptCafm));
    MergeOptText(out.displayMode, doc->GetParamText(kOptInfoDisp));
    MergeOptText(out.display, doc->GetParamText(kOptCharaDisp));
    MergeOptText(out.frameCount, doc->GetParamText(kOptFrameDisp));
    MergeOptText(out.iboxDateTime, doc->GetParamText(kOptDateTime));
    MergeOptText(relTime, doc->GetParamText(kOptRelTime));
  }
  out.relTime = relTime.empty() ? -2 : relTime == "---" ? -1 : OsdParam::ParseRelTime(relTime);
}

void CZeloBar::GetQvWarningFlags(std::vector<int>& out) {
  out.clear();
  for (CDevCtlDoc* doc : CameraOnceDocs({&m_qvCameras}, {})) {
    const std::string text = doc->GetParamText(kOptWarningDisp);
    if (text.empty()) continue;
    const long bits = std::atol(text.c_str());
    if (out.empty()) out.assign(kOptWarningCount, -1);
    for (int i = 0; i < kOptWarningCount; ++i) {
      const int flag = (bits >> i) & 1;
      if (out[static_cast<size_t>(i)] == -1) out[static_cast<size_t>(i)] = flag;
      else if (out[static_cast<size_t>(i)] != flag) out[static_cast<size_t>(i)] = 2;
    }
  }
}

void CZeloBar::GetCommonTimeStamp(std::string& out) {
  out.clear();
  for (CDevCtlDoc* doc : CameraOnceDocs({&m_qvCameras, &m_wkCameras}, {})) {
    const std::string text = doc->GetParamText(kOptTimeStamp);
    if (text.empty()) continue;
    if (out.empty()) out = text;
    else if (out != text) out = "----";
  }
}

}  // namespace pelmora
