#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "ulvolib/Utility/CLockSection.h"
#include "ulvolib/Utility/CParamFile.h"
#include "ulvolib/Utility/FormatSystemError.h"
#include "ulvolib/Utility/SplitStringEx.h"
#include "ulvolib/Utility/StringTableText.h"
#include "ulvolib/Utility/ulvoException.h"

namespace {

using List = std::vector<std::string>;

TEST(SplitStringEx, Cases) {
  struct Case {
    std::string text;
    char separator;
    char stop;
    bool skipSpaces;
    List expected;
  } cases[] = {
      {"", ',', '\0', false, {}},
      {"a,b", ',', '\0', false, {"a", "b"}},
      {"a,", ',', '\0', false, {"a", ""}},
      {",b", ',', '\0', false, {"", "b"}},
      {"a,,b", ',', '\0', false, {"a", "", "b"}},
      {"a b,c", ',', '\0', true, {"ab", "c"}},
      {"a b,c", ',', '\0', false, {"a b", "c"}},
      {"a\t\tb", '\t', '\0', false, {"a", "b"}},
      {"\xE3\x81\x82z,\x01y", ',', '\0', false, {"z", "y"}},  // leading high bytes dropped
      {"a\x01" "b,c", ',', '\0', false, {"a\x01" "b", "c"}},   // control kept inside a field
      {"a,b;c,d", ',', ';', false, {"a", "b"}},
      {";a", ',', ';', false, {""}},
      {" ,", ',', '\0', true, {"", ""}},
  };
  for (const Case& c : cases) {
    List list{"kept"};
    ulvo::SplitStringEx(list, c.text, c.separator, c.stop, c.skipSpaces);
    List expected{"kept"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(list, expected) << "text: " << c.text;
  }
}

TEST(FormatSystemError, KnownAndUnknownNumbers) {
  std::string text = "before";
  ASSERT_TRUE(ulvo::FormatSystemError(ENOENT, text));
  EXPECT_EQ(text, std::strerror(ENOENT));
  text = "before";
  EXPECT_FALSE(ulvo::FormatSystemError(987654, text));
  EXPECT_FALSE(ulvo::FormatSystemError(-1, text));
  EXPECT_EQ(text, "before");
  errno = EACCES;
  ASSERT_TRUE(ulvo::FormatLastSystemError(text));
  EXPECT_EQ(text, std::strerror(EACCES));
}

TEST(CLockSection, LifecycleAndMutualExclusion) {
  ulvo::CLockSection never(false);
  EXPECT_EQ(never.initialised, 0);
  never.Delete();  // nothing to tear down
  EXPECT_EQ(never.initialised, 0);
  EXPECT_THROW(never.Enter(), ulvo::ulvoException);

  ulvo::CLockSection lock(false);
  lock.Init();
  EXPECT_EQ(lock.initialised, 1);
  lock.Enter();
  lock.Enter();  // the holder may enter again
  lock.Leave();
  lock.Leave();

  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        std::lock_guard<ulvo::CLockSection> guard(lock);
        counter = counter + 1;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(counter, 40000);
  lock.Delete();
  EXPECT_EQ(lock.initialised, 0);
}

class Settings : public ulvo::CParamFile {
 public:
  void Reset() override { value = 7; }
  bool Save(const std::string&) override { return true; }
  bool Load(const std::string& path) override {
    fileName = path;
    loaded = true;
    value = 1;
    return true;
  }
  int value = 7;
};

TEST(CParamFile, ClearCopyAndAssign) {
  Settings s;
  EXPECT_FALSE(s.loaded);
  EXPECT_TRUE(s.fileName.empty());
  ASSERT_TRUE(s.Load("/x/a.prm"));
  Settings copy(s);
  EXPECT_TRUE(copy.loaded);
  EXPECT_EQ(copy.fileName, "/x/a.prm");
  s.Clear();
  EXPECT_FALSE(s.loaded);
  EXPECT_EQ(s.value, 7);
  EXPECT_EQ(s.fileName, "/x/a.prm");  // Clear keeps the file name
  s = copy;
  EXPECT_TRUE(s.loaded);
}

TEST(StringTableText, TakesOnlyTheStringsSectionWithItsEscapes) {
  const auto table = ulvo::ParseStringTableText(
      "# comment\n12=before any section\n[menus]\n13=a menu\n[strings]\r\n"
      "100=one\\ttab\\nline\r\n101=back\\\\slash \\q\nno equals sign\n102=\n"
      "105=first\n105=again\n103=ends in a lone backslash\\\n[other]\n104=skipped");
  const std::map<int, std::string> expected = {
      {100, "one\ttab\nline"}, {101, "back\\slash q"}, {102, ""}, {103, "ends in a lone backslash\\"}, {105, "again"}};
  EXPECT_EQ(table, expected);
}

TEST(StringTableText, LanguageFollowsTheFirstLocaleVariableThatIsSet) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    int expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, ulvo::kStringTableEnglish},
      {nullptr, nullptr, "ja_JP.UTF-8", ulvo::kStringTableJapanese},
      {"", "C", "ja_JP.UTF-8", ulvo::kStringTableEnglish},
      {"ja_JP.UTF-8", "C", nullptr, ulvo::kStringTableJapanese},
      {nullptr, "ja", "en_US.UTF-8", ulvo::kStringTableJapanese},
  };
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    if (had[i]) saved[i] = v;
  }
  for (const Case& c : cases) {
    const char* values[] = {c.all, c.messages, c.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr) setenv(names[i], values[i], 1);
      else unsetenv(names[i]);
    }
    EXPECT_EQ(ulvo::LanguageFromLocale(), c.expected)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) setenv(names[i], saved[i].c_str(), 1);
    else unsetenv(names[i]);
  }
}

