// The add-in list: which modules of a temporary add-ins folder are kept, in what order, what
// is shown and what the error log says, and the lookup of tables by kind.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "addin/wave_fio/tests/VwfFixture.h"
#include "common/ErrorLog.h"
#include "pelmora/wave/AddinFiles.h"
#include "pelmora/wave/HostTable.h"
#include "pelmora/wave/WaveHost.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using fiowvwf::test::TempFolder;

// An error log that keeps its lines.
class RecordedLog : public CPelmoraErrLog {
 public:
  bool Write(const std::string& text) override {
    lines.push_back(text);
    return true;
  }
  bool Has(const std::string& part) const {
    for (const auto& l : lines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;
};

std::string FakeFolder() {
  const char* dir = std::getenv("FAKE_ADDIN_DIR");
  return dir ? dir : "";
}

// Copies the named fake add-ins into the folder.
void Install(const TempFolder& folder, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    fs::copy_file(FakeFolder() + "/" + name + ".adm", folder / (name + ".adm"), fs::copy_options::overwrite_existing);
  }
}

const int kWindow = 1;
const addin::AIHostInfo kHost{const_cast<int*>(&kWindow), const_cast<int*>(&kWindow)};

std::vector<std::string> Names(const CAddinFiles& files) {
  std::vector<std::string> names;
  for (const auto& e : files.Entries()) names.push_back(e.info.name);
  return names;
}

TEST(AddinLoader, TableOfCases) {
  ASSERT_FALSE(FakeFolder().empty());
  struct Case {
    const char* what;
    std::vector<std::string> installed;
    int loaded;                       // LoadAddinFiles
    std::vector<std::string> listed;  // names kept, in order
    std::vector<std::string> boxes;   // message box texts
    std::vector<std::string> logged;  // parts of error-log lines
  } cases[] = {
      {"an empty folder", {}, 0, {}, {}, {}},
      {"two add-ins of one kind", {"acq_second", "acq_first"}, 1, {"VEY:acq_first", "VEY:acq_second"}, {}, {}},
      {"AddinMain refuses", {"refuse_main", "acq_first"}, 1, {"VEY:acq_first"}, {}, {"refuse_main.adm dropped: AddinMain refused"}},
      {"the bind step refuses", {"refuse_bind"}, 1, {}, {}, {"refuse_bind.adm dropped: the bind step refused"}},
      {"the information step leaves a procedure empty", {"refuse_info"}, 1, {}, {}, {"refuse_info.adm dropped: the information step"}},
      {"no AddinMain", {"no_main"}, 1, {}, {}, {"no_main.adm dropped: no AddinMain"}},
      {"an add-in of an older interface version", {"old_version"}, 1, {}, {}, {"old_version.adm dropped: the bind step refused"}},
      {"the init step fails", {"init_fails", "acq_first"}, 1, {"VEY:acq_first", "VEY:init_fails"},
       {"Failed to AIInitProc addin <VEY:init_fails>"}, {"init_fails.adm: AIInitProc failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    Install(folder, c.installed);
    RecordedLog log;
    platform::window::MessageBoxScript boxes;
    addin::AIHFT host = HostFunctionTable_Build();
    auto files = std::make_unique<CAddinFiles>(folder.path() + "/", &log, kHost);
    EXPECT_EQ(LoadAddinFiles(files, host), c.loaded);
    EXPECT_EQ(files != nullptr, c.loaded == 1);
    if (files) EXPECT_EQ(Names(*files), c.listed);
    std::vector<std::string> shown;
    for (const auto& b : boxes.calls()) shown.push_back(b.text);
    EXPECT_EQ(shown, c.boxes);
    for (const std::string& part : c.logged) EXPECT_TRUE(log.Has(part)) << part;
    if (files && c.loaded == 1 && !c.listed.empty()) {
      // The acquisition tables in list order: entry 1 names the add-in.
      auto tables = files->TablesOfKind(107);
      std::vector<std::string> order;
      for (auto* t : tables) order.push_back(addin::HftProc<const char* (*)()>(t, 1)());
      std::vector<std::string> expected;
      for (const auto& n : c.listed) {
        if (n.find("acq") != std::string::npos) expected.push_back(n);
      }
      EXPECT_EQ(order, expected);
      for (auto* t : tables) EXPECT_EQ(t[0], 28u);
    }
    files.reset();  // unloads: every kept add-in's AITermProc frees its table
    AIFreeHFT(host);
  }
}

TEST(AddinLoader, ExitRunsEveryTermProcAndTheInitFailureStaysListed) {
  TempFolder folder;
  Install(folder, {"acq_first", "init_fails"});
  RecordedLog log;
  platform::window::MessageBoxScript boxes;
  CWaveAddinHost host(&log, kHost);
  host.BuildHostTable();
  ASSERT_TRUE(host.StartAddins(folder.path() + "/"));
  EXPECT_EQ(host.GetAddinTables(107).size(), 1u);
  // The add-in whose init failed exported its table and stays listed with its kind.
  EXPECT_EQ(host.GetAddinTables(109).size(), 1u);
  EXPECT_EQ(host.FindWaveFileAddin("x.txt"), nullptr);
  void* first = ::dlopen((folder / "acq_first.adm").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(first, nullptr) << "loaded by the host";
  auto terms = reinterpret_cast<int (*)()>(::dlsym(first, "FakeAddinTerms"));
  ASSERT_NE(terms, nullptr);
  EXPECT_EQ(terms(), 0);
  host.ExitAll();
  EXPECT_FALSE(host.AddinsLoaded());
  EXPECT_EQ(terms(), 1);
  ::dlclose(first);
  EXPECT_TRUE(host.GetAddinTables(107).empty());
  EXPECT_FALSE(host.StartAddins("relative/addins/")) << "add-ins load by absolute path only";
}

TEST(AddinLoader, FoldersAndFilesOthersMayWrite) {
  struct Case {
    const char* what;
    fs::perms folder, file;
    std::vector<std::string> listed;
    const char* logged;
  } cases[] = {
      {"a folder any user may write", fs::perms::all, fs::perms::owner_all, {}, "refused: any user may write into it"},
      {"a file any user may write", fs::perms::owner_all, fs::perms::all, {}, "refused: any user may write it"},
      {"a file its group may write", fs::perms::owner_all,
       fs::perms::owner_all | fs::perms::group_read | fs::perms::group_write | fs::perms::group_exec,
       {"VEY:acq_first"}, "warning: its group may write it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    Install(folder, {"acq_first"});
    fs::permissions(folder / "acq_first.adm", c.file);
    fs::permissions(folder.path(), c.folder);
    RecordedLog log;
    addin::AIHFT host = HostFunctionTable_Build();
    auto files = std::make_unique<CAddinFiles>(folder.path() + "/", &log, kHost);
    ASSERT_EQ(LoadAddinFiles(files, host), 1);
    EXPECT_EQ(Names(*files), c.listed);
    EXPECT_TRUE(log.Has(c.logged));
    files.reset();
    AIFreeHFT(host);
  }
}

TEST(AddinLoader, NoHostWindowOrTableBindsNothing) {
  TempFolder folder;
  Install(folder, {"acq_first"});
  RecordedLog log;
  auto files = std::make_unique<CAddinFiles>(folder.path() + "/", &log, addin::AIHostInfo{});
  addin::AIHFT host = HostFunctionTable_Build();
  ASSERT_EQ(LoadAddinFiles(files, host), 1);
  EXPECT_EQ(files->Count(), 0);
  EXPECT_TRUE(log.Has("acq_first.adm dropped"));
  AIFreeHFT(host);

  std::string addins;
  ASSERT_TRUE(GetAddinFolder(addins));
  EXPECT_EQ(addins.front(), '/');
  EXPECT_EQ(addins.substr(addins.size() - 8), "/addins/");
}

}  // namespace
}  // namespace pelmora
