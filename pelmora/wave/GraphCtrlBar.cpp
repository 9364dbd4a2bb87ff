#include "pelmora/wave/GraphCtrlBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/wave/WaveListTable.h"

namespace pelmora {

namespace {

// Menu items: command id (0 separator, negative: the start of a submenu of that many items),
// the English text, and for a submenu the key of its title in the menu texts.
struct GraphBarItem {
  int id;
  const char* text;
  const char* popupKey = "";
};

// An item's text in the program's language (the menu texts by command id), else the English.
QString GraphBarText(const GraphBarItem& item) {
  const std::string text = LoadMenuText(item.id < 0 ? std::string(item.popupKey) : std::to_string(item.id));
  return QString::fromStdString(text.empty() ? std::string(item.text) : text);
}

const std::vector<GraphBarItem>& GraphBarItems(int menuId) {
  static const std::vector<GraphBarItem> graph = {
      {33009, "Properties..."}, {0, ""}, {33013, "Show or hide the graph"}, {0, ""},
      {33011, "Save List As..."}, {33012, "Print Graph..."}};
  static const std::vector<GraphBarItem> settings = {
      {33025, "Display Settings..."}, {-3, "Cursor Style", "popup.CursorStyle"}, {33018, "Vertical Line Cursor"},
      {33019, "Data Cross Cursor"}, {33020, "Data Square Cursor"}, {-2, "Legend", "popup.Legend"}, {33035, "ON"}, {33036, "OFF"},
      {33072, "Calculate Time"}, {33204, "Time nsec"}};
  static const std::vector<GraphBarItem> tool = {
      {33016, "Zoom in on Playback Range"}, {33017, "Reset Zoom"}, {0, ""}, {33021, "Set this Graph as Tick Master"},
      {0, ""}, {33022, "Graph T=0 Setting"}, {33023, "Graph T=0 Reset"}};
  static const std::vector<GraphBarItem> none;
  switch (menuId) {
    case CGraphCtrlBar::kGraphMenu: return graph;
    case CGraphCtrlBar::kSettingsMenu: return settings;
    case CGraphCtrlBar::kToolMenu: return tool;
    default: return none;
  }
}

QAction* GraphBarAction(const QMenu& menu, int id) {
  return menu.findChild<QAction*>(QStringLiteral("id%1").arg(id));
}

// A program frame and its active document as the bar sees them.
class LuvexGraphBarFrame : public IGraphBarFrame {
 public:
  explicit LuvexGraphBarFrame(CLuvexChildFrame& frame) : frame_(frame) {}
  bool IsGraphShown() const override { return frame_.IsGraphShown(); }
  bool IsGraphLocked() const override {
    CLuvexDoc* doc = frame_.GetActiveLuvexDoc();
    return doc && (doc->GetDocType() == 13 || doc->IsPlayActive());
  }
  bool IsThumbnailOpen() const override {
    CDocManager* manager = CDocManager::Get();
    return manager && manager->IsThumbnailDocOpen();
  }
  bool HasDocument() const override { return frame_.GetActiveLuvexDoc() != nullptr; }
  bool IsFrameTimeAxis() const override { return frame_.IsFrameTimeAxis(); }
  bool HasStampedTimeAxis() const override { return frame_.HasStampedTimeAxis(); }
  int TickSource() const override {
    CLuvexDoc* doc = frame_.GetActiveLuvexDoc();
    return doc ? doc->frameDriven.load() : 1;
  }
  int CursorType() const override {
    const AppOptions* o = DocOptions();
    return o ? o->waveView.gcsType : 2;
  }
  bool LegendShown() const override {
    const AppOptions* o = DocOptions();
    return o && o->waveView.lgndDisp != 0;
  }
  bool Nanoseconds() const override {
    const AppOptions* o = DocOptions();
    return o && o->waveView.dispNsec != 0;
  }
  void RunCommand(int id) override { frame_.OnCmdMsg(id, nullptr); }

 private:
  CLuvexChildFrame& frame_;
};

}  // namespace

std::unique_ptr<IGraphBarFrame> GraphBarFrameOf(CLuvexChildFrame& frame) {
  return std::make_unique<LuvexGraphBarFrame>(frame);
}

CMyFlatButton::CMyFlatButton(const QString& text, int menuId, QWidget* parent)
    : QPushButton(text, parent), menuId_(menuId) {
  setFlat(true);
  setAttribute(Qt::WA_Hover);
  connect(this, &QPushButton::clicked, this, [this] {
    if (onClick) onClick(*this);
  });
}

void CMyFlatButton::enterEvent(QEnterEvent* event) {
  QPushButton::enterEvent(event);
  if (!hot_) {
    hot_ = true;
    update();
  }
}

void CMyFlatButton::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  hot_ = false;
  update();
}

void CMyFlatButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect r = rect();
  DrawFrame(painter, r);
  r.adjust(2, 2, -2, -2);
  if (isDown()) r.translate(1, 1);
  if (!text().isEmpty()) DrawText(painter, r, text());
}

