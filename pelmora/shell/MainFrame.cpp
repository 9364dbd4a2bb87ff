#include "pelmora/shell/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/DiskCheck.h"
#include "pelmora/shell/MenuResources.h"
#include "common/ui/BusyCursor.h"
#include "common/ui/MsgDlg.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/shell/StateDispDlg.h"
#include "pelmora/shell/ProgramIcon.h"
#include "pelmora/shell/StringTable.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Status bar indicators, in pane order. Pane 0 is the message pane.
constexpr int kPaneMessage = 0;
constexpr int kPanePosition = 144;
constexpr int kPaneColor = 142;
constexpr int kPaneCaps = 59137;
constexpr int kPaneNum = 59138;
constexpr int kPaneScroll = 59139;
constexpr int kIdleMessageId = 57345;
// The Window popup's list of open windows: items 65280 on, then "More Windows...".
constexpr int kFirstWindowListId = 0xFF00;
constexpr int kWindowListLength = 9;
constexpr int kMoreWindowsId = 0xFF09;
// How often the update rules of the status panes run while the program idles.
constexpr int kIdleIntervalMs = 200;

Qt::DockWidgetArea AreaOf(detail::DockSide side) {
  switch (side) {
    case detail::DockSide::Left: return Qt::LeftDockWidgetArea;
    case detail::DockSide::Right: return Qt::RightDockWidgetArea;
    case detail::DockSide::Top: return Qt::TopDockWidgetArea;
    case detail::DockSide::Bottom: return Qt::BottomDockWidgetArea;
  }
  return Qt::BottomDockWidgetArea;
}

detail::DockSide SideOf(Qt::DockWidgetArea area) {
  switch (area) {
    case Qt::LeftDockWidgetArea: return detail::DockSide::Left;
    case Qt::RightDockWidgetArea: return detail::DockSide::Right;
    case Qt::TopDockWidgetArea: return detail::DockSide::Top;
    default: return detail::DockSide::Bottom;
  }
}

template <typename Bar, typename Factory>
Bar* MakeBar(const Factory& factory, CMainFrame& frame) {
  if (factory) return factory(frame).release();
  return new Bar();
}

}  // namespace

CMainFrame::CMainFrame(AppOptions& options, QWidget* parent)
    : QMainWindow(parent), options_(options) {
  setObjectName(QStringLiteral("id120"));
  setWindowIcon(ProgramIcon());
  PreCreateWindow();
}

CMainFrame::~CMainFrame() {
  emit frameDestroying();
  diskCheck_.reset();
  delete messageWindow_;
  DestroyStateDisplay();
  // The menus and keys out of the window are the frame's to delete; those in it go with it.
  for (auto& [key, built] : builtMenus_) {
    if (&built == currentMenu_) continue;
    for (QMenu* popup : built.popups) delete popup;
    for (QAction* action : built.keys) delete action;
  }
}

void CMainFrame::PreCreateWindow() {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
}

bool CMainFrame::Create() {
  setWindowTitle(Q(LoadString(120)));
  qApp->installEventFilter(this);
  mdiArea_ = new QMdiArea(this);
  mdiArea_->setObjectName(QStringLiteral("mdiArea"));
  setCentralWidget(mdiArea_);
  LoadMenu(kMenuMainFrame);
  // Ctrl+F4 closes the window in front, as its close box does, whatever its menu.
  auto* closeWindow = new QAction(this);
  closeWindow->setObjectName(QStringLiteral("keyCloseWindow"));
  closeWindow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
  closeWindow->setShortcutContext(Qt::WindowShortcut);
  connect(closeWindow, &QAction::triggered, this, [this] {
    if (QMdiSubWindow* window = mdiArea_->currentSubWindow()) window->close();
  });
  addAction(closeWindow);

  if (!CreateStatusBar()) return false;

  CreateBars();
  if (!zeloBar_) return false;

  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                 QMainWindow::AllowTabbedDocks);
  PlaceBars();
  defaultLayout_ = CaptureLayout();
  LoadBarState();

  // First run: without a saved EXPOSURE_COLOR value both exposure bars start at the left end
  // of the first bottom row.
  if (ulvo::RIniFile(options_.optionsPath).GetInt("OPTION", "EXPOSURE_COLOR", -1) == -1) {
    PlaceExposureBarsFirst();
  }
  ShowControlBars(true);

  setAcceptDrops(true);

  // Idle until a download resumes it.
  diskCheck_ = std::make_unique<CDiskCheck>(options_.zelo.dloadMargin, options_.zelo.diskCheckTime);

  idleTimer_ = new QTimer(this);
  connect(idleTimer_, &QTimer::timeout, this, [this] {
    UpdateStatusPanes();
    ShowBusyCursor();
  });
  idleTimer_->start(kIdleIntervalMs);
  UpdateStatusPanes();
  return true;
}

