// Qt message boxes and the Qt message pump.

#include "platform/window/QtWindow.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <thread>

#include "platform/window/MessageTarget.h"
#include "platform/window/TabRows.h"
#include "ulvolib/Utility/MessagePump.h"

namespace platform::window {
namespace {

QMessageBox::StandardButton buttonFor(int result) {
  switch (result) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
  }
}

int resultFor(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return 0;
  }
}

// Room the box keeps beside its text (icon, margins, frame) when it widens its label.
constexpr int kBoxFramePixels = 120;

// A text of columns laid out with tabs is measured by the box without the tabs' widths, so its
// longest line came out cut at the box's edge: the label is made as wide as that line with its
// tabs expanded, as far as the screen allows (beyond that the box wraps as before).
// The box's label lays its text out as a document, whose tab stops are wider than the font's own:
// a line that begins with a tab measured with the font alone came out cut by the difference.
int LaidOutWidth(const QLabel& label) {
  QTextDocument layout;
  layout.setDefaultFont(label.font());
  layout.setDocumentMargin(0);
  layout.setPlainText(label.text());
  const int asDocument = static_cast<int>(std::ceil(layout.idealWidth()));
  const int asFont = QFontMetrics(label.font())
                         .boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextExpandTabs, label.text())
                         .width();
  return std::max(asDocument, asFont);
}

void FitLabelToLongestLine(QMessageBox& box) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr || !label->text().contains(QLatin1Char('\t'))) return;
  const int needed = LaidOutWidth(*label) + 2;
  const QScreen* screen = box.screen();
  const int room = screen != nullptr ? screen->availableGeometry().width() - kBoxFramePixels : needed;
  label->setMinimumWidth(std::min(needed, std::max(room, 0)));
}

// A box whose caption is wider than its text and buttons showed the caption cut in its title
// bar: the text is given the room the caption needs.
// Only a text narrower than that is widened: the box takes the label's minimum as its width, so
// a minimum below a longer text's width cut that text at the box's edge.
void FitBoxToCaption(QMessageBox& box) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr) return;
  const int needed = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) + kTitleBarPixels - kBoxFramePixels;
  const int text = LaidOutWidth(*label);
  if (text < needed && label->minimumWidth() < needed) label->setMinimumWidth(needed);
  // The room beside the text above is that of a box with an icon: a box without one (a question
  // of a program that gives none) came out narrower than its caption. The box takes its laid-out
  // width as its own, so the text is widened by what that width still lacks.
  if (QLayout* layout = box.layout()) {
    layout->activate();
    const int caption = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) + kTitleBarPixels;
    const int lacking = caption - layout->totalMinimumSize().width();
    if (lacking > 0) label->setMinimumWidth(std::max(label->minimumWidth(), label->minimumSizeHint().width()) + lacking);
  }
}

int showOnUiThread(const MessageBoxRequest& request, QWidget* owner) {
  QMessageBox box(owner);
  // Texts are shown as they are, never interpreted as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(request.text));
  box.setWindowTitle(request.caption.empty() ? QCoreApplication::applicationName()
                                             : QString::fromStdString(request.caption));
  switch (request.style & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION:
    case MB_USERICON: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  auto buttons = messageBoxButtons(request.style);
  QMessageBox::StandardButtons set;
  for (int b : buttons) set |= buttonFor(b);
  box.setStandardButtons(set);
  size_t def = 0;
  if ((request.style & MB_DEFMASK) == MB_DEFBUTTON2) def = 1;
  if ((request.style & MB_DEFMASK) == MB_DEFBUTTON3) def = 2;
  if (def < buttons.size()) box.setDefaultButton(buttonFor(buttons[def]));
  // Closing the box with the window's close button: Cancel where there is one, else the only
  // button of an OK box.
  if (set & QMessageBox::Cancel) box.setEscapeButton(QMessageBox::Cancel);
  else if (buttons.size() == 1) box.setEscapeButton(buttonFor(buttons[0]));
  if (request.style & (MB_TOPMOST | MB_SYSTEMMODAL))
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  FitLabelToLongestLine(box);
  FitBoxToCaption(box);
  // In front of its owner with the focus once shown, also when a window that had the focus went
  // away just before (a question closed as the box opens hands the focus back late).
  QTimer::singleShot(0, &box, [&box] {
    box.raise();
    box.activateWindow();
  });
  int chosen = box.exec();
  return resultFor(static_cast<QMessageBox::StandardButton>(chosen));
}

int present(const MessageBoxRequest& request, void* owner) {
  auto* app = QCoreApplication::instance();
  if (!qobject_cast<QApplication*>(app)) return 0;  // no widgets: nothing can be shown
  QWidget* widget = static_cast<QWidget*>(owner);
  if (QThread::currentThread() == app->thread()) return showOnUiThread(request, widget);
  // Another thread: the box is shown on the user-interface thread and this thread waits.
  int result = 0;
  QMetaObject::invokeMethod(
      app, [&] { result = showOnUiThread(request, widget); }, Qt::BlockingQueuedConnection);
  return result;
}

class QtPump : public ulvo::MessagePump {
 public:
  void bind() { thread_.store(std::this_thread::get_id()); }
  bool IsPumpThread() const override { return std::this_thread::get_id() == thread_.load(); }
  void Pump(std::uint32_t maxMs) override {
    dispatchIncomingSends();
    QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(maxMs));
  }

 private:
  std::atomic<std::thread::id> thread_{};
};

