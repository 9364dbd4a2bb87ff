#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <exception>

#include "common/ui/HeadingWidth.h"
#include "pelmora/camdocs/camgrid/CameraGridHosts.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace {

constexpr int kStringCollective = 542;
constexpr int kStringNoImageOne = 700;
constexpr int kStringNoImageAll = 701;
constexpr int kHeaderFcAlNode = 85;
constexpr int kHeaderIpAddress = 45;
constexpr int kDocTypeJd = 6;
constexpr platform::window::UINT kMsgParamRefresh = platform::window::WM_APP + 0xD;
constexpr size_t kHeaderTextLimit = 255;

struct GridPageInfo {
  const char* section;
  int captionId;
  const char* caption;
  QColor colour;
};

const GridPageInfo& PageInfo(int kind) {
  static const GridPageInfo kPages[kGridPageCount] = {
      {"ConnectParam", 36, "Camera Configuration Information", QColor(255, 255, 255)},
      {"RecParam", 40, "Rec. Parameters", QColor(255, 255, 0)},
      {"RecIIParam", 100, "RecParam(I.I.)", QColor(255, 255, 0)},
      {"Play1Param", 37, "Play Parameters(Image Quality)", QColor(0, 255, 0)},
      {"Play3Param", 536, "Play Parameters", QColor(0, 255, 0)},
      {"PlayIIParam", 101, "PlayParam(I.I.)", QColor(0, 255, 0)},
      {"CompsParam", 41, "Connection Configuration Information", QColor(255, 255, 255)},
      {"Play2Param", 553, "Play Parameters(Range)", QColor(0, 255, 0)},
      {"CamEnviromentParam", 4065, "Camera Environmental Settings", QColor(240, 160, 240)},
  };
  return kPages[std::clamp(kind, 0, kGridPageCount - 1)];
}

std::string GridString(int id, const char* english) {
  std::string text = LoadString(id);
  return text.empty() && english ? std::string(english) : text;
}

std::string SettingsPath() {
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  return hosts.settingsPath ? hosts.settingsPath() : std::string();
}

}  // namespace

std::string FormatGridText(const std::string& format, const std::vector<std::string>& texts) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      if (next < texts.size()) out += texts[next];
      ++next;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

bool HasLowLightText(CDevCtlDoc& doc) { return !doc.GetLowLightRateText().empty(); }

QColor CMultiCameraTabList::PageColor(int kind) { return PageInfo(kind).colour; }
const char* CMultiCameraTabList::PageSection(int kind) { return PageInfo(kind).section; }

CMultiCameraTabList::CMultiCameraTabList(QWidget* parent) : CTabListCtrl(parent) {}

CMultiCameraTabList::~CMultiCameraTabList() = default;

CToolTipListCtrl* CMultiCameraTabList::CreateGrid(QWidget* parent) { return new CUlvoGridCtrl(parent); }

CUlvoGridCtrl* CMultiCameraTabList::UlvoGrid() const { return static_cast<CUlvoGridCtrl*>(Grid()); }

bool CMultiCameraTabList::Create(QWidget* parent, int id) {
  if (!CTabListCtrl::Create(parent, id)) return false;
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  intensifier_ = hosts.anyRecIntensifier && hosts.anyRecIntensifier();
  static constexpr int kTabOrder[] = {kGridPageConnect, kGridPageCamEnvironment, kGridPageRec,
                                      kGridPageRecII,   kGridPagePlay3,          kGridPagePlay1,
                                      kGridPagePlay2,   kGridPagePlayII,         kGridPageComps};
  QStringList captions;
  tabToPage_.clear();
  pageToTab_.clear();
  for (int kind : kTabOrder) {
    if ((kind == kGridPageRecII || kind == kGridPagePlayII) && !intensifier_) continue;
    if (kind == kGridPageComps && !controlMode_) continue;
    pageToTab_[kind] = static_cast<int>(tabToPage_.size());
    tabToPage_.push_back(kind);
    const GridPageInfo& info = PageInfo(kind);
    captions << QString::fromStdString(GridString(info.captionId, info.caption));
  }
  InitCellParams();
  InitColumns();
  const int saved = std::clamp(currentTab_, 0, static_cast<int>(tabToPage_.size()) - 1);
  currentTab_ = saved;
  connect(Grid(), &QTableWidget::cellClicked, this, [this](int, int) { OnGridClick(); });
  connect(Grid(), &QTableWidget::cellDoubleClicked, this, [this](int, int) { OnGridDblClick(); });
  SetTabs(captions, saved);
  // Tabs made while the window is still hidden: let the layout take the bar's height.
  Tabs()->setMinimumHeight(Tabs()->sizeHint().height());
  return true;
}