bool CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  if (!bar) return false;
  bar->setObjectName(QStringLiteral("id59393"));
  auto addPane = [&](int id, const QString& text, bool permanent) {
    auto* label = new QLabel(text, bar);
    label->setObjectName(QStringLiteral("id%1").arg(id));
    if (permanent) {
      label->setFrameShape(QFrame::Panel);
      label->setFrameShadow(QFrame::Sunken);
      bar->addPermanentWidget(label);
    } else {
      bar->addWidget(label, 1);
    }
    panes_[id] = label;
  };
  addPane(kPaneMessage, Q(LoadString(kIdleMessageId)), false);
  addPane(kPanePosition, Q(LoadString(kPanePosition)), true);
  addPane(kPaneColor, Q(LoadString(kPaneColor)), true);
  addPane(kPaneCaps, QStringLiteral("CAP"), true);
  addPane(kPaneNum, QStringLiteral("NUM"), true);
  addPane(kPaneScroll, QStringLiteral("SCRL"), true);
  // The lock-key states cannot be read here; their panes stay greyed.
  for (int id : {kPaneCaps, kPaneNum, kPaneScroll}) panes_[id]->setEnabled(false);

  // Every pane but the message pane is at least as wide as its text.
  for (auto& [id, label] : panes_) {
    if (id == kPaneMessage) continue;
    const QFontMetrics metrics(label->font());
    const int wanted = static_cast<int>(label->text().size()) * metrics.averageCharWidth();
    if (label->minimumWidth() < wanted) label->setMinimumWidth(wanted);
  }
  return true;
}

QDockWidget* CMainFrame::AddBar(CDialogBar* bar, const QString& title) {
  auto* dock = new QDockWidget(title, this);
  dock->setObjectName(QStringLiteral("id%1").arg(bar->BarId()));
  dock->setWidget(bar);
  docks_[bar->BarId()] = dock;
  barOrder_.push_back(bar->BarId());
  addDockWidget(Qt::BottomDockWidgetArea, dock);
  return dock;
}

void CMainFrame::CreateBars() {
  auto& factories = controlBarFactories();
  auto title = [](int id) { return Q(LoadMenuText("bar." + std::to_string(id))); };
  toolBar_ = MakeBar<PlaybackBar>(factories.playback, *this);
  if (toolBar_) AddBar(toolBar_, title(kBarPlayback));
  zeloBar_ = MakeBar<MultiCameraBar>(factories.multiCamera, *this);
  if (!zeloBar_) return;
  AddBar(zeloBar_, title(kBarMultiCamera));

  camCtrl_ = MakeBar<CameraListBar>(factories.cameraList, *this);
  if (camCtrl_) AddBar(camCtrl_, title(kBarCameraList));

  auto other = [&](int id, const QString& title) -> CDialogBar* {
    CDialogBar* bar = nullptr;
    if (auto it = factories.others.find(id); it != factories.others.end() && it->second) {
      bar = it->second(*this).release();
    } else {
      bar = new CDialogBar(id, title);
      bar->setMinimumHeight(28);
    }
    if (bar) AddBar(bar, title);
    return bar;
  };
  paramList_ = other(kBarParamListDocked, title(kBarParamListDocked));
  floatingParamList_ = other(kBarParamListFloating, Q(LoadString(152)));
  if (camCtrl_) camCtrl_->SetFrameRatePriority(options_.option.frameRatePriority);
  iiToolBar_ = other(kBarImageIntensifier, title(kBarImageIntensifier));
  overExposureBar_ = other(kBarOverExposure, title(kBarOverExposure));
  exposureColorBar_ = other(kBarExposureColor, title(kBarExposureColor));
}

