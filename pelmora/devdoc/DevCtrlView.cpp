// CDevCtrlView: the camera view's right-click menu (menu 473) and the composite-image commands
// it passes to the child frame of its document.

#include "pelmora/devdoc/DevCtrlView.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

#include <vector>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/docview/DocManager.h"

namespace pelmora {

namespace {

// One entry of menu 473: a command (id and text), a separator (id 0 without text) or a popup
// (text and entries).
struct ViewMenuEntry {
  int id = 0;
  const char* text = nullptr;
  std::vector<ViewMenuEntry> items;
};

std::vector<ViewMenuEntry> ViewDisplayEntries() {
  return {{33104, "Original", {}},
          {33105, "Over exposure", {}},
          {33106, "Exposure color", {}},
          {33107, "Original All On", {}},
          {33108, "Over exposure All On", {}},
          {33109, "Exposure color All On", {}}};
}

std::vector<ViewMenuEntry> ViewLiveEntries() {
  std::vector<ViewMenuEntry> entries = ViewDisplayEntries();
  entries.push_back({});
  entries.push_back({33067, "Display Composite Image On/Off", {}});
  entries.push_back({33068, "Select  Composite File...", {}});
  entries.push_back({0, "Select Fit Direction", {{33069, "Height", {}}, {33070, "Width", {}}}});
  return entries;
}

std::vector<ViewMenuEntry> ViewSplitEntries() {
  return {{33139, "OFF", {}},
          {33140, "Split ( 1 , 2 , 3 , 4 )", {}},
          {33141, "Split ( 5 , 6 , 7 , 8 )", {}},
          {33142, "Split ( ALL )", {}}};
}

// The four pop-ups of menu 473.
const std::vector<ViewMenuEntry>& ViewContextMenu() {
  static const std::vector<ViewMenuEntry> menu = [] {
    std::vector<ViewMenuEntry> de5 = ViewLiveEntries();
    de5.push_back({});
    de5.push_back({0, "Split Display", ViewSplitEntries()});
    return std::vector<ViewMenuEntry>{{0, "Image", ViewDisplayEntries()},
                                      {0, "Live Image", ViewLiveEntries()},
                                      {0, "DE-5 Live Image", de5},
                                      {0, "Split Display", ViewSplitEntries()}};
  }();
  return menu;
}

void FillViewMenu(QMenu* menu, const std::vector<ViewMenuEntry>& entries) {
  for (const ViewMenuEntry& entry : entries) {
    if (entry.text == nullptr) {
      menu->addSeparator();
    } else if (!entry.items.empty()) {
      QMenu* popup = menu->addMenu(QString::fromUtf8(entry.text));
      FillViewMenu(popup, entry.items);
    } else {
      QAction* action = menu->addAction(QString::fromUtf8(entry.text));
      action->setObjectName(QStringLiteral("id%1").arg(entry.id));
      action->setData(entry.id);
    }
  }
}

void CheckViewAction(QMenu* menu, int id, bool checked) {
  if (auto* action = menu->findChild<QAction*>(QStringLiteral("id%1").arg(id))) {
    action->setCheckable(true);
    action->setChecked(checked);
  }
}

}  // namespace

CDevCtrlView::CDevCtrlView(QWidget* parent) : CLuvexView(parent) {
  auto frameBound = [this] { return DocumentFrame() != nullptr; };
  OnCommand(ID_COMPOSITE_IMAGE, [this](int) {
    if (CDevCtrlChildFrame* frame = DocumentFrame()) frame->OnCompositeImage();
  }, frameBound);
  OnCommand(ID_COMPOSITE_FILE, [this](int) {
    if (CDevCtrlChildFrame* frame = DocumentFrame()) frame->OnCompositeFileDialog();
  }, frameBound);
  for (int id : {ID_FIT_HEIGHT, ID_FIT_WIDTH}) {
    OnCommand(id, [this](int command) {
      if (CDevCtrlChildFrame* frame = DocumentFrame()) frame->OnCompositeFit(command);
    }, frameBound);
  }
}

CDevCtrlView::~CDevCtrlView() = default;

std::function<QAction*(QMenu&, const QPoint&)>& CDevCtrlView::MenuRunner() {
  static std::function<QAction*(QMenu&, const QPoint&)> runner = [](QMenu& menu, const QPoint& point) {
    return menu.exec(point);
  };
  return runner;
}

std::function<void(int)>& CDevCtrlView::CommandSink() {
  static std::function<void(int)> sink = [](int id) {
    if (CDocManager* manager = CDocManager::Get()) manager->RouteCommand(id);
  };
  return sink;
}

CDevCtlDoc* CDevCtrlView::CameraDocument() const { return dynamic_cast<CDevCtlDoc*>(GetLuvexDocument()); }

CDevCtrlChildFrame* CDevCtrlView::DocumentFrame() const {
  CDevCtlDoc* doc = CameraDocument();
  return doc ? dynamic_cast<CDevCtrlChildFrame*>(doc->GetViewFrame()) : nullptr;
}

bool CDevCtrlView::CanShowContextMenu() const {
  CDevCtlDoc* doc = CameraDocument();
  if (doc == nullptr || doc->IsMeasuring() || toolMode == kToolZoom) return false;
  // The computer's playback of the document (not the camera's).
  if (doc->CLuvexDoc::IsPlayActive()) return false;
  return doc->IsStateView() || doc->IsStateArm() || doc->IsStateRec() || doc->IsStateReady();
}

QMenu* CDevCtrlView::BuildContextPopup(int index, QWidget* parent) const {
  const std::vector<ViewMenuEntry>& popups = ViewContextMenu();
  if (index < 0 || index >= static_cast<int>(popups.size())) return nullptr;
  auto* menu = new QMenu(QString::fromUtf8(popups[static_cast<size_t>(index)].text), parent);
  menu->setObjectName(QStringLiteral("id%1").arg(kContextMenuId));
  FillViewMenu(menu, popups[static_cast<size_t>(index)].items);
  if (CDevCtlDoc* doc = CameraDocument()) {
    CheckViewAction(menu, ID_DISPLAY_ORIGINAL, doc->exposureDisplay == 0);
    CheckViewAction(menu, ID_DISPLAY_OVEREXPOSURE, doc->exposureDisplay == 1);
    CheckViewAction(menu, ID_DISPLAY_EXPOSURECOLOR, doc->exposureDisplay == 2);
    CheckViewAction(menu, ID_COMPOSITE_IMAGE, doc->IsCompositeShown());
    const bool height = doc->IsCompositeFitHeight();
    CheckViewAction(menu, ID_FIT_HEIGHT, height);
    CheckViewAction(menu, ID_FIT_WIDTH, !height);
  }
  return menu;
}

void CDevCtrlView::ShowDisplayMenu(uint32_t, int x, int y) { ShowContextMenu(x, y); }

void CDevCtrlView::ShowContextMenu(int x, int y) {
  if (!CanShowContextMenu()) return;
  QMenu* popup = BuildContextPopup(GetLivePopupIndex(), this);
  if (popup == nullptr) return;
  UpdateLivePopup(popup);
  QAction* chosen = MenuRunner()(*popup, viewport()->mapToGlobal(QPoint(x, y)));
  const int id = chosen ? chosen->data().toInt() : 0;
  delete popup;
  // The main frame receives the menu's commands.
  if (id != 0 && CommandSink()) CommandSink()(id);
}

}  // namespace pelmora
