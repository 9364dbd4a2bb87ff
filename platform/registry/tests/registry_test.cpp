#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace reg = platform::registry;
namespace fs = std::filesystem;

namespace {

class RegistryStore : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tvx-registry-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ::setenv("TORMAVEX_REGISTRY_DIR", dir_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  std::string dir_;
};

TEST_F(RegistryStore, NamesCompareWithoutCaseAndKeepTheirSpelling) {
  reg::Key k;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\Quorvel", k), reg::kSuccess);
  ASSERT_EQ(k.setDword("HumanErrorEnable", 7), reg::kSuccess);

  reg::Key r;
  ASSERT_EQ(reg::openKey(reg::Root::LocalMachine, "software\\VEY\\quorvel", reg::Access::Read, r),
            reg::kSuccess);
  EXPECT_EQ(r.path(), "SOFTWARE\\vey\\Quorvel");
  uint32_t v = 0;
  ASSERT_EQ(r.getDword("HUMANERRORENABLE", v), reg::kSuccess);
  EXPECT_EQ(v, 7u);

  // Overwriting under another spelling keeps the first spelling and one value.
  ASSERT_EQ(k.setDword("humanerrorenable", 9), reg::kSuccess);
  std::vector<std::string> names;
  ASSERT_EQ(r.valueNames(names), reg::kSuccess);
  EXPECT_EQ(names, std::vector<std::string>{"HumanErrorEnable"});
  ASSERT_EQ(r.getDword("HumanErrorEnable", v), reg::kSuccess);
  EXPECT_EQ(v, 9u);

  // Creating an existing key under another spelling opens it.
  reg::Key again;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "software\\vey", again), reg::kSuccess);
  EXPECT_EQ(again.path(), "SOFTWARE\\vey");
  ASSERT_EQ(again.subKeyNames(names), reg::kSuccess);
  EXPECT_EQ(names, std::vector<std::string>{"Quorvel"});

  // Roots are separate stores.
  EXPECT_EQ(reg::openKey(reg::Root::CurrentUser, "SOFTWARE", reg::Access::Read, r),
            reg::kFileNotFound);
}