void CMainFrame::PlaceBars() {
  const auto topBottom = Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea;
  auto place = [&](int id, Qt::DockWidgetAreas allowed, Qt::DockWidgetArea area, bool visible) {
    QDockWidget* dock = BarDock(id);
    if (!dock) return;
    dock->setAllowedAreas(allowed);
    removeDockWidget(dock);
    addDockWidget(area, dock, Qt::Vertical);
    dock->setVisible(visible);
  };
  place(kBarMultiCamera, topBottom, Qt::TopDockWidgetArea, false);
  place(kBarOverExposure, topBottom, Qt::BottomDockWidgetArea, false);
  place(kBarExposureColor, topBottom, Qt::BottomDockWidgetArea, false);
  place(kBarPlayback, topBottom, Qt::BottomDockWidgetArea, true);
  if (toolBar_) toolBar_->SetTimeUnitLabels(options_.option.frameDisp == 1);
  place(kBarCameraList, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea,
        Qt::RightDockWidgetArea, true);
  place(kBarImageIntensifier, topBottom, Qt::BottomDockWidgetArea, false);
  place(kBarParamListDocked, topBottom, Qt::BottomDockWidgetArea, true);
  if (QDockWidget* dock = BarDock(kBarParamListFloating)) {
    dock->setAllowedAreas(Qt::NoDockWidgetArea);
    dock->setFloating(true);
    dock->move(0, 0);
    dock->hide();
  }
}

void CMainFrame::PlaceExposureBarsFirst() {
  // Re-add the bottom bars with the two exposure bars side by side in front.
  std::vector<QDockWidget*> bottom;
  for (int id : barOrder_) {
    QDockWidget* dock = BarDock(id);
    if (dock && !dock->isFloating() && dockWidgetArea(dock) == Qt::BottomDockWidgetArea &&
        id != kBarExposureColor && id != kBarOverExposure) {
      bottom.push_back(dock);
    }
  }
  std::stable_sort(bottom.begin(), bottom.end(), [](QDockWidget* a, QDockWidget* b) {
    return a->geometry().y() < b->geometry().y();
  });
  QDockWidget* colour = BarDock(kBarExposureColor);
  QDockWidget* over = BarDock(kBarOverExposure);
  std::vector<std::pair<QDockWidget*, bool>> visibility;
  for (QDockWidget* d : {colour, over}) {
    if (d) visibility.emplace_back(d, !d->isHidden());
  }
  for (QDockWidget* d : bottom) visibility.emplace_back(d, !d->isHidden());
  for (auto& [d, visible] : visibility) removeDockWidget(d);
  if (colour) {
    colour->setFloating(false);
    addDockWidget(Qt::BottomDockWidgetArea, colour, Qt::Vertical);
  }
  if (over) {
    over->setFloating(false);
    if (colour) {
      splitDockWidget(colour, over, Qt::Horizontal);
    } else {
      addDockWidget(Qt::BottomDockWidgetArea, over, Qt::Vertical);
    }
  }
  for (QDockWidget* d : bottom) addDockWidget(Qt::BottomDockWidgetArea, d, Qt::Vertical);
  for (auto& [d, visible] : visibility) d->setVisible(visible);
}

detail::BarLayout CMainFrame::CaptureLayout() const {
  detail::BarLayout layout;
  for (int id : barOrder_) {
    const QDockWidget* dock = BarDock(id);
    if (!dock) continue;
    detail::BarPlacement bar;
    bar.barId = id;
    bar.visible = !dock->isHidden();
    bar.floating = dock->isFloating();
    bar.side = SideOf(dockWidgetArea(const_cast<QDockWidget*>(dock)));
    const QRect g = dock->geometry();
    bar.x = g.x();
    bar.y = g.y();
    bar.width = g.width();
    bar.height = g.height();
    layout.bars.push_back(bar);
  }
  layout.state = const_cast<CMainFrame*>(this)->saveState().toBase64().toStdString();
  return layout;
}

