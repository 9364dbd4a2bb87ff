// Multi-head cameras: one camera body whose heads each have a document. What goes to the body
// happens once per body; the display follows every head.

#include <algorithm>
#include <array>

#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

namespace {

// The JD models whose heads each have a document.
constexpr std::array<const char*, 6> kMultiHeadJdModels = {"jdu5", "jdp5", "jhu5", "jhp5", "jdq5", "jhq5"};

std::string TrimHeadText(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsMultiHeadQvDoc(CDevCtlDoc* doc) {
  return doc != nullptr && doc->m_tableEntry.IsQvSeries() && CZeloBar::IsMultiHeadDoc(doc);
}

}  // namespace

bool CZeloBar::IsMultiHeadDoc(CDevCtlDoc* doc) {
  if (doc == nullptr) return false;
  const CTormavexJdtblParam& entry = doc->m_tableEntry;
  if (entry.IsQvSeries()) return entry.headKind >= 2 && entry.headKind <= 4;
  if (entry.IsJdSeries()) {
    const std::string code = TrimHeadText(entry.devType);
    return std::any_of(kMultiHeadJdModels.begin(), kMultiHeadJdModels.end(),
                       [&](const char* model) { return code == model; });
  }
  return false;
}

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

}  // namespace pelmora