TEST_F(RegistryStore, EveryTypeRoundTripsByteForByte) {
  struct Case {
    const char* name;
    reg::ValueType type;
    std::string data;
  };
  using T = reg::ValueType;
  const std::vector<Case> cases = {
      {"", T::String, std::string("C:/x/JD_PKVD_FC.so\0", 19)},
      {"plain", T::String, std::string("\0", 1)},
      {"unterminated", T::String, "abc"},
      {"inner zero", T::String, std::string("a\0b\0", 4)},
      {"quotes \"%\" and\nline", T::String, std::string("50% \"x\"\r\n\t\xe6\x97\xa5\0", 14)},
      {"expand", T::ExpandString, std::string("%HOME%/log\0", 11)},
      {"multi", T::MultiString, std::string("one\0two words\0\0", 15)},
      {"multi empty", T::MultiString, std::string("\0\0", 2)},
      {"multi odd", T::MultiString, std::string("a\0\0b\0\0", 6)},
      {"binary", T::Binary, std::string("\x00\xff\x10 ", 4)},
      {"binary empty", T::Binary, ""},
      {"dword", T::Dword, std::string("\x78\x56\x34\x12", 4)},
      {"dword short", T::Dword, std::string("\x01\x02", 2)},
      {"qword", T::Qword, std::string("\x01\x02\x03\x04\x05\x06\x07\x88", 8)},
      {"none", T::None, "z"},
      {"type 42", static_cast<T>(42), std::string("\x00\x01", 2)},
  };
  reg::Key k;
  ASSERT_EQ(reg::createKey(reg::Root::ClassesRoot, "CLSID\\{X}\\InprocServer32", k),
            reg::kSuccess);
  for (const auto& c : cases) {
    ASSERT_EQ(k.setValue(c.name, c.type, c.data.data(), static_cast<uint32_t>(c.data.size())),
              reg::kSuccess)
        << c.name;
  }
  const std::string text = readFile(reg::storeFile(reg::Root::ClassesRoot));
  EXPECT_NE(text.find("dword \"dword\" 0x12345678"), std::string::npos) << text;
  EXPECT_NE(text.find("multi \"multi\" \"one\" \"two words\""), std::string::npos) << text;

  reg::Key r;
  ASSERT_EQ(reg::openKey(reg::Root::ClassesRoot, "clsid\\{x}\\inprocserver32", reg::Access::Read,
                         r),
            reg::kSuccess);
  for (const auto& c : cases) {
    reg::Value v;
    ASSERT_EQ(r.getValue(c.name, v), reg::kSuccess) << c.name;
    EXPECT_EQ(v.type, c.type) << c.name;
    EXPECT_EQ(std::string(v.data.begin(), v.data.end()), c.data) << c.name;
  }
  std::vector<std::string> names;
  ASSERT_EQ(r.valueNames(names), reg::kSuccess);
  ASSERT_EQ(names.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(names[i], cases[i].name);

  std::string s;
  EXPECT_EQ(r.getString("", s), reg::kSuccess);
  EXPECT_EQ(s, "C:/x/JD_PKVD_FC.so");
  EXPECT_EQ(r.getString("dword", s), reg::kUnsupportedType);
  uint32_t d = 0;
  EXPECT_EQ(r.getDword("dword", d), reg::kSuccess);
  EXPECT_EQ(d, 0x12345678u);
  EXPECT_EQ(r.getDword("dword short", d), reg::kUnsupportedType);
  EXPECT_EQ(r.getDword("plain", d), reg::kUnsupportedType);
}

TEST_F(RegistryStore, QueryValueFollowsTheBufferRules) {
  reg::Key k;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "A", k), reg::kSuccess);
  ASSERT_EQ(k.setString("s", "hello"), reg::kSuccess);

  reg::ValueType type{};
  uint32_t size = 0;
  ASSERT_EQ(k.queryValue("s", &type, nullptr, &size), reg::kSuccess);
  EXPECT_EQ(type, reg::ValueType::String);
  EXPECT_EQ(size, 6u);

  char small[3] = {'x', 'x', 'x'};
  size = sizeof small;
  EXPECT_EQ(k.queryValue("s", nullptr, small, &size), reg::kMoreData);
  EXPECT_EQ(size, 6u);

  char buf[16] = {};
  size = sizeof buf;
  ASSERT_EQ(k.queryValue("s", nullptr, buf, &size), reg::kSuccess);
  EXPECT_EQ(size, 6u);
  EXPECT_STREQ(buf, "hello");

  EXPECT_EQ(k.queryValue("s", nullptr, buf, nullptr), reg::kInvalidParameter);
  size = sizeof buf;
  EXPECT_EQ(k.queryValue("missing", nullptr, buf, &size), reg::kFileNotFound);
  EXPECT_EQ(k.setValue("bad", reg::ValueType::Binary, nullptr, 4), reg::kInvalidParameter);
}