void CMainFrame::ApplyLayout(const detail::BarLayout& layout) {
  // The frame's own record restores the docking rows exactly; the per-bar sections then settle
  // each bar's side, floating and visibility, and alone place the bars when the record is
  // missing or unreadable.
  const bool rowsRestored =
      !layout.state.empty() &&
      restoreState(QByteArray::fromBase64(QByteArray::fromStdString(layout.state)));
  struct Docked {
    QDockWidget* dock;
    const detail::BarPlacement* place;
  };
  std::map<int, std::vector<Docked>> bySide;  // side -> bars to dock there
  std::vector<std::pair<QDockWidget*, bool>> visibility;
  for (int id : barOrder_) {
    QDockWidget* dock = BarDock(id);
    const detail::BarPlacement* place = layout.Find(id);
    if (!dock || !place) continue;
    visibility.emplace_back(dock, place->visible);
    const Qt::DockWidgetArea area = AreaOf(place->side);
    if (place->floating || dock->allowedAreas() == Qt::NoDockWidgetArea) {
      dock->setFloating(true);
      if (place->width > 0 && place->height > 0) {
        dock->setGeometry(place->x, place->y, place->width, place->height);
      } else {
        dock->setGeometry(place->x, place->y, dock->width(), dock->height());
      }
      continue;
    }
    if (!dock->isAreaAllowed(area)) continue;
    if (rowsRestored && !dock->isFloating() && dockWidgetArea(dock) == area) continue;
    bySide[static_cast<int>(place->side)].push_back({dock, place});
  }
  for (auto& [sideValue, bars] : bySide) {
    const auto side = static_cast<detail::DockSide>(sideValue);
    const bool horizontalRows =
        side == detail::DockSide::Top || side == detail::DockSide::Bottom;
    auto rowOf = [&](const Docked& d) { return horizontalRows ? d.place->y : d.place->x; };
    auto posOf = [&](const Docked& d) { return horizontalRows ? d.place->x : d.place->y; };
    // Rows in order; bars of one row side by side by their position in it.
    std::stable_sort(bars.begin(), bars.end(), [&](const Docked& a, const Docked& b) {
      if (rowOf(a) != rowOf(b)) return rowOf(a) < rowOf(b);
      return posOf(a) < posOf(b);
    });
    for (const Docked& d : bars) removeDockWidget(d.dock);
    const Docked* previous = nullptr;
    for (const Docked& d : bars) {
      d.dock->setFloating(false);
      if (previous && rowOf(d) == rowOf(*previous) && posOf(d) > posOf(*previous)) {
        splitDockWidget(previous->dock, d.dock, horizontalRows ? Qt::Horizontal : Qt::Vertical);
      } else {
        addDockWidget(AreaOf(side), d.dock, horizontalRows ? Qt::Vertical : Qt::Horizontal);
      }
      previous = &d;
    }
  }
  for (auto& [dock, visible] : visibility) dock->setVisible(visible);
}

void CMainFrame::SaveBarState() {
  if (!detail::SaveBarLayout(options_.optionsPath, kBarStateProfile, CaptureLayout())) {
    std::fprintf(stderr, "Pelmora: the bar layout could not be saved in %s\n",
                 options_.optionsPath.c_str());
  }
}

void CMainFrame::LoadBarState() {
  detail::BarLayout saved;
  int listed = 0;
  switch (detail::LoadBarLayout(options_.optionsPath, kBarStateProfile, saved, listed)) {
    case detail::LayoutLoad::Missing:
      break;
    case detail::LayoutLoad::Damaged:
      // A layout of that many bars is not one this frame wrote: drop it and keep the current.
      detail::DeleteBarSections(options_.optionsPath, kBarStateProfile, listed);
      SaveBarState();
      break;
    case detail::LayoutLoad::Loaded:
      ApplyLayout(saved);
      break;
  }
}

void CMainFrame::ShowControlBars(bool redock) {
  const bool basic = options_.option.basicMode != 0;
  if (redock) {
    if (QDockWidget* dock = BarDock(kBarParamListDocked)) dock->setVisible(!basic);
  }
  if (!basic) options_.conversion.siCheck = 0;
  if (camCtrl_) camCtrl_->RelayoutForMode(basic);
  if (toolBar_) toolBar_->RelayoutForMode(basic);
  if (redock && zeloBar_) zeloBar_->RefreshActiveDocument();
  SaveBarState();
  LoadBarState();
  update();
}

void CMainFrame::RestoreDefaultBarLayout() {
  ApplyLayout(defaultLayout_);
  if (QDockWidget* dock = BarDock(kBarParamListDocked)) {
    dock->setVisible(options_.option.basicMode == 0);
  }
  if (QDockWidget* dock = BarDock(kBarImageIntensifier)) {
    if (zeloBar_ && zeloBar_->HasImageIntensifier()) dock->show();
  }
  update();
}

void CMainFrame::ShowFloatingParamList(bool show) {
  if (QDockWidget* dock = BarDock(kBarParamListFloating)) {
    dock->setVisible(show);
    SaveBarState();
    update();
  }
}

void CMainFrame::PlaceFloatingParamList(bool item) {
  QDockWidget* dock = BarDock(kBarParamListFloating);
  if (!item || !dock || !camCtrl_) return;
  const QRect row = camCtrl_->SelectedRowRect();
  if (row.isEmpty()) return;
  dock->setFloating(true);
  dock->move(row.left(), row.top() + row.height());
}

void CMainFrame::ShowIIToolBar(bool show) {
  if (QDockWidget* dock = BarDock(kBarImageIntensifier)) {
    dock->setVisible(show);
    SaveBarState();
    update();
  }
}

QMenu* CMainFrame::FindPopup(const std::string& text) const {
  const QString title = Q(text);
  for (QAction* action : menuBar()->actions()) {
    if (QMenu* menu = action->menu(); menu && menu->title() == title) return menu;
  }
  return nullptr;
}