void CMultiCameraTabList::ClearColumns() {
  for (auto& list : columns_) list.clear();
}

void CMultiCameraTabList::AddColumn(int page, int headerId, int width, int cellId, int controlKind, int viewKind,
                                    GridCellAction action, const char* englishCaption) {
  if (page < 0 || page >= kGridPageCount) return;
  CameraColumnDef def;
  def.headerId = headerId;
  def.header = GridString(headerId, englishCaption);
  if (headerId == kHeaderFcAlNode && combinedAddress_)
    def.header += " / " + GridString(kHeaderIpAddress, "IP Address") + " ";
  // The default width shows the column's title whole in the program's font (a stored width
  // read afterwards stays as the user left it).
  def.width = Grid() ? WidthForHeading(*Grid()->horizontalHeader(), QString::fromStdString(def.header), width) : width;
  def.cellId = cellId;
  def.controlKind = controlKind;
  def.viewKind = viewKind;
  def.action = action;
  columns_[static_cast<size_t>(page)].push_back(std::move(def));
}

void CMultiCameraTabList::InitColumns() { LoadSettings(); }

void CMultiCameraTabList::LoadSettings() {
  const std::string path = SettingsPath();
  if (path.empty()) return;
  const ulvo::RIniFile ini(path);
  currentTab_ = ini.GetInt("Page", "PageNo", 0);
  static constexpr int kLoadOrder[] = {kGridPageConnect, kGridPageRec,   kGridPageRecII,
                                       kGridPagePlay3,   kGridPagePlay1, kGridPagePlay2,
                                       kGridPagePlayII,  kGridPageComps, kGridPageCamEnvironment};
  for (int kind : kLoadOrder) {
    std::vector<CameraColumnDef>& list = columns_[static_cast<size_t>(kind)];
    const std::string section = PageSection(kind);
    const int items = ini.GetInt(section, "Items", 0);
    // A count of 0, a negative one or more than the page has: the saved widths do not fit.
    if (items <= 0 || static_cast<size_t>(items) > list.size()) continue;
    for (int i = 0; i < items; ++i) {
      const int width = ini.GetInt(section, "ItemWidth" + std::to_string(i), -1);
      if (width != -1) list[static_cast<size_t>(i)].width = width;
    }
  }
}

void CMultiCameraTabList::SaveColumnWidths(int kind) {
  CToolTipListCtrl* grid = Grid();
  if (grid == nullptr || kind < 0 || kind >= kGridPageCount) return;
  std::vector<CameraColumnDef>& list = columns_[static_cast<size_t>(kind)];
  const int count = grid->columnCount();
  if (count == 0 || static_cast<size_t>(count) != list.size()) return;
  const std::string path = SettingsPath();
  if (path.empty()) return;
  ulvo::WIniFile ini(path);
  const std::string section = PageSection(kind);
  ini.WriteInt(section, "Items", count);
  for (int i = 0; i < count; ++i) {
    const int width = grid->columnWidth(i);
    list[static_cast<size_t>(i)].width = width;
    ini.WriteString(section, "ItemName" + std::to_string(i), list[static_cast<size_t>(i)].header);
    ini.WriteInt(section, "ItemWidth" + std::to_string(i), width);
  }
}

void CMultiCameraTabList::SavePageWidths(int tab) { SaveColumnWidths(GetPageOfTab(tab)); }

int CMultiCameraTabList::GetTabOfPage(int kind) const {
  auto it = pageToTab_.find(kind);
  return it == pageToTab_.end() ? -1 : it->second;
}

int CMultiCameraTabList::GetPageOfTab(int tab) const {
  return tab >= 0 && static_cast<size_t>(tab) < tabToPage_.size() ? tabToPage_[static_cast<size_t>(tab)] : -1;
}