QtPump& pump() {
  static QtPump instance;
  return instance;
}

}  // namespace

void installQtSupport() {
  // QApplication takes the whole locale from the environment, numbers included; the suite's
  // settings files, texts and logs write and read numbers with a point whatever the language.
  std::setlocale(LC_NUMERIC, "C");
  setMessageBoxPresenter(present);
  pump().bind();
  ulvo::setMessagePump(&pump());
}

void removeQtSupport() {
  if (ulvo::messagePump() == &pump()) ulvo::setMessagePump(nullptr);
  setMessageBoxPresenter({});
}

int messageBox(QWidget* owner, const std::string& text, const std::string& caption, UINT style) {
  return messageBox(text, caption, style, static_cast<void*>(owner));
}

namespace {

// Enables its window again once a disabling that came from the owner is through (a window may be
// enabled under a disabled owner; a child inside it may not).
class KeepEnabledFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange) {
      auto* window = static_cast<QWidget*>(watched);
      if (!window->isEnabled())
        QMetaObject::invokeMethod(
            window, [window] { if (!window->isEnabled()) window->setEnabled(true); }, Qt::QueuedConnection);
    }
    return false;
  }
};

}  // namespace

int laidOutLineWidth(const QPlainTextEdit& edit, const QString& line) {
  QTextLayout layout(line, edit.font());
  layout.setTextOption(edit.document()->defaultTextOption());
  layout.beginLayout();
  QTextLine shown = layout.createLine();
  if (!shown.isValid()) {
    layout.endLayout();
    return 0;
  }
  shown.setNumColumns(std::max<int>(1, static_cast<int>(line.size())));
  layout.endLayout();
  return static_cast<int>(std::ceil(shown.naturalTextWidth()));
}

void keepTitleWhole(QWidget& window) {
  const int needed = QFontMetrics(window.font()).horizontalAdvance(window.windowTitle()) + kTitleBarPixels;
  if (window.minimumWidth() < needed && window.maximumWidth() >= needed) window.setMinimumWidth(needed);
}

namespace {

// The width `widget` may take in its window on the window's screen: the screen's available
// width less what the window puts around the widget (margins, neighbours, its frame). Call with
// the window's layout active.
int roomOnScreen(const QWidget& widget) {
  const QWidget* window = widget.window();
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return QWIDGETSIZE_MAX;
  const int around = std::max(0, window->width() - widget.width()) + std::max(0, window->frameGeometry().width() - window->width());
  return std::max(1, screen->availableGeometry().width() - around);
}

// The widget at least `width` wide, its window growing with it (relayed out from the widget's
// parent out: a layout inside the window tells the window's layout only once it has run).
void widenTo(QWidget& widget, int width) {
  if (width > widget.minimumWidth()) widget.setMinimumWidth(width);
  for (QWidget* at = widget.parentWidget(); at; at = at->isWindow() ? nullptr : at->parentWidget())
    if (at->layout()) at->layout()->activate();
}

}  // namespace