void CMainFrame::PruneMenu() {
  auto removeCommand = [](QMenu* popup, int id) {
    if (!popup) return false;
    for (QAction* action : popup->actions()) {
      if (action->objectName() == QStringLiteral("id%1").arg(id)) {
        popup->removeAction(action);
        delete action;
        return true;
      }
    }
    return false;
  };
  if (options_.jdGuiCompat) {
    removeCommand(FindPopup(LoadString(4018)), 33065);
    removeCommand(FindPopup(LoadString(4019)), 33064);
    return;
  }
  QMenu* settings = FindPopup(LoadString(4020));
  if (removeCommand(settings, 32873)) {
    removeCommand(settings, 32874);
    removeCommand(settings, 32875);
    // The separator left over at position 1.
    const auto items = settings->actions();
    if (items.size() > 3) {
      settings->removeAction(items[1]);
      delete items[1];
    }
  }
}

CMainFrame::BuiltMenu& CMainFrame::BuildMenu(int resourceId) {
  BuiltMenu& built = builtMenus_[{resourceId, CurrentLanguage()}];
  if (!built.popups.empty() || !built.keys.empty()) return built;
  const MenuResource* menu = FindMenuResource(resourceId);
  built.popups = BuildMenuBarPopups(*menu, nullptr, [this](int id) { OnCommand(id); });
  for (QMenu* popup : built.popups) {
    std::vector<QMenu*> all{popup};
    for (QMenu* sub : popup->findChildren<QMenu*>()) all.push_back(sub);
    for (QMenu* m : all) connect(m, &QMenu::aboutToShow, this, [this, m] { emit menuAboutToShow(m); });
    // The Window popup (the one with Cascade) lists the open windows below its items.
    if (popup->findChild<QAction*>(QStringLiteral("id%1").arg(kCommandCascade)))
      connect(popup, &QMenu::aboutToShow, this, [this, popup] { FillWindowList(*popup); });
  }
  for (const Accelerator& key : AcceleratorTable(resourceId)) {
    auto* action = new QAction(nullptr);
    action->setObjectName(QStringLiteral("key%1").arg(key.id));
    action->setShortcut(QKeySequence(QString::fromLatin1(key.keys)));
    action->setShortcutContext(Qt::WindowShortcut);
    const int id = key.id;
    connect(action, &QAction::triggered, this, [this, id] { OnAccelerator(id); });
    built.keys.push_back(action);
  }
  return built;
}

