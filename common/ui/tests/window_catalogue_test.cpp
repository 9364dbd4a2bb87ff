// The window catalogue against the sources: every dialog class of the suite's programs (a class
// that derives, at any depth, from the toolkit's dialog) is opened by a catalogue test, that is,
// named by a call ExpectInCatalogue<Class>("<program>", ...) of a test of the tree, where
// <program> is the top-level folder of the class's source. A new dialog left out of the
// catalogue fails here by name.
//
// The classes the catalogue does not open yet are listed in windows_not_yet_catalogued.txt
// ("<program> <Class>" a line); the list only shrinks: a listed class that the catalogue opens,
// or that is no longer a dialog of the tree, fails too, so the line goes with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using ProgramClass = std::pair<std::string, std::string>;  // top-level folder, class

// Folders whose sources are no program's windows: tests, their kits and stand-ins, and builds.
bool OutsidePrograms(const fs::path& relative) {
  for (const fs::path& part : relative) {
    const std::string name = part.string();
    if (name == "tests" || name == "testing" || name == "testpeers" || name == "fuzz" || name == "bench" ||
        name.rfind("build", 0) == 0 || (!name.empty() && name[0] == '.'))
      return true;
  }
  return false;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The name without namespaces and template arguments ("pelmora::CBaseDialog" -> "CBaseDialog").
std::string BareName(std::string name) {
  if (const size_t angle = name.find('<'); angle != std::string::npos) name.resize(angle);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (const size_t colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
  return name;
}

struct Tree {
  // Each class of the programs' sources: where it is declared and its direct bases.
  struct Class {
    std::set<std::string> programs;
    std::set<std::string> bases;
  };
  std::map<std::string, Class> classes;
  // The direct bases of each class as each program declares it: two programs may each have a
  // class of one name (a dialog in one, a plain class in the other).
  std::map<ProgramClass, std::set<std::string>> declared;
  // The programs' sources, for the look for a class made as it stands.
  std::vector<std::string> sources;
  // Every (program, class) a catalogue test names.
  std::set<ProgramClass> catalogued;
};

Tree ReadTree(const fs::path& root) {
  Tree tree;
  static const std::regex declaration(
      R"(\b(?:class|struct)\s+(?:[A-Z_]+_EXPORT\s+)?([A-Za-z_]\w*)(?:\s+final)?\s*:\s*([^{;()]*)\{)");
  // A class without bases: it stands for its name in its program all the same.
  static const std::regex plain(R"(\b(?:class|struct)\s+(?:[A-Z_]+_EXPORT\s+)?([A-Za-z_]\w*)(?:\s+final)?\s*\{)");
  static const std::regex entry(R"(ExpectInCatalogue<\s*([A-Za-z_][\w:]*)\s*>\s*\(\s*\"([A-Za-z_0-9]+)\")");
  static const std::regex access(R"(^\s*(?:(?:public|protected|private|virtual)\s+)*)");
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied);
       it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = fs::relative(it->path(), root);
    const std::string top = relative.begin()->string();
    if (it->is_directory()) {
      const std::string name = it->path().filename().string();
      if (name.rfind("build", 0) == 0 || (!name.empty() && name[0] == '.')) it.disable_recursion_pending();
      continue;
    }
    const std::string extension = it->path().extension().string();
    if (extension != ".h" && extension != ".cpp" && extension != ".hpp") continue;
    const std::string text = ReadAll(it->path());
    if (text.find("ExpectInCatalogue<") != std::string::npos)
      for (auto m = std::sregex_iterator(text.begin(), text.end(), entry); m != std::sregex_iterator(); ++m)
        tree.catalogued.emplace((*m)[2].str(), BareName((*m)[1].str()));
    if (OutsidePrograms(relative)) continue;
    tree.sources.push_back(text);
    for (auto m = std::sregex_iterator(text.begin(), text.end(), plain); m != std::sregex_iterator(); ++m)
      tree.declared[{top, (*m)[1].str()}];
    for (auto m = std::sregex_iterator(text.begin(), text.end(), declaration); m != std::sregex_iterator(); ++m) {
      Tree::Class& c = tree.classes[(*m)[1].str()];
      c.programs.insert(top);
      std::set<std::string>& own = tree.declared[{top, (*m)[1].str()}];
      std::stringstream list((*m)[2].str());
      for (std::string base; std::getline(list, base, ',');) {
        const std::string name = BareName(std::regex_replace(base, access, ""));
        c.bases.insert(name);
        own.insert(name);
      }
    }
  }
  return tree;
}

// The classes a base named in `program` stands for: the program's own class of that name, else
// the shared layers' (common/, platform/), else any program's.
std::vector<ProgramClass> BaseClasses(const Tree& tree, const std::string& program, const std::string& base) {
  if (tree.declared.count({program, base})) return {{program, base}};
  std::vector<ProgramClass> shared, any;
  for (const auto& [key, bases] : tree.declared) {
    if (key.second != base) continue;
    (key.first == "common" || key.first == "platform" ? shared : any).push_back(key);
  }
  return shared.empty() ? any : shared;
}