TEST_F(RegistryStore, MissingDeletedAndReadOnlyKeys) {
  reg::Key k;
  EXPECT_EQ(reg::openKey(reg::Root::LocalMachine, "SOFTWARE\\vey", reg::Access::Read, k),
            reg::kFileNotFound);
  EXPECT_FALSE(k.isOpen());
  uint32_t v = 0;
  EXPECT_EQ(k.getDword("x", v), reg::kInvalidHandle);

  // An empty store still opens its root, and reading creates no file.
  ASSERT_EQ(reg::openKey(reg::Root::LocalMachine, "", reg::Access::Read, k), reg::kSuccess);
  EXPECT_FALSE(fs::exists(reg::storeFile(reg::Root::LocalMachine)));

  reg::Key w;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\Pelmora", w), reg::kSuccess);
  ASSERT_EQ(w.setDword("jdGUICompati", 1), reg::kSuccess);
  reg::Key r;
  ASSERT_EQ(reg::openKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\Pelmora", reg::Access::Read, r),
            reg::kSuccess);
  EXPECT_EQ(r.setDword("jdGUICompati", 0), reg::kAccessDenied);
  EXPECT_EQ(r.deleteValue("jdGUICompati"), reg::kAccessDenied);
  EXPECT_EQ(r.getDword("other", v), reg::kFileNotFound);
  EXPECT_EQ(w.deleteValue("other"), reg::kFileNotFound);
  EXPECT_EQ(w.deleteValue("JDGUICOMPATI"), reg::kSuccess);
  EXPECT_EQ(r.getDword("jdGUICompati", v), reg::kFileNotFound);

  ASSERT_EQ(reg::deleteKeyTree(reg::Root::LocalMachine, "software\\VEY"), reg::kSuccess);
  EXPECT_EQ(r.getDword("jdGUICompati", v), reg::kKeyDeleted);
  EXPECT_EQ(w.setDword("x", 1), reg::kKeyDeleted);
  EXPECT_EQ(reg::deleteKeyTree(reg::Root::LocalMachine, "SOFTWARE\\vey"), reg::kFileNotFound);
  EXPECT_EQ(reg::deleteKeyTree(reg::Root::LocalMachine, ""), reg::kInvalidParameter);
}

TEST_F(RegistryStore, NestedKeysEnumerateInCreationOrderAndDeleteAsATree) {
  reg::Key k;
  for (const char* path : {"S\\b", "S\\a\\x\\y", "S\\c", "S\\a\\z", "T"}) {
    ASSERT_EQ(reg::createKey(reg::Root::CurrentUser, path, k), reg::kSuccess) << path;
    ASSERT_EQ(k.setString("name", path), reg::kSuccess);
  }
  reg::Key s;
  ASSERT_EQ(reg::openKey(reg::Root::CurrentUser, "S", reg::Access::ReadWrite, s), reg::kSuccess);
  std::vector<std::string> names;
  ASSERT_EQ(s.subKeyNames(names), reg::kSuccess);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "c"}));

  ASSERT_EQ(reg::deleteKeyTree(reg::Root::CurrentUser, "S\\A"), reg::kSuccess);
  ASSERT_EQ(s.subKeyNames(names), reg::kSuccess);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(reg::openKey(reg::Root::CurrentUser, "S\\a\\x\\y", reg::Access::Read, k),
            reg::kFileNotFound);
  std::string text;
  ASSERT_EQ(reg::openKey(reg::Root::CurrentUser, "S\\c", reg::Access::Read, k), reg::kSuccess);
  ASSERT_EQ(k.getString("name", text), reg::kSuccess);
  EXPECT_EQ(text, "S\\c");
  ASSERT_EQ(reg::openKey(reg::Root::CurrentUser, "", reg::Access::Read, k), reg::kSuccess);
  ASSERT_EQ(k.subKeyNames(names), reg::kSuccess);
  EXPECT_EQ(names, (std::vector<std::string>{"S", "T"}));
}

TEST_F(RegistryStore, ACrashMidWriteLeavesTheOldStoreInForce) {
  reg::Key k;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\JD_PKVD_FC", k),
            reg::kSuccess);
  ASSERT_EQ(k.setDword("MaxOpenCount", 4), reg::kSuccess);
  const std::string file = reg::storeFile(reg::Root::LocalMachine);
  const std::string before = readFile(file);

  // A writer died after writing half of its temporary file.
  writeFile(file + ".tmp", before.substr(0, before.size() / 2));
  uint32_t v = 0;
  ASSERT_EQ(reg::openKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\JD_PKVD_FC", reg::Access::Read,
                         k),
            reg::kSuccess);
  ASSERT_EQ(k.getDword("MaxOpenCount", v), reg::kSuccess);
  EXPECT_EQ(v, 4u);

  // The next writer is not disturbed by the leftover.
  reg::Key w;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\JD_PKVD_FC", w),
            reg::kSuccess);
  ASSERT_EQ(w.setDword("Other", 5), reg::kSuccess);
  ASSERT_EQ(k.getDword("MaxOpenCount", v), reg::kSuccess);
  EXPECT_EQ(v, 4u);
  ASSERT_EQ(k.getDword("Other", v), reg::kSuccess);
  EXPECT_EQ(v, 5u);
}