void CMainFrame::LoadMenu(int resourceId) {
  if (!FindMenuResource(resourceId)) resourceId = kMenuMainFrame;
  if (resourceId == currentMenuId_ && currentMenu_) return;
  BuiltMenu& next = BuildMenu(resourceId);
  // The old menu leaves the window (nothing finds its items any more) but stays alive.
  QMenuBar* bar = menuBar();
  if (currentMenu_) {
    for (QMenu* popup : currentMenu_->popups) {
      bar->removeAction(popup->menuAction());
      popup->setParent(nullptr, popup->windowFlags());
    }
    for (QAction* key : currentMenu_->keys) {
      removeAction(key);
      key->setParent(nullptr);
    }
  }
  for (QMenu* popup : next.popups) {
    popup->setParent(bar, popup->windowFlags());
    bar->addAction(popup->menuAction());
  }
  for (QAction* key : next.keys) {
    key->setParent(this);
    addAction(key);
  }
  currentMenu_ = &next;
  currentMenuId_ = resourceId;
  PruneMenu();
  emit menuLoaded(resourceId);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride || currentMenu_ == nullptr)
    return QMainWindow::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget == this) return QMainWindow::eventFilter(watched, event);
  // A floating bar is a window of its own but still one of the frame's.
  QWidget* top = widget->window();
  if (auto* dock = qobject_cast<QDockWidget*>(top); dock && dock->parentWidget()) top = dock->parentWidget()->window();
  if (top != this) return QMainWindow::eventFilter(watched, event);
  const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
  for (QAction* key : currentMenu_->keys) {
    if (key->shortcut() == pressed) {
      // Not taken by the control: the shortcut map then sends the frame's command.
      event->ignore();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::OnAccelerator(int id) {
  if (acceleratorAllowed && !acceleratorAllowed(id)) return;
  OnCommand(id);
}

void CMainFrame::FillWindowList(QMenu& popup) {
  for (QAction* action : popup.actions()) {
    if (action->property("windowList").toBool()) {
      popup.removeAction(action);
      delete action;
    }
  }
  const QList<QMdiSubWindow*> windows = mdiArea_ ? mdiArea_->subWindowList() : QList<QMdiSubWindow*>();
  if (windows.isEmpty()) return;
  auto add = [&popup](QAction* action) {
    action->setProperty("windowList", true);
    popup.addAction(action);
    return action;
  };
  add(new QAction(&popup))->setSeparator(true);
  QMdiSubWindow* active = mdiArea_->activeSubWindow();
  const int shown = std::min<int>(static_cast<int>(windows.size()), kWindowListLength);
  for (int i = 0; i < shown; ++i) {
    QMdiSubWindow* window = windows[i];
    QAction* item = add(new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(WindowListTitle(*window)), &popup));
    // Named apart from the command ids: the list's items are the frame's own, never greyed by the
    // commands' update rules.
    item->setObjectName(QStringLiteral("windowList%1").arg(kFirstWindowListId + i));
    item->setCheckable(true);
    item->setChecked(window == active);
    QPointer<QMdiSubWindow> target(window);
    connect(item, &QAction::triggered, this, [this, target] {
      if (target) mdiArea_->setActiveSubWindow(target);
    });
  }
  if (windows.size() > kWindowListLength) {
    QAction* more = add(new QAction(Q(LoadMenuText("windowList.more")), &popup));
    more->setObjectName(QStringLiteral("windowList%1").arg(kMoreWindowsId));
    connect(more, &QAction::triggered, this, [this] { ChooseWindow(); });
  }
}

QString CMainFrame::WindowListTitle(const QMdiSubWindow& window) {
  // The document's name, without the orientation and zoom marks of the title.
  QString title = window.windowTitle();
  if (const qsizetype mark = title.indexOf(QStringLiteral("] - [")); mark >= 0) title.truncate(mark);
  return title.replace('&', QStringLiteral("&&"));
}

void CMainFrame::ChooseWindow() {
  QStringList names;
  const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
  for (QMdiSubWindow* window : windows) names << WindowListTitle(*window).replace(QStringLiteral("&&"), QStringLiteral("&"));
  bool chosen = false;
  const QString name = QInputDialog::getItem(this, Q(LoadMenuText("windowList.title")), Q(LoadMenuText("windowList.prompt")),
                                             names, static_cast<int>(windows.indexOf(mdiArea_->activeSubWindow())), false,
                                             &chosen);
  if (!chosen) return;
  const qsizetype index = names.indexOf(name);
  if (index >= 0) mdiArea_->setActiveSubWindow(windows[index]);
}

bool CMainFrame::HandlesOwnCommand(int id) { return IsOwnFrameCommand(id); }

void CMainFrame::OnCommandIssued(QObject* receiver, std::function<void(int id)> handler) {
  connect(this, &CMainFrame::commandIssued, receiver, std::move(handler));
}

void CMainFrame::OnMenuAboutToShow(QObject* receiver, std::function<void(QMenu* menu)> handler) {
  connect(this, &CMainFrame::menuAboutToShow, receiver, std::move(handler));
}

void CMainFrame::OnAppExit() { close(); }

void CMainFrame::OnCommand(int id) {
  switch (id) {
    case kCommandExit:
      OnAppExit();
      return;
    case kCommandCascade:
      mdiArea_->cascadeSubWindows();
      return;
    case kCommandTile:
      mdiArea_->tileSubWindows();
      return;
    case kCommandArrange:
      // Minimised children line up at the bottom of the area by themselves.
      return;
    default:
      emit commandIssued(id);
  }
}

void CMainFrame::SetCursorPosition(double x, double y) {
  cursorX_ = x;
  cursorY_ = y;
}

void CMainFrame::SetPixelColor(std::uint32_t rgb) { pixelColor_ = rgb & 0xFFFFFFu; }

void CMainFrame::UpdateStatusPanes() {
  const bool childActive = mdiArea_ && mdiArea_->activeSubWindow() != nullptr;
  if (QLabel* pane = StatusPane(kPanePosition)) {
    pane->setText(childActive
                      ? Q(FormatText("  X : %.2lf  Y : %.2lf  ", cursorX_, cursorY_))
                      : Q(LoadString(kPanePosition)));
    pane->setEnabled(childActive);
  }
  if (QLabel* pane = StatusPane(kPaneColor)) {
    const int r = static_cast<int>(pixelColor_ & 0xFF);
    const int g = static_cast<int>((pixelColor_ >> 8) & 0xFF);
    const int b = static_cast<int>((pixelColor_ >> 16) & 0xFF);
    pane->setText(childActive ? Q(FormatText("  R : %03d  G : %03d  B : %03d  ", r, g, b))
                              : Q(LoadString(kPaneColor)));
    pane->setEnabled(childActive);
  }
}

QLabel* CMainFrame::StatusPane(int id) const {
  auto it = panes_.find(id);
  return it == panes_.end() ? nullptr : it->second;
}

QDockWidget* CMainFrame::BarDock(int barId) const {
  auto it = docks_.find(barId);
  return it == docks_.end() ? nullptr : it->second;
}

IMainFrameDocuments& CMainFrame::DocumentOperations() const {
  if (!documentOperations_) throw std::logic_error("CMainFrame: the document framework is not joined to the frame");
  return *documentOperations_;
}

CLuvexDoc* CMainFrame::GetActiveDoc() const {
  const auto& documents = shellServices().documents;
  if (!documents || !mdiArea_) return nullptr;
  QMdiSubWindow* child = mdiArea_->activeSubWindow();
  return child ? documents->DocumentOf(child) : nullptr;
}

int CMainFrame::BeginWaitCursor() {
  if (waitCursorDepth_++ == 0) {
    setCursor(Qt::WaitCursor);
    SetMainWindowBusy(true);
  }
  waitCursorShown_ = true;
  return waitCursorDepth_;
}

int CMainFrame::EndWaitCursor() {
  // An end without a begin leaves the depth at 0, so the next begin shows the hourglass again.
  if (waitCursorDepth_ > 0) --waitCursorDepth_;
  if (waitCursorDepth_ > 0) return waitCursorDepth_;
  waitCursorShown_ = false;
  unsetCursor();
  SetMainWindowBusy(false);
  return 0;
}

int CMainFrame::ShowBusyCursor() {
  if (IsBusy()) {
    setCursor(Qt::WaitCursor);
    busyCursorShown_ = true;
    return 1;
  }
  if (busyCursorShown_ && waitCursorDepth_ == 0) unsetCursor();
  busyCursorShown_ = false;
  return 0;
}

void CMainFrame::EndAllWaitCursors() {
  while (EndWaitCursor() != 0) {
  }
}

void CMainFrame::CreateMessageWindow(QWidget* parent) {
  CloseMessageWindow();
  messageWindow_ = new CMsgDlg(parent ? parent : this);
}

void CMainFrame::OpenMessageWindow(int stringId, QWidget* parent) { ShowMessage(LoadString(stringId), parent); }

void CMainFrame::ShowMessage(const std::string& text, QWidget* parent) {
  if (!messageWindow_) {
    CreateMessageWindow(parent);
    ShowMessageWindow();
  }
  messageWindow_->SetMessageText(text);
}

void CMainFrame::ShowStatusText(const std::string& text) {
  constexpr int kStatusTextMs = 15000;
  QMetaObject::invokeMethod(
      this, [this, line = QString::fromStdString(text)] { statusBar()->showMessage(line, kStatusTextMs); },
      Qt::QueuedConnection);
}

void CMainFrame::ShowMessageWindow() {
  if (!messageWindow_) return;
  messageWindow_->Show();
}

void CMainFrame::HideMessageWindow() {
  if (messageWindow_) messageWindow_->hide();
}

void CMainFrame::CloseMessageWindow() {
  if (!messageWindow_) return;
  QWidget* parent = messageWindow_->parentWidget() ? messageWindow_->parentWidget() : this;
  bool enabledHere = false;
  if (reenableOwnerOnClose && !parent->isEnabled()) {
    parent->setEnabled(true);
    enabledHere = true;
  }
  delete messageWindow_;
  messageWindow_ = nullptr;
  if (enabledHere) parent->setEnabled(false);
}

void CMainFrame::PumpMessagesFor(int ms) {
  if (ms <= 0) return;
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents,
                                    static_cast<int>(std::max<qint64>(ms - timer.elapsed(), 1)));
  }
}

