#include "pelmora/setdlg/WarningDisp.h"

#include <QGuiApplication>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>

#include "common/ui/UiHooks.h"

namespace pelmora {

namespace {

// The log follows every edge of the window; "Close" stays at the bottom right, "Clear" and
// "Copy To Clipboard" at the bottom left, each keeping its height.
const AnchorSpec kWarningDispAnchors[] = {
    {CWarningDisp::kIdLog, {kRuleOffset, 0, kEdgeLeft}, {kRuleOffset, 0, kEdgeTop}, {kRuleOffset, 0, kEdgeRight},
     {kRuleOffset, 0, kEdgeBottom}},
    {CWarningDisp::kIdClose, {kRuleOffset, 0, kEdgeRight}, {kRuleOffset, 0, kEdgeBottom},
     {kRuleOffset, 0, kEdgeRight}, {kRuleKeepHeight, 0, 0}},
    {CWarningDisp::kIdClear, {kRuleOffset, 0, kEdgeLeft}, {kRuleOffset, 0, kEdgeBottom}, {kRuleOffset, 0, kEdgeLeft},
     {kRuleKeepHeight, 0, 0}},
    {CWarningDisp::kIdCopy, {kRuleOffset, 0, kEdgeLeft}, {kRuleOffset, 0, kEdgeBottom}, {kRuleOffset, 0, kEdgeLeft},
     {kRuleKeepHeight, 0, 0}},
};

// Pixels beyond the longest line when the window widens for it.
constexpr int kFitSlack = 8;

// The layout of the template, at its own size.
constexpr int kWarningDispDesignWidth = 292;
constexpr int kWarningDispDesignHeight = 212;

void WarningDispReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

CWarningDisp::CWarningDisp(QWidget* parent) : CBaseDialog(kTemplateId, parent) {
  setWindowTitle(tr("Warning"));
  setSizeGripEnabled(true);
  // An open log never keeps the program running once the main window has closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(kWarningDispDesignWidth, kWarningDispDesignHeight);
  m_edit = new QPlainTextEdit(this);
  m_edit->setObjectName(QStringLiteral("id%1").arg(kIdLog));
  m_edit->setReadOnly(true);
  m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_edit->setGeometry(7, 7, 278, 166);
  QPushButton* clear = AddPushButton(kIdClear, tr("Clear"));
  clear->setGeometry(7, 181, 60, 24);
  QPushButton* copy = AddPushButton(kIdCopy, tr("Copy To Clipboard"));
  // As wide as its text in the user's language (the Japanese is wider), short of "Close".
  copy->setGeometry(72, 181, std::clamp(copy->sizeHint().width(), 116, 140), 24);
  QPushButton* close = AddPushButton(kIdClose, tr("Close"));
  close->setGeometry(215, 181, 70, 24);
  connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
  connect(copy, &QPushButton::clicked, this, [this] { OnCopyToClipboard(); });
}

bool CWarningDisp::CreateModeless() {
  // A window of its own, in front of its owner when it has one.
  setParent(m_owner.data(), windowFlags() | Qt::Dialog);
  return Create();
}

void CWarningDisp::SetOwner(QWidget* owner) {
  m_owner = owner;
  const bool shown = isVisible();
  setParent(owner, windowFlags() | Qt::Dialog);
  if (shown) ShowLog();
}

void CWarningDisp::FitWidthToText() {
  if (!IsInitialised()) return;
  const QFontMetrics metrics(m_edit->font());
  int longest = 0;
  size_t from = 0;
  while (from < m_log.size()) {
    size_t end = m_log.find('\n', from);
    if (end == std::string::npos) end = m_log.size();
    longest = std::max(longest, metrics.horizontalAdvance(QString::fromStdString(m_log.substr(from, end - from))));
    from = end + 1;
  }
  // Around the text: the edit's frame and margins, its vertical scroll bar and the edit's place
  // in the window.
  const int around = 2 * m_edit->frameWidth() + 2 * static_cast<int>(m_edit->document()->documentMargin()) +
                     m_edit->verticalScrollBar()->sizeHint().width() + (width() - m_edit->width()) + kFitSlack;
  int wanted = longest + around;
  if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
    wanted = std::min(wanted, screen->availableGeometry().width());
  if (wanted <= width()) return;
  m_width = wanted;
  resize(wanted, height());
}

bool CWarningDisp::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  m_layout.Init(this, nullptr, kWarningDispAnchors, static_cast<int>(std::size(kWarningDispAnchors)));
  // Warnings that arrived before the window existed are shown now.
  WarningDispReplaceAll(m_log, "\r\n", "\n");
  ShowText();
  if (!m_icon.isNull()) setWindowIcon(m_icon);
  if (m_left == -1 && m_top == -1) {
    m_left = pos().x();
    m_top = pos().y();
  }
  ApplyPlacement();
  return true;
}

void CWarningDisp::ApplyPlacement() {
  QRect screen(0, 0, 0, 0);
  if (QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->geometry();
  const QPoint at = PlaceOnScreen(WindowRect{m_left, m_top, m_width, m_height}, screen);
  resize(std::max(1, m_width), std::max(1, m_height));
  move(at);
}

QPoint CWarningDisp::PlaceOnScreen(const WindowRect& rect, const QRect& screen) {
  // The left edge must lie on the screen and the whole height above its bottom; a place that
  // was kept for a larger or another screen would leave the window out of reach.
  const int screenRight = screen.x() + screen.width();
  const int screenBottom = screen.y() + screen.height();
  const bool onScreen = rect.x >= screen.x() && rect.x < screenRight && rect.y >= screen.y() &&
                        static_cast<long long>(rect.y) + rect.height <= screenBottom;
  return onScreen ? QPoint(rect.x, rect.y) : screen.topLeft();
}

std::string CWarningDisp::FormatStamp(const std::tm& t) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "[%4d/%02d/%02d %02d:%02d:%02d]", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return stamp;
}

void CWarningDisp::TrimLines(std::string& log, int maxLines) {
  const long long lines = std::count(log.begin(), log.end(), '\n') + 1;
  long long drop = lines - std::max(0, maxLines) - 1;
  size_t cut = 0;
  while (drop-- > 0) {
    const size_t end = log.find('\n', cut);
    if (end == std::string::npos) break;
    cut = end + 1;
  }
  log.erase(0, cut);
}

void CWarningDisp::AddWarning(const std::string& text) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  std::string line = FormatStamp(local) + text;
  WarningDispReplaceAll(line, "\r\n", "\n");
  // Each warning is one line, also when its text does not end with a line break.
  if (line.back() != '\n') line.push_back('\n');
  m_log += line;
  if (IsInitialised()) {
    TrimLines(m_log, m_maxLines);
    ShowText();
    if (isVisible()) FitWidthToText();
  }
  if (hosts.beepOnWarning && hosts.beepOnWarning()) UiBeep(kBeepWarning);
}