void CMyFlatButton::DrawFrame(QPainter& painter, const QRect& r) {
  if (!isDown() && !hot_) return;
  const QColor shadow = palette().color(QPalette::Dark);
  const QColor light = palette().color(QPalette::Light);
  const QColor topLeft = isDown() ? shadow : light;
  const QColor bottomRight = isDown() ? light : shadow;
  painter.setPen(topLeft);
  painter.drawLine(r.topLeft(), r.topRight());
  painter.drawLine(r.topLeft(), r.bottomLeft());
  painter.setPen(bottomRight);
  painter.drawLine(r.bottomLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomRight());
}

void CMyFlatButton::DrawText(QPainter& painter, const QRect& r, const QString& text) {
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic, text);
}

CGraphCtrlBar::CGraphCtrlBar(std::unique_ptr<IGraphBarFrame> frame, QWidget* parent)
    : QWidget(parent), frame_(std::move(frame)) {
  setObjectName(QStringLiteral("id%1").arg(kTemplateId));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto add = [&](CMyFlatButton* button, int id) {
    button->setObjectName(QStringLiteral("id%1").arg(id));
    button->onClick = [this](CMyFlatButton& b) { ShowMenu(b); };
    row->addWidget(button);
  };
  auto text = [](int id, const char* english) { return QString::fromStdString(DialogText(kTemplateId, id, english)); };
  add(new GGraphFlatBtn(text(1704, "Graph"), kGraphMenu, this), 1704);
  add(new GSettingFlatBtn(text(1707, "View"), kSettingsMenu, this), 1707);
  add(new GToolFlatBtn(text(1706, "Tool"), kToolMenu, this), 1706);
}

CGraphCtrlBar::~CGraphCtrlBar() = default;

CMyFlatButton* CGraphCtrlBar::Button(int controlId) const {
  return findChild<CMyFlatButton*>(QStringLiteral("id%1").arg(controlId));
}

std::unique_ptr<QMenu> CGraphCtrlBar::BuildMenu(int menuId) {
  auto menu = std::make_unique<QMenu>();
  QMenu* current = menu.get();
  int left = 0;
  for (const GraphBarItem& item : GraphBarItems(menuId)) {
    if (item.id < 0) {
      current = menu->addMenu(GraphBarText(item));
      left = -item.id;
      continue;
    }
    if (item.id == 0) {
      current->addSeparator();
    } else {
      QAction* action = current->addAction(GraphBarText(item));
      action->setObjectName(QStringLiteral("id%1").arg(item.id));
      // Every action is findable from the top menu.
      if (current != menu.get()) action->setParent(menu.get());
      const int id = item.id;
      connect(action, &QAction::triggered, this, [this, id] { frame_->RunCommand(id); });
    }
    if (left > 0 && --left == 0) current = menu.get();
  }
  PrepareMenu(menuId, *menu);
  return menu;
}

void CGraphCtrlBar::PrepareMenu(int menuId, QMenu& menu) const {
  const IGraphBarFrame& f = *frame_;
  const bool locked = f.IsGraphLocked();
  auto set = [&](int id, bool enable) {
    if (QAction* a = GraphBarAction(menu, id)) a->setEnabled(enable);
  };
  auto check = [&](int id, bool on) {
    if (QAction* a = GraphBarAction(menu, id)) {
      a->setCheckable(true);
      a->setChecked(on);
    }
  };
  if (menuId == kGraphMenu) {
    set(33009, !f.IsThumbnailOpen());
    if (QAction* a = GraphBarAction(menu, 33013))
      a->setText(QString::fromStdString(WaveViewText(f.IsGraphShown() ? 946 : 945)));
    if (locked)
      for (int id : {33013, 33011, 33012}) set(id, false);
  } else if (menuId == kSettingsMenu) {
    set(33025, !f.IsThumbnailOpen());
    const int type = f.CursorType();
    check(33018, type == 1);
    check(33019, type == 2);
    check(33020, type != 1 && type != 2);
    check(33035, f.LegendShown());
    check(33036, !f.LegendShown());
    check(33204, f.Nanoseconds());
    if (locked) {
      for (int id : {33025, 33018, 33019, 33020, 33035, 33036, 33072}) set(id, false);
    } else {
      set(33072, f.HasStampedTimeAxis());
    }
  } else if (menuId == kToolMenu) {
    if (f.HasDocument()) {
      const bool canBeMaster = !locked && f.IsFrameTimeAxis();
      set(33021, canBeMaster);
      check(33021, canBeMaster && f.TickSource() == 0);
    }
    if (locked) {
      for (int id : {33016, 33017, 33022, 33023}) set(id, false);
    } else if (f.HasDocument() && !f.IsFrameTimeAxis()) {
      set(33022, false);
      set(33023, false);
    }
  }
}

void CGraphCtrlBar::ShowMenu(CMyFlatButton& button) {
  std::unique_ptr<QMenu> menu = BuildMenu(button.MenuId());
  menu->exec(button.mapToGlobal(QPoint(0, button.height() - 1)));
}

}  // namespace pelmora
