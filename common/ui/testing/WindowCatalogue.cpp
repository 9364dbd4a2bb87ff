#include "common/ui/testing/WindowCatalogue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window/QtWindow.h"
#include "platform/window/TabRows.h"

namespace pelmora::uitest {

namespace fs = std::filesystem;

std::string ClassNameOf(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  if (const size_t colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
  return name;
}

namespace {

// The waits of OnNextModal not yet met, each with the test that armed it. A wait ends with its
// test: a window a later test opens is never taken for the one awaited, and a window that never
// opened fails the run.
struct PendingModal {
  QPointer<QTimer> timer;
  std::shared_ptr<bool> done;
  std::string test;
};

std::vector<PendingModal>& PendingModals() {
  static std::vector<PendingModal> pending;
  return pending;
}

std::string TestName(const testing::TestInfo* info) {
  return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

class ModalWaitsEndWithTheirTest : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo& info) override {
    const std::string test = TestName(&info);
    auto& pending = PendingModals();
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->test != test) {
        ++it;
        continue;
      }
      if (!*it->done) {
        *it->done = true;
        if (it->timer) it->timer->stop();
        ADD_FAILURE() << test << " awaited a modal window that had not opened when the test ended";
      }
      if (it->timer) it->timer->deleteLater();
      it = pending.erase(it);
    }
  }
};

}  // namespace

void OnNextModal(std::function<void(QWidget& window)> check, int limitMs) {
  static const bool listening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ModalWaitsEndWithTheirTest);
    return true;
  }();
  (void)listening;
  auto* timer = new QTimer();
  timer->setInterval(10);
  QPointer<QWidget> before = QApplication::activeModalWidget();
  auto clock = std::make_shared<QElapsedTimer>();
  auto done = std::make_shared<bool>(false);
  clock->start();
  PendingModals().push_back({timer, done, TestName(testing::UnitTest::GetInstance()->current_test_info())});
  QObject::connect(timer, &QTimer::timeout, [timer, before, clock, done, check = std::move(check), limitMs] {
    if (*done) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == before.data()) {
      if (clock->elapsed() < limitMs) return;
      *done = true;
      ADD_FAILURE() << "no modal window opened within " << limitMs << " ms";
      timer->stop();
      return;
    }
    *done = true;
    timer->stop();
    check(*modal);
  });
  timer->start();
}

void UseToolkitLanguage(int language) { platform::window::useToolkitLanguage(language); }

fs::path CatalogueFolder(const std::string& program) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!out) return {};
  return fs::path(out).parent_path() / "windows" / program;
}

fs::path OpenedList(const std::string& program, TextLanguage language) {
  const fs::path folder = CatalogueFolder(program);
  if (folder.empty()) return {};
  const std::string self = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-tests";
  // A test of a parameterised suite ("Sizes/Suite.Test/2") names no folders.
  std::replace(name.begin(), name.end(), '/', '_');
  return folder / ("opened-" + self + "-" + name + (language == TextLanguage::kJapanese ? "-ja" : "-en") + ".txt");
}

namespace {

// The list of the windows the running test opened, one line a window: its picture and what its
// check found. One list a test and language, as ctest runs each test in a process of its own and
// several at once; a test's first window of the language replaces the list its last run left.
void ListOpened(const std::string& program, const std::string& picture, TextLanguage language,
                const std::vector<std::string>& findings) {
  const fs::path list = OpenedList(program, language);
  if (list.empty()) return;
  static std::set<std::string> begun;
  const bool fresh = begun.insert(list.string()).second;
  std::ofstream out(list, fresh ? std::ios::trunc : std::ios::app);
  out << picture << ".png\t" << (findings.empty() ? "whole" : std::to_string(findings.size()) + " findings") << "\n";
  for (const std::string& finding : findings) out << "\t" << finding << "\n";
}

}  // namespace

namespace {

QString ControlName(const QWidget& w) {
  return QStringLiteral("%1 %2").arg(QString::fromLatin1(w.metaObject()->className()),
                                     w.objectName().isEmpty() ? QStringLiteral("(no id)") : w.objectName());
}

// A text as a tab shows it: a mnemonic's '&' dropped, "&&" one '&'.
QString ShownTabText(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) out += text[i] == '&' && i + 1 < text.size() ? text[++i] : text[i];
  return out;
}