// The dialog classes of the tree, each with the programs that declare it as a dialog: deriving,
// at any depth, from one of the toolkit's dialogs.
std::map<std::string, std::set<std::string>> DialogClasses(const Tree& tree) {
  static const std::set<std::string> toolkit = {"QDialog", "QWizard", "QFileDialog", "QMessageBox", "QInputDialog", "QProgressDialog"};
  std::set<ProgramClass> dialogs;
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& entry : tree.declared) {
      const ProgramClass& key = entry.first;
      const auto& bases = entry.second;
      if (dialogs.count(key)) continue;
      const bool dialog = std::any_of(bases.begin(), bases.end(), [&](const std::string& base) {
        if (toolkit.count(base)) return true;
        const std::vector<ProgramClass> classes = BaseClasses(tree, key.first, base);
        return std::any_of(classes.begin(), classes.end(), [&](const ProgramClass& c) { return dialogs.count(c) > 0; });
      });
      if (dialog) {
        dialogs.insert(key);
        grew = true;
      }
    }
  }
  std::map<std::string, std::set<std::string>> own;
  for (const auto& [program, name] : dialogs) own[name].insert(program);
  return own;
}

// A dialog the programs make as it stands ("CRadioBtnDlg dlg(...)", "new CRadioBtnDlg(...)"),
// not only through a class of its own kind.
bool MadeAsItStands(const Tree& tree, const std::string& name) {
  const std::regex made("(\\bnew\\s+" + name + "\\b|_(unique|shared)<\\s*" + name + "\\s*>|\\b" + name +
                        "\\s+[a-z_]\\w*\\s*[({;])");
  for (const std::string& text : tree.sources)
    if (text.find(name) != std::string::npos && std::regex_search(text, made)) return true;
  return false;
}

// The windows the catalogue must open: every dialog class, except a base of other dialog classes
// that the programs never make as it stands (its windows are those of its kinds).
std::set<ProgramClass> WindowsToOpen(const Tree& tree) {
  const std::map<std::string, std::set<std::string>> dialogs = DialogClasses(tree);
  std::set<std::string> bases;
  for (const auto& [name, programs] : dialogs)
    for (const std::string& program : programs)
      for (const std::string& base : tree.declared.at({program, name}))
        if (dialogs.count(base)) bases.insert(base);
  std::set<ProgramClass> windows;
  for (const auto& [name, programs] : dialogs) {
    if (bases.count(name) && !MadeAsItStands(tree, name)) continue;
    for (const std::string& program : programs) windows.emplace(program, name);
  }
  return windows;
}

std::set<ProgramClass> NotYetCatalogued(const fs::path& list) {
  std::set<ProgramClass> pending;
  std::ifstream in(list);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string program, name;
    if (words >> program >> name) pending.emplace(program, name);
  }
  return pending;
}

// The shared dialogs (common/, platform/) are shown by the programs: any program's entry opens them.
bool Shared(const std::string& program) { return program == "common" || program == "platform"; }

bool Opened(const Tree& tree, const ProgramClass& window) {
  if (tree.catalogued.count(window)) return true;
  if (!Shared(window.first)) return false;
  for (const ProgramClass& entry : tree.catalogued)
    if (entry.second == window.second) return true;
  return false;
}

std::string Lines(const std::set<ProgramClass>& windows) {
  std::string out;
  for (const auto& [program, name] : windows) out += "\n  " + program + " " + name;
  return out;
}

TEST(WindowCatalogue, EveryDialogClassOfTheTreeIsOpenedByTheCatalogue) {
  const char* source = std::getenv("TORMAVEX_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "TORMAVEX_SOURCE_DIR names the sources";
  const fs::path root(source);
  const Tree tree = ReadTree(root);
  const std::set<ProgramClass> windows = WindowsToOpen(tree);
  // The walk found the dialogs at all (a broken pattern would pass with none).
  ASSERT_GT(windows.size(), 50u);
  ASSERT_TRUE(windows.count({"pelmora", "CWarningDisp"}));
  ASSERT_TRUE(windows.count({"difalo", "CDifaloDlg"}));

  const fs::path listPath = root / "common" / "ui" / "tests" / "windows_not_yet_catalogued.txt";
  const std::set<ProgramClass> pending = NotYetCatalogued(listPath);
  std::set<ProgramClass> missing, openedNow, gone;
  for (const ProgramClass& window : windows)
    if (!Opened(tree, window) && !pending.count(window)) missing.insert(window);
  for (const ProgramClass& window : pending) {
    if (!windows.count(window)) gone.insert(window);
    else if (Opened(tree, window)) openedNow.insert(window);
  }
  EXPECT_TRUE(missing.empty()) << "dialog classes that no catalogue test opens (ExpectInCatalogue<Class>(\"<program>\", ...)):"
                               << Lines(missing);
  EXPECT_TRUE(openedNow.empty()) << "listed in " << listPath.filename() << " but opened by the catalogue now:" << Lines(openedNow);
  EXPECT_TRUE(gone.empty()) << "listed in " << listPath.filename() << " but no dialog class of the tree:" << Lines(gone);
  // A catalogue entry names a dialog of its program, not a class the program does not have.
  std::set<ProgramClass> stray;
  const std::set<std::string> toolkit = {"QFileDialog", "QMessageBox", "QInputDialog", "QProgressDialog", "QWizard"};
  for (const ProgramClass& entry : tree.catalogued) {
    const auto c = tree.classes.find(entry.second);
    if (toolkit.count(entry.second)) continue;
    const bool ofProgram = c != tree.classes.end() &&
                           (c->second.programs.count(entry.first) || c->second.programs.count("common") || c->second.programs.count("platform"));
    if (!ofProgram) stray.insert(entry);
  }
  EXPECT_TRUE(stray.empty()) << "catalogue entries naming no class of their program:" << Lines(stray);
}

}  // namespace