void CMainFrame::PumpWindowMessages(QWidget* window) {
  if (!window) return;
  QCoreApplication::sendPostedEvents(window);
}

void CMainFrame::EnableSystemClose(QWidget* window, bool enable) {
  if (!window) return;
  // The main frame keeps its window flags: changing them on a shown main window makes the
  // window system hide and show it again, which moves the active MDI child (and stops a playing
  // document). Its close button is refused instead while disabled.
  if (auto* frame = qobject_cast<CMainFrame*>(window)) {
    frame->systemCloseEnabled_ = enable;
    return;
  }
  if (window->windowFlags().testFlag(Qt::WindowCloseButtonHint) == enable) return;
  const bool visible = window->isVisible();
  window->setWindowFlag(Qt::WindowCloseButtonHint, enable);
  if (visible) window->show();
}

void CMainFrame::PlaceDialogTopRight(QWidget* dialog, bool repaint) {
  if (!dialog) return;
  const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
  const int right = screen ? screen->geometry().width() : width();
  const int frameBorder = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const int top = frameBorder + caption + 2 * frameBorder + menuBar()->sizeHint().height();
  dialog->move(right - dialog->frameGeometry().width(), top);
  if (repaint) dialog->update();
}

void CMainFrame::SetSliderBlocks(int count, const SBILIST& blocks) {
  if (toolBar_) toolBar_->SetSliderBlocks(count, blocks);
}
void CMainFrame::SetSliderPos(int block, int frame) {
  if (toolBar_) toolBar_->SetSliderPos(block, frame);
}
void CMainFrame::SetSliderRange(int beginBlock, int beginFrame, int endBlock, int endFrame) {
  if (toolBar_) toolBar_->SetSliderRange(beginBlock, beginFrame, endBlock, endFrame);
}
void CMainFrame::SetSliderSubRange(int block, int frame) {
  if (toolBar_) toolBar_->SetSliderSubRange(block, frame);
}
void CMainFrame::SetSliderEventText(const std::string& text) {
  if (toolBar_) toolBar_->SetSliderEventText(text);
}
void CMainFrame::SetSliderEventList(const std::string& text) {
  if (toolBar_) toolBar_->SetSliderEventList(text);
}
void CMainFrame::SetToolBarList(const std::vector<std::string>& texts) {
  if (toolBar_) toolBar_->SetComboList(texts);
}
void CMainFrame::SetToolBarDocNumber(int frameRate) {
  if (toolBar_) toolBar_->SetDocNumber(frameRate);
}