// Sets LC_ALL for one test and puts back what was there.
class ScopedLcAll {
 public:
  explicit ScopedLcAll(const char* value) {
    const char* old = std::getenv("LC_ALL");
    had_ = old != nullptr;
    if (had_) saved_ = old;
    setenv("LC_ALL", value, 1);
  }
  ~ScopedLcAll() {
    if (had_) setenv("LC_ALL", saved_.c_str(), 1);
    else unsetenv("LC_ALL");
  }

 private:
  bool had_ = false;
  std::string saved_;
};

// The program's choice for its thread holds over the locale, for every library it loads, until
// it goes back to the locale with 0.
TEST(StringTableText, TheThreadsLanguageChosenByTheProgramHoldsOverTheLocale) {
  ScopedLcAll locale("en_US.UTF-8");
  ulvo::SetThreadLanguage(ulvo::kStringTableJapanese);
  EXPECT_EQ(ulvo::LanguageFromLocale(), ulvo::kStringTableJapanese);
  ulvo::ProgramTexts texts("[strings]\n1=English\n", "[strings]\n1=JA\n");
  EXPECT_EQ(texts.Text(1), "JA");
  ulvo::SetThreadLanguage(0);
  EXPECT_EQ(ulvo::LanguageFromLocale(), ulvo::kStringTableEnglish);
}

TEST(StringTableText, ProgramTextsFollowTheSetLanguageOrTheLocaleAndFormatById) {
  ulvo::ProgramTexts texts("[strings]\n1=Files: %d of %s\n2=only English\n",
                           "[strings]\n1=JA %d / %s\n");
  ScopedLcAll locale("ja_JP.UTF-8");
  EXPECT_EQ(texts.Language(), ulvo::kStringTableJapanese);
  EXPECT_EQ(texts.Text(1), "JA %d / %s");
  EXPECT_EQ(texts.Text(2), "");  // no fallback to the other table
  texts.SetLanguage(ulvo::kStringTableEnglish);
  EXPECT_EQ(texts.Language(), ulvo::kStringTableEnglish);
  EXPECT_EQ(texts.Text(2), "only English");
  EXPECT_EQ(texts.Text(99), "");

  auto format = [&texts](int id, ...) {
    va_list args;
    va_start(args, id);
    std::string out = texts.FormatV(id, args);
    va_end(args);
    return out;
  };
  EXPECT_EQ(format(1, 3, "seven"), "Files: 3 of seven");
  EXPECT_EQ(format(99, 3, "seven"), "");
  texts.SetLanguage(0);  // back to the locale
  EXPECT_EQ(format(1, 3, "seven"), "JA 3 / seven");

  const std::string longText(5000, 'x');
  EXPECT_EQ(ulvo::FormatText("%s|%d", longText.c_str(), 42), longText + "|42");
}

}  // namespace
