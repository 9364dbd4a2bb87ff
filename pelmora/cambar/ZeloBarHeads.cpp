// Multi-head cameras: one camera body whose heads each have a document. What goes to the body
// happens once per body; the display follows every head.

#include <algorithm>
#include <array>

#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

constexpr int kHeadParamCustomFrame = 2514;
constexpr int kStringResetNotice = 4383;
constexpr int kStringResetLine = 4384;
constexpr int kStringResetAdvice = 4385;
constexpr int kResetNameMargin = 8;
constexpr int kResetNameWidth = 10;
constexpr const char* kResetRate = "1000";
constexpr const char* kResetSize = "640x480";

std::string TrimHeadText(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsMultiHeadQvDoc(CDevCtlDoc* doc) {
  return doc != nullptr && doc->m_tableEntry.IsQvSeries() && CZeloBar::IsMultiHeadDoc(doc);
}

}  // namespace

bool CZeloBar::IsMultiHeadDoc(CDevCtlDoc* doc) { return doc != nullptr && doc->HasCameraHeads(); }

std::string CZeloBar::BodyKey(CDevCtlDoc* doc) {
  return doc == nullptr ? std::string() : doc->m_tableEntry.devType + "," + doc->m_tableEntry.cid;
}

void CZeloBar::KeepOneStandardHead(std::vector<CDevCtlDoc*>& docs) {
  CSameDataCheckStr bodies;
  std::erase_if(docs, [&](CDevCtlDoc* doc) {
    if (!IsMultiHeadQvDoc(doc) || doc->GetRecExposureModeText() != "STANDARD") return false;
    return !bodies.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid);
  });
}

void CZeloBar::KeepOneHead(std::vector<CDevCtlDoc*>& docs) {
  CSameDataCheckStr bodies;
  std::erase_if(docs, [&](CDevCtlDoc* doc) {
    if (!IsMultiHeadQvDoc(doc)) return false;
    return !bodies.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid);
  });
}

int CZeloBar::HasHeadPair(const std::vector<CDevCtlDoc*>& docs, const std::string& tableKey) {
  if (docs.size() == 1) return 0;
  bool kind4 = false, kind2 = false;
  for (CDevCtlDoc* doc : docs) {
    if (!IsMultiHeadQvDoc(doc) || !doc->IsCameraConnected() || doc->m_tableEntry.cid != tableKey) continue;
    kind4 = kind4 || doc->m_tableEntry.headKind == 4;
    kind2 = kind2 || doc->m_tableEntry.headKind == 2;
    if (kind4 && kind2) return 1;
  }
  return 0;
}

void CZeloBar::RedrawCameraHeads(const std::string& devType, const std::string& tableKey) {
  std::vector<CDevCtlDoc*> docs;
  GetQvDocs(docs);
  for (CDevCtlDoc* doc : docs) {
    if (!IsMultiHeadQvDoc(doc) || !doc->IsCameraConnected()) continue;
    if (TrimHeadText(doc->m_tableEntry.devType) != TrimHeadText(devType) ||
        TrimHeadText(doc->m_tableEntry.cid) != TrimHeadText(tableKey))
      continue;
    if (ICameraChildFrame* frame = m_hosts.frameOf ? m_hosts.frameOf(*doc) : nullptr) frame->Redraw();
  }
}

int CZeloBar::ResetQv5FrameSizes() {
  std::vector<CDevCtlDoc*> docs, reset;
  GetQvDocs(docs);
  for (CDevCtlDoc* doc : docs)
    if (doc->m_tableEntry.IsQv5Model() && doc->IsCameraConnected() && !doc->HasFrameSizeCode() &&
        TrimHeadText(doc->GetParamText(kHeadParamCustomFrame)) == "TRUE")
      reset.push_back(doc);
  if (reset.empty()) return 0;
  size_t longest = 0;
  for (CDevCtlDoc* doc : reset) longest = std::max(longest, doc->GetDisplayName().size());
  std::string format = LoadString(kStringResetLine);
  const int width = static_cast<int>(longest) + kResetNameMargin;
  if (width > kResetNameWidth)
    if (const size_t at = format.find("%-10s"); at != std::string::npos)
      format.replace(at, 5, "%-" + std::to_string(width) + "s");
  std::string text = LoadString(kStringResetNotice);
  int64_t line = 1;
  for (CDevCtlDoc* doc : reset) {
    int32_t rate = 0, w = 0, h = 0;
    doc->GetCustomFrameSize(rate, w, h);
    text += cambar::FormatBarText(format, {line++, doc->GetDisplayName(), doc->GetFrameSizeText(),
                                           std::to_string(rate), std::to_string(w) + "x" + std::to_string(h)});
  }
  text += "\n\n" + LoadString(kStringResetAdvice);
  if (m_hosts.customMessage) m_hosts.customMessage("Pelmora", text, 1, "OK", std::string());
  else platform::window::messageBox(text, "Pelmora", platform::window::MB_OK, BoxOwner());
  CSameDataCheckStr bodies;
  for (CDevCtlDoc* doc : reset) {
    if (doc->m_tableEntry.headKind == 4) continue;
    if (bodies.Contains(doc->m_tableEntry.devType, doc->m_tableEntry.cid)) continue;
    const bool done = doc->SetRecordRateText(kResetRate) != 0 && doc->SetFrameSizeText(kResetSize) != 0;
    if (done) bodies.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid);
    else AddWarnings({cambar::FormatBarText("[%s] frame %s %s was refused", {doc->GetDisplayName(), std::string(kResetRate), std::string(kResetSize)})});
  }
  return static_cast<int>(bodies.GetCount());
}

}  // namespace pelmora
