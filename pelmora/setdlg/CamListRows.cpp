// The camera list bar's register of open documents: rows, segment rows, ticks, sorting and
// activation.
#include <QApplication>
#include <QCursor>
#include <QHeaderView>

#include <strings.h>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"

namespace pelmora {

namespace {

// Shows the wait cursor while an activation runs.
class CamListWaitCursor {
 public:
  CamListWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CamListWaitCursor() { QApplication::restoreOverrideCursor(); }
  CamListWaitCursor(const CamListWaitCursor&) = delete;
  CamListWaitCursor& operator=(const CamListWaitCursor&) = delete;
};

bool CamListSameText(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

std::string CamListTrimSlashes(std::string path) {
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

}  // namespace

void CCamCtrl::AddDocument(CLuvexDoc* doc, int segment) {
  if (!doc || !list_) return;
  const int row = list_->InsertItem(list_->GetItemCount(), camlist::ItemName(*doc));
  if (row < 0) return;
  list_->SetItemData(row, reinterpret_cast<std::uintptr_t>(new CItemData(doc, segment)));
  list_->SetCheck(row, true);
  RefreshRow(row);
  StoreRowCount();
  if (list_->GetItemCount() > 1) SortDocuments(0);
  EnableControl(32871, list_->GetItemCount() > 0);
  RecountChecked();
  if (hosts_.documentListChanged) hosts_.documentListChanged();
}

int CCamCtrl::AddSubRow(CLuvexDoc* doc, int segment, std::unique_ptr<CItemData> data) {
  if (!doc || segment <= 0) return 0;
  const int docRow = FindDocumentRow(doc, 0);
  if (docRow < 0 || FindDocumentRow(doc, segment) >= 0) return 0;
  if (data) {
    data->segment = segment;
    data->doc = doc;
  } else {
    data = std::make_unique<CItemData>(doc, segment);
  }
  // Below the document row and its segment rows of lower numbers.
  int at = docRow + 1;
  while (at < list_->GetItemCount()) {
    const CItemData* next = list_->RowData(at);
    if (!next || next->doc != doc || next->segment == 0 || next->segment > segment) break;
    ++at;
  }
  const int row = list_->InsertItem(at, camlist::ItemName(*doc));
  if (row < 0) return 0;
  list_->SetItemData(row, reinterpret_cast<std::uintptr_t>(data.release()));
  RefreshRow(row);
  StoreRowCount();
  SortDocuments(0);
  return 1;
}

void CCamCtrl::DeleteRowData(int row) {
  delete list_->RowData(row);
  list_->SetItemData(row, 0);
}

int CCamCtrl::RemoveDocumentRow(CLuvexDoc* doc, int segment) {
  if (!doc || !list_) return 0;
  const int row = FindDocumentRow(doc, segment);
  if (row < 0) return 0;
  DeleteRowData(row);
  list_->DeleteItem(row);
  StoreRowCount();
  if (segment == 0) {
    for (auto it = pendingItems_.begin(); it != pendingItems_.end();) {
      it = it->second.doc == doc ? pendingItems_.erase(it) : std::next(it);
    }
    // The window of the row that moved into the removed place comes to the front (the last
    // row when the removed one was last); a V3 camera's window is left as it is.
    const int count = list_->GetItemCount();
    if (count > 0) {
      CLuvexDoc* next = GetItemDocument(std::min(row, count - 1));
      if (next && next->GetDocType() != camlist::kKindJd && hosts_.activateFrame) hosts_.activateFrame(*next);
    }
  }
  EnableControl(32871, list_->GetItemCount() > 0);
  RecountChecked();
  if (hosts_.documentListChanged) hosts_.documentListChanged();
  return 1;
}

void CCamCtrl::RemoveSubRows(CLuvexDoc* doc) {
  const int docRow = FindDocumentRow(doc, 0);
  if (docRow < 0) return;
  while (docRow + 1 < list_->GetItemCount()) {
    const CItemData* next = list_->RowData(docRow + 1);
    if (!next || next->doc != doc || next->segment == 0) break;
    DeleteRowData(docRow + 1);
    list_->DeleteItem(docRow + 1);
  }
  StoreRowCount();
  RecountChecked();
}

void CCamCtrl::UpdateDocumentState(CLuvexDoc* doc) {
  const int row = FindDocumentRow(doc, 0);
  if (row < 0) return;
  RefreshRow(row);
}

int CCamCtrl::ResetDocumentItem(CLuvexDoc* doc) {
  const int row = FindDocumentRow(doc, 0);
  if (row < 0) return 0;
  DeleteRowData(row);
  list_->SetItemData(row, reinterpret_cast<std::uintptr_t>(new CItemData(doc, 0)));
  RefreshRow(row);
  return 1;
}

std::unique_ptr<CItemData> CCamCtrl::RenewDocumentItem(CLuvexDoc* doc) {
  const int row = FindDocumentRow(doc, 0);
  if (row < 0) return nullptr;
  std::unique_ptr<CItemData> previous(list_->RowData(row));
  list_->SetItemData(row, reinterpret_cast<std::uintptr_t>(new CItemData(doc, 0)));
  RefreshRow(row);
  return previous;
}

int CCamCtrl::FindDocumentRow(const CLuvexDoc* doc, int segment) const {
  if (!doc || !list_) return -1;
  for (int row = 0; row < list_->GetItemCount(); ++row) {
    const CItemData* data = list_->RowData(row);
    if (data && data->doc == doc && data->segment == segment) return row;
  }
  return -1;
}

CLuvexDoc* CCamCtrl::GetItemDocument(int row) const {
  const CItemData* data = list_ ? list_->RowData(row) : nullptr;
  return data ? data->doc : nullptr;
}

int CCamCtrl::GetItemSubNo(int row) const {
  const CItemData* data = list_ ? list_->RowData(row) : nullptr;
  return data ? data->segment : 0;
}

int CCamCtrl::GetSelectedRow() const {
  if (!list_) return -1;
  const int row = list_->GetSelectedRow();
  return row >= 0 && list_->currentRow() == row ? row : -1;
}

CLuvexDoc* CCamCtrl::GetSelectedDocument() const { return GetItemDocument(GetSelectedRow()); }

int CCamCtrl::SelectDocument(CLuvexDoc* doc, bool activate) {
  const int row = FindDocumentRow(doc, 0);
  if (row < 0) return -1;
  if (activate) return ActivateRow(row, true) ? 1 : 0;
  list_->setCurrentCell(row, 0);
  list_->SelectRow(row);
  return 1;
}

bool CCamCtrl::ActivateRow(int row, bool select) {
  CamListWaitCursor wait;
  if (activationBusy_ || !list_ || row < 0 || row >= list_->GetItemCount()) return false;
  const CItemData* data = list_->RowData(row);
  if (!data || !data->doc) return false;
  CLuvexDoc* doc = data->doc;
  const int segment = data->segment;
  CDevCtlDoc* camera = camlist::AsCamera(doc);
  const bool network = camlist::IsNetworkCamera(doc) && camera;
  if (network && segment > 0 && !camera->IsStateReady()) return false;
  if (hosts_.mainFrameBusy && hosts_.mainFrameBusy() && !camera) return false;
  if (select) {
    list_->setCurrentCell(row, 0);
    list_->SelectRow(row);
  }
  if (hosts_.activateFrame) hosts_.activateFrame(*doc);
  if (!(network && segment > 0)) return true;

  // A segment row of a READY camera: switch the camera to that segment.
  list_->setCurrentCell(row, 0);
  list_->SelectRow(row);
  activationBusy_ = true;
  if (hosts_.pumpMessages) hosts_.pumpMessages(options_.chgSegDelayMs);
  // The document may have closed while messages ran.
  if (FindDocumentRow(doc, 0) < 0) {
    activationBusy_ = false;
    return false;
  }
  const bool switched = hosts_.changeSegment && hosts_.changeSegment(*camera, segment);
  // The list may have changed while messages ran.
  const int docRow = FindDocumentRow(doc, 0);
  if (docRow >= 0) {
    list_->setCurrentCell(docRow, 0);
    list_->SelectRow(docRow);
  }
  if (switched) SortDocuments(0);
  if (FindDocumentRow(doc, 0) >= 0 && hosts_.segmentChanged) hosts_.segmentChanged(*camera);
  activationBusy_ = false;
  return false;
}

int CCamCtrl::SetAllChecks(bool check) {
  if (!list_) return 0;
  for (int row = 0; row < list_->GetItemCount(); ++row) {
    if (GetItemSubNo(row) == 0 && list_->RowData(row)) list_->SetCheck(row, check);
  }
  RecountChecked();
  return list_->GetItemCount();
}

void CCamCtrl::GetCheckedDocuments(std::vector<CLuvexDoc*>& out) {
  out.clear();
  if (!list_) return;
  for (int row = 0; row < list_->GetItemCount(); ++row) {
    const CItemData* data = list_->RowData(row);
    if (data && data->segment == 0 && data->doc && list_->GetCheck(row)) out.push_back(data->doc);
  }
  checkedCount_ = static_cast<int>(out.size());
}

int CCamCtrl::GetDocuments(std::vector<CLuvexDoc*>& out) const {
  out.clear();
  if (!list_) return 0;
  for (int row = 0; row < list_->GetItemCount(); ++row) {
    const CItemData* data = list_->RowData(row);
    if (data && data->segment == 0 && data->doc) out.push_back(data->doc);
  }
  return list_->GetItemCount();
}

void CCamCtrl::GetSubRowNumbers(CLuvexDoc* doc, std::vector<int>& out) const {
  const int docRow = FindDocumentRow(doc, 0);
  if (docRow < 0) return;
  if (CDevCtlDoc* camera = camlist::AsCamera(doc)) out.push_back(std::max(1, camera->GetCurrentSegment()));
  for (int row = docRow + 1; row < list_->GetItemCount(); ++row) {
    const CItemData* data = list_->RowData(row);
    if (!data || data->doc != doc || data->segment == 0) break;
    out.push_back(data->segment);
  }
}

int CCamCtrl::CollectSubRows(const CLuvexDoc* doc) const {
  const int docRow = FindDocumentRow(doc, 0);
  if (docRow < 0 || !dynamic_cast<const CDevCtlDoc*>(doc)) return 0;
  int count = 1;
  for (int row = docRow + 1; row < list_->GetItemCount(); ++row) {
    const CItemData* data = list_->RowData(row);
    if (!data || data->doc != doc || data->segment == 0) break;
    ++count;
  }
  return count;
}

void CCamCtrl::CollectSubRowItems(std::vector<CItemData>& out) const {
  if (!list_) return;
  for (int row = 0; row < list_->GetItemCount(); ++row) {
    const CItemData* data = list_->RowData(row);
    if (data && data->segment > 0 && camlist::IsNetworkCamera(data->doc)) out.push_back(*data);
  }
}

std::vector<std::pair<CDevCtlDoc*, int>> CCamCtrl::SegmentRows() const {
  std::vector<CItemData> items;
  CollectSubRowItems(items);
  std::vector<std::pair<CDevCtlDoc*, int>> rows;
  for (const CItemData& item : items)
    if (auto* doc = dynamic_cast<CDevCtlDoc*>(item.doc)) rows.emplace_back(doc, item.segment);
  return rows;
}

bool CCamCtrl::GetSegmentRows(CLuvexDoc& doc, std::vector<std::pair<int, SBILIST>>& rows) const {
  std::vector<int> segments;
  GetSubRowNumbers(&doc, segments);
  if (segments.empty()) return false;
  for (size_t i = 0; i < segments.size(); ++i) {
    SBILIST blocks;
    int rate = 0, size = 0;
    // The current segment's blocks are the document's own; a sub-row keeps its segment's.
    if (i == 0) {
      blocks = doc.GetBlockList();
    } else if (!GetRowInfo(&doc, segments[i], blocks, rate, size)) {
      continue;
    }
    rows.emplace_back(segments[i], std::move(blocks));
  }
  return true;
}

int CCamCtrl::GetRowInfo(const CLuvexDoc* doc, int segment, SBILIST& blocks, int& frameRate, int& frameSize) const {
  const int row = FindDocumentRow(doc, segment);
  const CItemData* data = row >= 0 ? list_->RowData(row) : nullptr;
  if (!data) return 0;
  blocks = data->blockList;
  frameRate = data->frameRate;
  frameSize = data->frameSize;
  return 1;
}

CLuvexDoc* CCamCtrl::FindDocumentByTitle(const std::string& name, const std::string& typeText) const {
  if (!list_) return nullptr;
  for (int row = 0; row < list_->GetItemCount(); ++row) {
    const CItemData* data = list_->RowData(row);
    if (!data || data->segment != 0 || !data->doc) continue;
    std::string title;
    if (camlist::AsCamera(data->doc)) {
      title = camlist::ItemName(*data->doc);
    } else {
      data->doc->GetFileTitle(title);
    }
    if (CamListSameText(title, name) && CamListSameText(camlist::TypeText(*data->doc), typeText)) return data->doc;
  }
  return nullptr;
}

CLuvexDoc* CCamCtrl::FindDocument(const std::string& path, const std::string& typeText) const {
  if (!list_) return nullptr;
  for (int row = 0; row < list_->GetItemCount(); ++row) {
    const CItemData* data = list_->RowData(row);
    if (!data || data->segment != 0 || !data->doc) continue;
    CLuvexDoc* doc = data->doc;
    if (!CamListSameText(doc->GetTypeText(), typeText)) continue;
    const int kind = doc->GetDocType();
    if (kind >= camlist::kKindBmpFolder && kind <= camlist::kKindTiffFolder) {
      if (CamListSameText(CamListTrimSlashes(doc->drive + doc->directory), CamListTrimSlashes(path))) return doc;
    } else if (camlist::IsNetworkCamera(doc) || kind == camlist::kKindThumbnail) {
      return doc;
    } else if (CamListSameText(doc->GetFullPath(), path)) {
      return doc;
    }
  }
  return nullptr;
}

void CCamCtrl::SortDocuments(int mode) {
  if (!list_) return;
  sortMode_ = mode;
  const int selected = GetSelectedRow();
  const CItemData* keep = selected >= 0 ? list_->RowData(selected) : nullptr;
  list_->SortItems(
      [this](std::uintptr_t a, std::uintptr_t b, std::uintptr_t) {
        const auto* rowA = reinterpret_cast<const CItemData*>(a);
        const auto* rowB = reinterpret_cast<const CItemData*>(b);
        if (!rowA || !rowB) return rowA ? -1 : (rowB ? 1 : 0);
        return camlist::CompareRowsForSort(*rowA, *rowB, sortMode_, sortDescending_);
      },
      0);
  for (int row = 0; row < list_->GetItemCount(); ++row) {
    RefreshRow(row);
    if (keep && list_->RowData(row) == keep) {
      list_->setCurrentCell(row, 0);
      list_->SelectRow(row);
    }
  }
}

void CCamCtrl::OnColumnClick(int column) {
  sortDescending_ = !sortDescending_;
  SortDocuments(column);
}

void CCamCtrl::RefreshRow(int row) {
  const CItemData* data = list_->RowData(row);
  if (!data || !data->doc) return;
  const CLuvexDoc& doc = *data->doc;
  list_->SetItemText(row, 0, camlist::ItemName(doc));
  if (data->segment == 0) {
    list_->SetItemText(row, 1, camlist::TypeText(doc));
    list_->SetItemText(row, 2, camlist::CameraHeadText(doc));
    list_->SetItemText(row, 3, camlist::StateText(doc));
    list_->SetItem(row, 0, kLvifImage, {}, camlist::ListIcon(doc), 0, 0, 0);
  } else {
    list_->SetItemText(row, 1, "MEM");
    list_->SetItemText(row, 2, camlist::CameraHeadText(doc));
    list_->SetItemText(row, 3, "No." + std::to_string(data->segment));
    list_->SetItem(row, 0, kLvifImage, {}, 0, 0, 0, 0);
  }
  list_->ApplyRowLook(row);
}

void CCamCtrl::RecountChecked() {
  std::vector<CLuvexDoc*> docs;
  GetCheckedDocuments(docs);
}

void CCamCtrl::StoreRowCount() { rowCount_ = list_ ? list_->GetItemCount() : 0; }

QRect CCamCtrl::SelectedRowRect() const {
  const int row = GetSelectedRow();
  if (row < 0) return {};
  QRect rect = list_->visualRect(list_->model()->index(row, 0));
  rect.setRight(list_->viewport()->width());
  return QRect(list_->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

bool CCamCtrl::GetDocuments(std::vector<CDevCtlDoc*>& out) const {
  std::vector<CLuvexDoc*> docs;
  GetDocuments(docs);
  out.clear();
  for (CLuvexDoc* doc : docs) {
    if (CDevCtlDoc* camera = camlist::AsCamera(doc)) out.push_back(camera);
  }
  return true;
}

void CCamCtrl::SelectDocumentRow(CDevCtlDoc& doc) { SelectDocument(&doc, false); }

// --- the camera documents' interface ---

void CCamCtrl::RemoveSubRows(CDevCtlDoc& doc) { RemoveSubRows(static_cast<CLuvexDoc*>(&doc)); }

int CCamCtrl::CountSubRows(const CDevCtlDoc& doc) const {
  const int count = CollectSubRows(&doc);
  return count > 0 ? count - 1 : 0;
}

bool CCamCtrl::RemoveDocumentRow(CDevCtlDoc& doc, int segment) {
  return RemoveDocumentRow(static_cast<CLuvexDoc*>(&doc), segment) == 1;
}

bool CCamCtrl::AddSubRow(CDevCtlDoc& doc, int segment, std::unique_ptr<CamListRowItem> item) {
  std::unique_ptr<CItemData> data;
  if (item) {
    auto it = pendingItems_.find(item.get());
    if (it != pendingItems_.end()) {
      if (it->second.doc == &doc) data = std::make_unique<CItemData>(it->second);
      pendingItems_.erase(it);
    }
  }
  return AddSubRow(static_cast<CLuvexDoc*>(&doc), segment, std::move(data)) == 1;
}

std::unique_ptr<CamListRowItem> CCamCtrl::CopyDocumentItem(const CDevCtlDoc& doc) {
  const int row = FindDocumentRow(&doc, 0);
  const CItemData* data = row >= 0 ? list_->RowData(row) : nullptr;
  if (!data) return nullptr;
  auto item = std::make_unique<CamListRowItem>();
  item->segment = data->segment;
  item->text = camlist::ItemName(doc);
  pendingItems_[item.get()] = *data;
  return item;
}

void CCamCtrl::RenewDocumentItem(CDevCtlDoc& doc) { RenewDocumentItem(static_cast<CLuvexDoc*>(&doc)); }

void CCamCtrl::UpdateDocumentState(CDevCtlDoc& doc) { UpdateDocumentState(static_cast<CLuvexDoc*>(&doc)); }

}  // namespace pelmora
