// The memory segment count picker.
#include <cstdlib>
#include <set>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/PickerDlgs.h"
#include "pelmora/setdlg/PickerHosts.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kSegCountChangeFromTo = 513;  // "Segment size change: %s -> %s\n..."
constexpr int kSegCountChangeTo = 902;      // "Segment size change %s \n..."

// The camera's table key as a number: every head of one camera has the same.
long SegCountTableKey(CDevCtlDoc* doc) { return std::strtol(doc->GetCidText().c_str(), nullptr, 10); }

}  // namespace

CSegCountDlg::CSegCountDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid)
    : CRadioBtnDlg(kCaption, kTemplateClose, kColumn, docs, collective, grid) {
  m_warningText = LoadString(kSegCountChangeFromTo);
}

void CSegCountDlg::OnValueButton(int id) {
  const int i = id - kIdFirstValue;
  if (i != GetCheckedIndex()) return;
  if (!CanSelect(i)) return;
  if (m_values.empty() || i >= static_cast<int>(m_values.size())) return;
  if (m_hasGrid) {
    const std::string oldText = GetCurrentText();
    const std::string newText = m_values[static_cast<size_t>(i)];
    const std::string question =
        oldText.empty() ? FormatText(LoadString(kSegCountChangeTo).c_str(), newText.c_str())
                        : FormatText(LoadString(kSegCountChangeFromTo).c_str(), oldText.c_str(), newText.c_str());
    if (Ask(question, kWarningCaption, pw::MB_OKCANCEL | pw::MB_ICONWARNING) != pw::IDOK) {
      CheckButton(m_currentIndex, 1);
      return;
    }
    const std::string text = GetButtonText(i);
    std::set<long> written;
    int r = 0;
    for (CDevCtlDoc* doc : m_docs) {
      if (doc == nullptr) continue;
      if (doc->m_tableEntry.IsQvSeries()) {
        const long key = SegCountTableKey(doc);
        if (written.count(key) != 0) {
          // Another head of a camera already written: its rows of the old segments go.
          const PickerHosts& hosts = CurrentPickerHosts();
          if (hosts.removeSubRows) hosts.removeSubRows(doc);
          continue;
        }
        r = ApplyValue(doc, text);
        written.insert(key);
      } else {
        r = ApplyValue(doc, text);
      }
      if (r != 0) GridUpdateCamera(doc);
    }
    if (m_docs.size() >= 2 || r == 1) {
      m_currentIndex = i;
      // Every document of the same cameras holds unsaved segments now.
      const PickerHosts& hosts = CurrentPickerHosts();
      std::set<long> keys;
      for (CDevCtlDoc* doc : m_docs)
        if (doc != nullptr) keys.insert(SegCountTableKey(doc));
      if (hosts.cameraDocs)
        for (CDevCtlDoc* doc : hosts.cameraDocs())
          if (doc != nullptr && keys.count(SegCountTableKey(doc)) != 0) doc->LoadMessageText(CDevCtlDoc::kStringUnsaved);
      if (hosts.updateDocStates) hosts.updateDocStates(nullptr);
    }
    GridNotifyParamChanged(true);
  }
  CheckButton(m_currentIndex, 1);
  OnValueSelected(m_currentIndex);
}

}  // namespace pelmora