void CWarningDisp::SetLogText(const std::string& text) {
  m_log = text;
  WarningDispReplaceAll(m_log, "\r\n", "\n");
  if (IsInitialised()) ShowText();
}

void CWarningDisp::ShowText() {
  m_edit->setPlainText(QString::fromStdString(m_log));
  QScrollBar* bar = m_edit->verticalScrollBar();
  bar->setValue(bar->maximum());
}

void CWarningDisp::ShowLog() {
  EnsureInitialised();
  FitWidthToText();
  m_layout.Apply();
  // A box or dialog waiting for an answer stays in front with the focus: the log comes up behind
  // it (a camera lost while its download's end box is up showed the log over the box).
  QWidget* waiting = QApplication::activeModalWidget();
  if (waiting == this) waiting = nullptr;
  setAttribute(Qt::WA_ShowWithoutActivating, waiting != nullptr);
  show();
  raise();
  if (waiting != nullptr) {
    waiting->raise();
    waiting->activateWindow();
  }
}

WindowRect CWarningDisp::GetPlacement() const {
  // The place of the frame and the size of the window, as move() and resize() take them.
  return WindowRect{pos().x(), pos().y(), width(), height()};
}

bool CWarningDisp::IsVisible() const { return isVisible(); }

void CWarningDisp::Show(bool show) {
  if (show) {
    m_shown = 1;
    ShowLog();
  } else {
    hide();
  }
}

void CWarningDisp::Place(const WindowRect& rect, int lineCount) {
  m_left = rect.x;
  m_top = rect.y;
  m_width = rect.width > 0 ? rect.width : kDefaultWidth;
  m_height = rect.height > 0 ? rect.height : kDefaultHeight;
  m_maxLines = lineCount > 0 ? lineCount : kDefaultMaxLines;
  if (IsInitialised()) {
    ApplyPlacement();
  } else {
    CreateModeless();
  }
}

void CWarningDisp::OnClose() {
  if (hosts.setWindowOpen) hosts.setWindowOpen(false);
  m_shown = 0;
  hide();
}

void CWarningDisp::OnClear() {
  m_log.clear();
  m_edit->clear();
  if (hosts.resetCameraWarnings) hosts.resetCameraWarnings();
}

void CWarningDisp::OnCopyToClipboard() {
  m_edit->selectAll();
  m_edit->ensureCursorVisible();
  m_edit->copy();
}

void CWarningDisp::resizeEvent(QResizeEvent* event) {
  CBaseDialog::resizeEvent(event);
  if (IsInitialised()) m_layout.Apply();
}

void CWarningDisp::showEvent(QShowEvent* event) {
  CBaseDialog::showEvent(event);
  if (QWidget* close = findChild<QWidget*>(QStringLiteral("id%1").arg(kIdClose))) close->setFocus();
}

}  // namespace pelmora