void CMultiCameraTabList::SetPageColumns(int tab) {
  CToolTipListCtrl* grid = Grid();
  SaveColumnWidths(GetPageOfTab(currentTab_));
  currentTab_ = tab;
  if (const std::string path = SettingsPath(); !path.empty()) ulvo::WIniFile(path).WriteInt("Page", "PageNo", tab);
  const int kind = GetPageOfTab(tab);
  if (kind < 0) return;
  const std::vector<CameraColumnDef>& list = columns_[static_cast<size_t>(kind)];
  for (size_t i = 0; i < list.size(); ++i) {
    const int column = static_cast<int>(i);
    if (grid->columnCount() <= column) {
      grid->InsertColumn(column, list[i].header, kColumnLeft, list[i].width);
    } else {
      if (QTableWidgetItem* header = grid->horizontalHeaderItem(column))
        header->setText(QString::fromStdString(list[i].header));
      grid->setColumnWidth(column, list[i].width);
    }
  }
  while (grid->columnCount() > static_cast<int>(list.size())) grid->removeColumn(grid->columnCount() - 1);
}

void CMultiCameraTabList::ShowPage(int tab) {
  CUlvoGridCtrl* grid = UlvoGrid();
  grid->DeleteAllItems();
  const int kind = GetPageOfTab(tab);
  if (kind >= 0) grid->SetFirstRowMark(1);
  FillRows(tab, nullptr);
  grid->SetBackgroundColor(PageColor(kind));
  SelectActiveCameraRow();
}

void CMultiCameraTabList::SelectPage(int tab, int horizontalScroll) {
  CUlvoGridCtrl* grid = UlvoGrid();
  if (grid == nullptr || GetPageOfTab(tab) < 0) return;
  int row = grid->GetCurRow();
  int column = grid->GetCurCol();
  const int oldTab = currentTab_;
  const bool sameTab = tab == oldTab && grid->columnCount() > 0;
  grid->setUpdatesEnabled(false);
  SetPageColumns(tab);
  if (!sameTab) grid->SetCurRow(-1);
  ShowPage(tab);
  grid->setUpdatesEnabled(true);
  if (sameTab) {
    QScrollBar* bar = grid->horizontalScrollBar();
    if (horizontalScroll != bar->value() && horizontalScroll != 0) bar->setValue(horizontalScroll);
  } else {
    row = -1;
    column = -1;
  }
  grid->SetCurCol(column);
  if (row >= 0 && row < grid->rowCount()) {
    grid->SetCurRow(row);
    grid->SelectRow(row);
  }
  grid->setFocus();
  grid->viewport()->update();
}

void CMultiCameraTabList::RefreshPage() {
  CToolTipListCtrl* grid = Grid();
  if (grid == nullptr) return;
  SelectPage(currentTab_, grid->horizontalScrollBar()->value());
  NotifyParamChanged(false);
}

void CMultiCameraTabList::ReselectPage() {
  CToolTipListCtrl* grid = Grid();
  if (grid == nullptr) return;
  SelectPage(currentTab_, grid->horizontalScrollBar()->value());
}

void CMultiCameraTabList::UpdateCamera(CDevCtlDoc* doc) {
  if (doc == nullptr) {
    RefreshPage();
    return;
  }
  CToolTipListCtrl* grid = Grid();
  if (grid == nullptr || grid->columnCount() == 0) return;
  grid->setUpdatesEnabled(false);
  FillCameraRow(doc);
  grid->setUpdatesEnabled(true);
}

void CMultiCameraTabList::SetCollectiveRow(int) {
  CToolTipListCtrl* grid = Grid();
  std::vector<std::string> texts(static_cast<size_t>(std::max(4, grid->columnCount())));
  texts[1] = GridString(kStringCollective, "Collective");
  SetRowTexts(0, texts);
}

int CMultiCameraTabList::FindRow(CDevCtlDoc* doc) const {
  for (size_t i = 0; i < docs_.size(); ++i)
    if (docs_[i] == doc) return static_cast<int>(i) + 1;
  return -1;
}