// The part of a control that shows: its rectangle within each of its parents up to the window.
QRect ShownPart(const QWidget& w, const QWidget& window) {
  QRect shown = w.rect();
  for (const QWidget* at = &w; at != &window && at->parentWidget(); at = at->parentWidget())
    shown &= QRect(w.mapFrom(at->parentWidget(), QPoint(0, 0)), at->parentWidget()->size());
  return shown;
}

bool IsVerticalBar(const QTabBar& bar) {
  const QTabBar::Shape shape = bar.shape();
  return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast || shape == QTabBar::TriangularWest ||
         shape == QTabBar::TriangularEast;
}

std::string NotWhole(const QWidget& w, const QString& text, int from, int to, int shownFrom, int shownTo) {
  return QStringLiteral("%1: tab \"%2\" is not shown whole (%3 to %4 px of a bar showing %5 to %6 px)")
      .arg(ControlName(w), ShownTabText(text))
      .arg(from)
      .arg(to)
      .arg(shownFrom)
      .arg(shownTo)
      .toStdString();
}

// Every tab of the window within the part of its bar that shows: not past the bar's end or
// its window's edge, nor beside or under its scroll arrows (a bar too narrow for its tabs
// scrolls them). The bars of tab widgets the window check covers (WindowTexts.h); this takes
// every other tab bar (tabs over a list) and the tabs of a sheet put in rows, whose texts it
// also measures.
std::vector<std::string> TabFindings(QWidget& window) {
  std::vector<std::string> findings;
  for (QTabBar* bar : window.findChildren<QTabBar*>()) {
    if (!bar->isVisibleTo(&window) || qobject_cast<const QTabWidget*>(bar->parentWidget())) continue;
    const bool vertical = IsVerticalBar(*bar);
    const QRect room = TabRoomBesideArrows(*bar, ShownPart(*bar, window));
    for (int i = 0; i < bar->count(); ++i) {
      const QRect tab = bar->tabRect(i);
      if (!bar->isTabVisible(i) || room.contains(tab)) continue;
      findings.push_back(vertical ? NotWhole(*bar, bar->tabText(i), tab.top(), tab.bottom() + 1, room.top(), room.bottom() + 1)
                                  : NotWhole(*bar, bar->tabText(i), tab.left(), tab.right() + 1, room.left(), room.right() + 1));
    }
  }
  for (const platform::window::TabRows* rows : window.findChildren<platform::window::TabRows*>()) {
    if (!rows->isVisibleTo(&window) || rows->source() == nullptr) continue;
    const QRect room = ShownPart(*rows, window);
    const QFontMetrics metrics(rows->font());
    for (int i = 0; i < rows->count(); ++i) {
      if (!rows->source()->isTabVisible(i)) continue;
      const QRect tab = rows->tabRect(i);
      const QString text = ShownTabText(rows->tabText(i));
      if (!room.contains(tab))
        findings.push_back(NotWhole(*rows, text, tab.left(), tab.right() + 1, room.left(), room.right() + 1));
      if (const int wanted = metrics.horizontalAdvance(text) + 8; wanted > tab.width())
        findings.push_back(QStringLiteral("%1: tab \"%2\" is cut (%3 px wanted, %4 shown)")
                               .arg(ControlName(*rows), text)
                               .arg(wanted)
                               .arg(tab.width())
                               .toStdString());
    }
  }
  return findings;
}

}  // namespace

void ExpectCatalogued(QWidget& window, const std::type_info& declared, const std::string& program,
                      TextLanguage language, const std::string& variant, const WindowCheckOptions& options) {
  const std::string name = ClassNameOf(declared);
  // The entry names the class the user meets, not a base of it or a window beside it.
  EXPECT_EQ(ClassNameOf(typeid(window)), name) << "the catalogue's " << program << " entry " << name << " opened another class";
  const std::string picture = name + (variant.empty() ? "" : "-" + variant) + (language == TextLanguage::kJapanese ? "-ja" : "-en");
  const fs::path folder = CatalogueFolder(program);
  if (!folder.empty()) SaveWindowPicture(window, folder / (picture + ".png"));
  std::vector<std::string> findings = CheckWindowTexts(window, language, options, program);
  for (std::string& finding : TabFindings(window)) findings.push_back(std::move(finding));
  ListOpened(program, picture, language, findings);
  const std::string lines = std::accumulate(findings.begin(), findings.end(), std::string(),
                                            [](std::string all, const std::string& line) { return all + "\n  " + line; });
  EXPECT_TRUE(findings.empty()) << program << "/" << picture << ":" << lines;
}

}  // namespace pelmora::uitest