ulvo::HANDLE CMainFrame::WatchDisk(const std::string& path) {
  return diskCheck_ ? diskCheck_->AddFolder(path) : nullptr;
}
ulvo::HANDLE CMainFrame::GetDiskEvent(const std::string& path) const {
  return diskCheck_ ? diskCheck_->FindFolder(path) : nullptr;
}
void CMainFrame::ResumeDiskCheck() {
  if (diskCheck_) diskCheck_->Resume();
}
void CMainFrame::StopDiskCheck() {
  if (diskCheck_) diskCheck_->Pause();
}

void CMainFrame::CreateStateDisplay() {
  if (stateDisplay_) return;
  constexpr int kStateIcon = 316;
  stateDisplay_ = new CStateDispDlg(options_.statusWindow.fileName, options_, this);
  stateDisplay_->LoadStateIcon(kStateIcon);
  stateDisplay_->CreateModeless();
}

void CMainFrame::UpdateStateDisplay(int index, bool show) {
  if (!stateDisplay_) return;
  if (options_.statusWindow.enable != 0 && show) stateDisplay_->ShowDialogWindow();
  stateDisplay_->SetState(index);
}

void CMainFrame::HideStateDisplay() {
  if (stateDisplay_) stateDisplay_->HideDialogWindow();
}

void CMainFrame::DestroyStateDisplay() {
  delete stateDisplay_;
  stateDisplay_ = nullptr;
}

QWidget* CMainFrame::GetBusyWindowOwner() const {
  if (!zeloBar_) return nullptr;
  QWidget* busy = zeloBar_->BusyWindow();
  return busy && busy->isVisible() ? busy : nullptr;
}

bool CMainFrame::IsBusy() const { return zeloBar_ && zeloBar_->IsBusy(); }

int CMainFrame::TakeOverWaveAddins(const std::vector<void*>& waveTables) {
  waveAddinTables_ = waveTables;
  if (waveTables.empty() || !zeloBar_) return 0;
  return zeloBar_->TakeWaveAddins(waveTables);
}

void CMainFrame::SetAutoConvIcon(bool loaded) {
  if (camCtrl_) camCtrl_->SetAutoConvIcon(loaded);
}

void CMainFrame::SetAllVideoOn(bool on) {
  if (camCtrl_) camCtrl_->SetAllVideoOn(on);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!systemCloseEnabled_ && event->spontaneous()) {
    event->ignore();
    return;
  }
  if (closeRequested && !closeRequested()) {
    event->ignore();
    return;
  }
  SaveBarState();
  emit frameClosing();
  event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) files << url.toLocalFile();
  }
  if (!files.isEmpty()) emit filesDropped(files);
  event->acceptProposedAction();
}

}  // namespace pelmora