void CMultiCameraTabList::BuildRow(int kind, int row, CDevCtlDoc& doc) {
  switch (kind) {
    case kGridPageConnect: SetConnectRow(row, doc); break;
    case kGridPageRec:
      if (frameSettingOpen_ && CurrentCameraGridHosts().refreshFrameSettingDialog)
        CurrentCameraGridHosts().refreshFrameSettingDialog();
      SetRecRow(row, doc);
      break;
    case kGridPageRecII: SetRecIIRow(row, doc); break;
    case kGridPagePlay1: SetPlay1Row(row, doc); break;
    case kGridPagePlay3: SetPlay3Row(row, doc); break;
    case kGridPagePlayII: SetPlayIIRow(row, doc); break;
    case kGridPageComps: SetCompsRow(row, doc); break;
    case kGridPagePlay2: SetPlay2Row(row, doc); break;
    case kGridPageCamEnvironment: SetCamEnvironmentRow(row, doc); break;
    default: break;
  }
}

void CMultiCameraTabList::FillRows(int tab, CDevCtlDoc* doc) {
  const int kind = GetPageOfTab(tab);
  if (kind < 0 || filling_) return;
  filling_ = true;
  SetCollectiveRow(tab);
  if (doc == nullptr) {
    for (size_t i = 0; i < docs_.size(); ++i) BuildRow(kind, static_cast<int>(i) + 1, *docs_[i]);
  } else if (const int row = FindRow(doc); row > 0) {
    BuildRow(kind, row, *doc);
  } else {
    SetCollectiveRow(tab);
    if (!docs_.empty()) BuildRow(kind, 1, *docs_.front());
  }
  filling_ = false;
}

void CMultiCameraTabList::SetRowTexts(int row, const std::vector<std::string>& texts) {
  CToolTipListCtrl* grid = Grid();
  if (grid == nullptr || row < 0) return;
  while (grid->rowCount() <= row) grid->InsertItem(grid->rowCount(), std::string());
  const int columns = std::min(static_cast<int>(texts.size()), grid->columnCount());
  for (int i = 0; i < columns; ++i) {
    const std::string& text = texts[static_cast<size_t>(i)];
    if (grid->GetItemText(row, i) == text) continue;
    grid->SetItemText(row, i, text);
    ++cellWrites_;
  }
}

void CMultiCameraTabList::SelectActiveCameraRow() {
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  CDevCtlDoc* doc = hosts.selectedCameraDoc ? hosts.selectedCameraDoc() : nullptr;
  if (doc == nullptr || doc->GetDocType() != kDocTypeJd) return;
  CUlvoGridCtrl* grid = UlvoGrid();
  int row = FindRow(doc);
  if (row < 0) row = static_cast<int>(docs_.size());
  if (row >= grid->rowCount()) return;
  grid->SelectRow(row);
  grid->SetCurRow(row);
  int column = grid->GetCurCol();
  if (column < 0) column = 0;
  grid->SetCurCol(std::min(column, grid->GetLastColumnIndex()));
}

std::string CMultiCameraTabList::HeaderText(int column) const {
  std::string text = GetGridHeaderText(column);
  if (text.size() > kHeaderTextLimit) text.resize(kHeaderTextLimit);
  return text;
}

const CameraColumnDef* CMultiCameraTabList::GetColumnDef(int tab, int column) const {
  const int kind = GetPageOfTab(tab);
  if (kind < 0 || column < 0) return nullptr;
  const std::vector<CameraColumnDef>& list = columns_[static_cast<size_t>(kind)];
  return static_cast<size_t>(column) < list.size() ? &list[static_cast<size_t>(column)] : nullptr;
}

GridCellAction CMultiCameraTabList::GetCellAction(int tab, int column) const {
  const CameraColumnDef* def = GetColumnDef(tab, column);
  return def ? def->action : nullptr;
}

CDevCtlDoc* CMultiCameraTabList::GetRowDocument(int row) const {
  return row >= 1 && static_cast<size_t>(row) <= docs_.size() ? docs_[static_cast<size_t>(row) - 1] : nullptr;
}

bool CMultiCameraTabList::IsSettableInView(int cellId) const {
  int flag = 0;
  return cellParams_.GetViewFlag(cellId, flag) && flag == 1;
}

bool CMultiCameraTabList::IsSettableWithoutImage(int cellId) const {
  int flag = 0;
  return cellParams_.GetNoImageFlag(cellId, flag) && flag != 0;
}