TEST_F(RegistryStore, CorruptOrTruncatedFilesAreRefusedAndKept) {
  const std::string good =
      "TORMAVEX registry 1\nkey \"\"\nkey \"A\"\n  dword \"d\" 0x00000001\nend\n";
  const std::vector<std::string> bad = {
      "",
      "garbage\n",
      "TORMAVEX registry 1\nkey \"\"\n",                                   // no end line
      good.substr(0, good.size() - 1),                                    // cut inside "end"
      "TORMAVEX registry 1\nkey \"\"\nkey \"A\"\n  dword \"d\" 0x0000",    // cut mid-line
      "TORMAVEX registry 1\n  sz \"x\" \"y\"\nend\n",                      // value before key
      "TORMAVEX registry 1\nkey \"A\"\n  dword \"d\" 0x1\nend\n",          // short dword
      "TORMAVEX registry 1\nkey \"A\"\n  binary \"b\" 0g\nend\n",          // bad hex
      "TORMAVEX registry 1\nkey \"A\"\n  binary \"b\" 012\nend\n",         // odd hex
      "TORMAVEX registry 1\nkey \"A\"\n  sz \"x\" \"%4\"\nend\n",          // cut escape
      "TORMAVEX registry 1\nkey \"A\"\n  sz \"x\" \"unterminated\nend\n",
      "TORMAVEX registry 1\nkey \"A\"\n  sz \"x\" \"1\"\n  sz \"X\" \"2\"\nend\n",  // twice
      "TORMAVEX registry 1\nkey \"A\"\n  hex(99999999999) \"x\" 00\nend\n",
      "TORMAVEX registry 1\nkey \"A\"\n  multi \"m\" \"\"\nend\n",
      "TORMAVEX registry 1\nkey \"A\"\nend\nkey \"B\"\n",                  // after end
      "TORMAVEX registry 1\nkey \"A\"\n  float \"x\" 1\nend\n",
  };
  const std::string file = reg::storeFile(reg::Root::LocalMachine);
  fs::create_directories(dir_);
  writeFile(file, good);
  reg::Key k;
  ASSERT_EQ(reg::openKey(reg::Root::LocalMachine, "A", reg::Access::Read, k), reg::kSuccess);

  for (const auto& text : bad) {
    writeFile(file, text);
    reg::Key r;
    EXPECT_EQ(reg::openKey(reg::Root::LocalMachine, "A", reg::Access::Read, r),
              reg::kRegistryCorrupt)
        << text;
    uint32_t v = 0;
    EXPECT_EQ(k.getDword("d", v), reg::kRegistryCorrupt) << text;
    reg::Key w;
    EXPECT_EQ(reg::createKey(reg::Root::LocalMachine, "B", w), reg::kRegistryCorrupt) << text;
    EXPECT_EQ(readFile(file), text) << "a refused store must not be overwritten";
  }
}

TEST_F(RegistryStore, WritersInSeveralProcessesKeepEachOthersChanges) {
  constexpr int kProcesses = 4;
  constexpr int kValues = 15;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failures = 0;
      for (int i = 0; i < kValues; ++i) {
        reg::Key k;
        if (reg::createKey(reg::Root::LocalMachine, "Shared", k) != reg::kSuccess ||
            k.setDword("p" + std::to_string(p) + "v" + std::to_string(i), i) != reg::kSuccess) {
          ++failures;
        }
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  reg::Key k;
  ASSERT_EQ(reg::openKey(reg::Root::LocalMachine, "shared", reg::Access::Read, k), reg::kSuccess);
  std::vector<std::string> names;
  ASSERT_EQ(k.valueNames(names), reg::kSuccess);
  EXPECT_EQ(names.size(), static_cast<size_t>(kProcesses * kValues));
}

}  // namespace
