#include "common/ui/testing/WindowCatalogue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <memory>
#include <numeric>

#include <gtest/gtest.h>

#include "platform/window/QtWindow.h"

namespace pelmora::uitest {

namespace fs = std::filesystem;

std::string ClassNameOf(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  if (const size_t colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
  return name;
}

void OnNextModal(std::function<void(QWidget& window)> check, int limitMs) {
  auto* timer = new QTimer();
  timer->setInterval(10);
  QPointer<QWidget> before = QApplication::activeModalWidget();
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, before, clock, check = std::move(check), limitMs] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == before.data()) {
      if (clock->elapsed() < limitMs) return;
      ADD_FAILURE() << "no modal window opened within " << limitMs << " ms";
      timer->stop();
      timer->deleteLater();
      return;
    }
    timer->stop();
    timer->deleteLater();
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

namespace {

// The list of the windows this test program opened, one line a window: its picture and what its
// check found. One list a program and language, begun afresh by each run of the test program.
void ListOpened(const fs::path& folder, const std::string& picture, TextLanguage language,
                const std::vector<std::string>& findings) {
  if (folder.empty()) return;
  static std::set<std::string> begun;
  const std::string self = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
  const fs::path list = folder / ("opened-" + self + (language == TextLanguage::kJapanese ? "-ja" : "-en") + ".txt");
  const bool fresh = begun.insert(list.string()).second;
  std::ofstream out(list, fresh ? std::ios::trunc : std::ios::app);
  out << picture << ".png\t" << (findings.empty() ? "whole" : std::to_string(findings.size()) + " findings") << "\n";
  for (const std::string& finding : findings) out << "\t" << finding << "\n";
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
  const std::vector<std::string> findings = CheckWindowTexts(window, language, options);
  ListOpened(folder, picture, language, findings);
  const std::string lines = std::accumulate(findings.begin(), findings.end(), std::string(),
                                            [](std::string all, const std::string& line) { return all + "\n  " + line; });
  EXPECT_TRUE(findings.empty()) << program << "/" << picture << ":" << lines;
}

}  // namespace pelmora::uitest