namespace {

constexpr const char* kPagesScrollName = "sheetPagesScroll";

// The height a window's frame adds to it on the screen (its title bar): what the window manager
// gave it once shown, the style's title bar and borders before.
int frameHeightOf(const QWidget& window) {
  const int known = window.frameGeometry().height() - window.height();
  if (known > 0) return known;
  return window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + 8;
}

// A sheet taller than its screen's available height (a tall page): its pages, with their tabs,
// go into a scroll area that scrolls them vertically, and the sheet is no taller than the screen
// takes, so that the buttons under the pages stay on the screen. The tab widget and its pages
// stay what they are; only their holder in the window's layout is the scroll area.
void keepPagesOnScreen(QTabWidget& tabs) {
  QWidget* window = tabs.window();
  if (window == &tabs || window->layout() == nullptr) return;
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const int frame = frameHeightOf(*window);
  const int room = available.height() - frame;
  window->layout()->activate();
  // What stands in the window's layout for the pages: the tab widget, or the holder of its rows.
  QWidget* pages = tabRowsOf(tabs) ? tabs.parentWidget() : &tabs;
  auto* scroll = qobject_cast<QScrollArea*>(pages->parentWidget() ? pages->parentWidget()->parentWidget() : nullptr);
  if (scroll && scroll->objectName() != QLatin1String(kPagesScrollName)) scroll = nullptr;
  const int wanted = std::max(window->layout()->totalMinimumSize().height(), window->height());
  if (scroll == nullptr) {
    if (window->layout()->totalMinimumSize().height() <= room) {
      // Tall by its size hint alone: no taller than the screen takes.
      if (window->height() > room) window->resize(window->width(), room);
      return;
    }
    QWidget* parent = pages->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    if (layout == nullptr || layout->indexOf(pages) < 0) return;
    scroll = new QScrollArea(parent);
    scroll->setObjectName(QLatin1String(kPagesScrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    scroll->setSizePolicy(pages->sizePolicy());
    delete layout->replaceWidget(pages, scroll);
    scroll->setWidget(pages);
    pages->show();
    if (parent->isVisible()) scroll->show();
  }
  // As wide as the pages ask beside the scroll bar (nothing of them cut at the side), within the
  // screen's width: the tabs give up what the bar takes.
  const int bar = scroll->verticalScrollBar()->sizeHint().width();
  scroll->setMinimumWidth(pages->minimumSizeHint().width() + bar);
  window->layout()->activate();
  const int frameWidth = std::max(0, window->frameGeometry().width() - window->width());
  const int over = window->minimumWidth() + frameWidth - available.width();
  if (over > 0 && tabs.minimumWidth() > 0) {
    tabs.setMinimumWidth(std::max(1, tabs.minimumWidth() - over));
    if (QLayout* column = tabs.parentWidget()->layout(); column && pages != &tabs) column->invalidate();
    scroll->setMinimumWidth(pages->minimumSizeHint().width() + bar);
    window->layout()->invalidate();
  }
  scroll->setMinimumHeight(std::min(pages->minimumSizeHint().height(), std::max(1, room / 4)));
  window->layout()->activate();
  const int height = std::min(std::max(wanted, window->minimumHeight()), room);
  window->setMaximumHeight(std::max(room, window->minimumHeight()));
  const int widest = std::max(window->minimumWidth(), available.width() - std::max(0, window->frameGeometry().width() - window->width()));
  window->resize(std::min(std::max(window->width(), window->minimumWidth()), widest), height);
  // A sheet placed already (shown before, or moved by its program) is brought within the screen;
  // one not yet placed is placed by its show (within the screen).
  if (window->testAttribute(Qt::WA_Moved) || window->isVisible()) {
    QRect at = window->frameGeometry();
    at.setHeight(window->height() + frame);
    int top = std::clamp(at.top(), available.top(), std::max(available.top(), available.bottom() + 1 - at.height()));
    int left = std::clamp(at.left(), available.left(), std::max(available.left(), available.right() + 1 - at.width()));
    if (top != at.top() || left != at.left()) window->move(left, top);
  }
}

// The tabs' widths (keepTabsWhole without the height).
void fitTabsWidth(QTabWidget& tabs);

}  // namespace

void keepTabsWhole(QTabWidget& tabs) {
  fitTabsWidth(tabs);
  keepPagesOnScreen(tabs);
}

namespace {

void fitTabsWidth(QTabWidget& tabs) {
  QTabBar* bar = tabs.tabBar();
  if (bar == nullptr || bar->count() == 0) return;
  if (tabs.tabPosition() != QTabWidget::North && tabs.tabPosition() != QTabWidget::South) return;
  bar->ensurePolished();
  // The tab bar's size hint is the width of all its tabs side by side; the corner widgets (one
  // each side, top or bottom alike) stand beside it.
  int needed = bar->sizeHint().width();
  bool corners = false;
  for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
    if (QWidget* widget = tabs.cornerWidget(corner); widget && widget->isVisibleTo(&tabs)) {
      needed += widget->sizeHint().width();
      corners = true;
    }
  QWidget* window = tabs.window();
  if (window->layout()) window->layout()->activate();
  const int room = roomOnScreen(tabs);
  TabRows* rows = tabRowsOf(tabs);
  if (rows == nullptr && needed <= room) return widenTo(tabs, needed);
  // Too many tabs for one row on this screen: they go into rows over the pages, as even as
  // they go in the room there is (a tab widget with corner widgets, or none of its own place in
  // a layout, keeps one row, which scrolls).
  if (rows == nullptr && !corners && tabs.tabPosition() == QTabWidget::North) rows = putTabsInRows(tabs);
  if (rows == nullptr) return widenTo(tabs, std::min(needed, room));
  widenTo(tabs, std::min(rows->balancedWidth(room), room));
  // The rows' height is that of the width they now have: what the holder's layout kept from
  // before (the rows laid out at a widget's first width, a tab a row) goes, or it held the sheet
  // taller than the screen, its pages stretched.
  rows->updateGeometry();
  if (QLayout* column = rows->parentWidget()->layout()) column->invalidate();
  if (window->layout()) {
    window->layout()->invalidate();
    window->layout()->activate();
    // A window its program has not sized took its height from the rows as they were: it takes
    // the height it asks for now.
    if (!window->testAttribute(Qt::WA_Resized)) {
      const int asked = window->heightForWidth(window->width());
      window->resize(window->width(), std::max(window->minimumHeight(), asked > 0 ? asked : window->sizeHint().height()));
      window->setAttribute(Qt::WA_Resized, false);
    }
  }
  // The window was sized for the one row the hidden bar asks for; it takes the rows' width.
  const int frame = std::max(0, window->frameGeometry().width() - window->width());
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const int most = screen ? screen->availableGeometry().width() - frame : window->width();
  if (window->width() > most) window->resize(std::max(window->minimumWidth(), most), window->height());
  if (window->layout()) window->layout()->activate();
}

}  // namespace

void keepTabBarWhole(QTabBar& bar) {
  if (bar.count() == 0) return;
  if (bar.shape() != QTabBar::RoundedNorth && bar.shape() != QTabBar::RoundedSouth &&
      bar.shape() != QTabBar::TriangularNorth && bar.shape() != QTabBar::TriangularSouth)
    return;
  bar.ensurePolished();
  QWidget* window = bar.window();
  if (window->layout()) window->layout()->activate();
  widenTo(bar, std::min(bar.sizeHint().width(), roomOnScreen(bar)));
}

namespace {

// The toolkit's file dialog gives its side bar ("Computer", the home folder) a fixed width, which
// cut the Japanese "コンピュータ": each file dialog as it opens gets a side bar as wide as its
// widest place.
class FileDialogSideBarFitter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QFileDialog*>(watched)) fitFileDialogSideBar(*dialog);
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void fitFileDialogSideBar(QFileDialog& dialog) {
  auto* sideBar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  if (sideBar == nullptr || sideBar->model() == nullptr) return;  // the desktop's own dialog
  const int needed = sideBar->sizeHintForColumn(sideBar->modelColumn()) + 2 * sideBar->frameWidth() +
                     2 * sideBar->spacing() + 4;
  if (sideBar->minimumWidth() < needed) sideBar->setMinimumWidth(needed);
  auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
  if (splitter == nullptr) return;
  const int at = splitter->indexOf(sideBar);
  QList<int> sizes = splitter->sizes();
  if (at < 0 || at + 1 >= sizes.size() || sizes[at] >= needed) return;
  sizes[at + 1] = std::max(0, sizes[at + 1] - (needed - sizes[at]));
  sizes[at] = needed;
  splitter->setSizes(sizes);
}

bool useToolkitLanguage(int language) {
  static QTranslator* installed = nullptr;
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  static QObject* fitter = nullptr;
  if (fitter == nullptr) {
    fitter = new FileDialogSideBarFitter(app);
    app->installEventFilter(fitter);
  }
  if (language != 1041) {
    if (installed) {
      app->removeTranslator(installed);
      delete installed;
      installed = nullptr;
    }
    return true;
  }
  if (installed) return true;
  auto* translator = new QTranslator(app);
  if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    std::fprintf(stderr, "the toolkit's Japanese texts (qtbase_ja) are not installed\n");
    delete translator;
    return false;
  }
  app->installTranslator(translator);
  installed = translator;
  return true;
}

void keepEnabledUnderDisabledOwner(QWidget* window) {
  if (window == nullptr) return;
  window->installEventFilter(new KeepEnabledFilter(window));
  if (!window->isEnabled()) window->setEnabled(true);
}

}  // namespace platform::window