void CMultiCameraTabList::OnGridClick() {
  if (!controlMode_) return;
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  const int row = UlvoGrid()->GetCurRow();
  if (row == 0) return;
  CDevCtlDoc* doc = GetRowDocument(row);
  if (doc == nullptr) return;
  const int rCamSel = hosts.rCamSelEnable ? hosts.rCamSelEnable() : 1;
  if (rCamSel == 0 && hosts.cameraListEnabled && !hosts.cameraListEnabled()) return;
  try {
    CDevCtlDoc* selected = hosts.selectedCameraDoc ? hosts.selectedCameraDoc() : nullptr;
    if (selected != doc && hosts.selectCameraDoc) hosts.selectCameraDoc(doc, true);
  } catch (const std::exception&) {
    platform::window::messageBox("CMultiCameraTabList::OnGridClick() Exception ...", {}, platform::window::MB_OK);
  }
}

void CMultiCameraTabList::OnGridDblClick() {
  CUlvoGridCtrl* grid = UlvoGrid();
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  const int tab = currentTab_;
  const int row = grid->GetCurRow();
  const int column = grid->GetCurCol();
  if (!controlMode_ || GetPageOfTab(tab) < 0 || row < 0 || row >= grid->rowCount() || column < 0 ||
      column >= grid->columnCount())
    return;
  if (hosts.anyCameraRecording && hosts.anyCameraRecording()) return;
  std::vector<CDevCtlDoc*> targets;
  int collective = 0;
  if (row == 0) {
    // The collective row of a grid without cameras has nothing to act on.
    if (docs_.empty()) return;
    targets = docs_;
    collective = docs_.size() >= 2 ? 1 : 0;
  } else {
    CDevCtlDoc* doc = GetRowDocument(row);
    if (doc == nullptr) return;
    targets.push_back(doc);
  }
  const CameraColumnDef* def = GetColumnDef(tab, column);
  if (def == nullptr || def->cellId == -1 || def->controlKind == -1 || def->controlKind == 3) return;
  int viewFlag = 0, noImageFlag = 0;
  cellParams_.GetViewFlag(def->cellId, viewFlag);
  cellParams_.GetNoImageFlag(def->cellId, noImageFlag);
  bool mayRun = false, missingImage = false;
  CDevCtlDoc* missingDoc = nullptr;
  for (CDevCtlDoc* doc : targets) {
    if (!doc->IsCameraConnected()) continue;
    if (doc->IsStateView() && viewFlag == 1) {
      mayRun = true;
      break;
    }
    if (doc->IsStateReady()) {
      if (noImageFlag != 0) {
        mayRun = true;
      } else if (doc->IsMemoryEmpty()) {
        missingImage = true;
        if (missingDoc == nullptr) missingDoc = doc;
      } else {
        mayRun = true;
      }
    }
  }
  if (missingImage) {
    const std::string header = HeaderText(column);
    const std::string text =
        collective ? FormatGridText(LoadString(kStringNoImageAll), {header, header})
                   : FormatGridText(LoadString(kStringNoImageOne), {header, missingDoc->GetDisplayName()});
    platform::window::messageBox(text, {}, platform::window::MB_OK | platform::window::MB_ICONEXCLAMATION);
    return;
  }
  if (!mayRun || def->action == nullptr) return;
  lastCell_ = def->cellId;
  def->action(def->headerId, def->cellId, targets, collective, *this);
}

void CMultiCameraTabList::NotifyParamChanged(bool allRows) {
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  std::vector<CDevCtlDoc*> targets;
  if (allRows) {
    targets = docs_;
  } else if (CDevCtlDoc* selected = hosts.selectedCameraDoc ? hosts.selectedCameraDoc() : nullptr) {
    targets.push_back(selected);
  }
  if (!hosts.postToFrame) return;
  for (CDevCtlDoc* doc : targets) {
    int id = -1;
    const bool found = doc->GetDocType() == kDocTypeJd ? cellParams_.GetJdParamId(lastCell_, id)
                                                        : cellParams_.GetQvParamId(lastCell_, id);
    if (!found || id < 0) continue;
    hosts.postToFrame(*doc, kMsgParamRefresh, doc->m_nNode, id);
  }
}

}  // namespace pelmora
