#pragma once
// Files of the command-file tests: a private program folder per test (tables, settings and log
// go there), text files read and written byte for byte, and the output folder of the samples.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "apcmd/core/ProgramFiles.h"
#include "apcmd/core/Texts.h"

namespace qvapcmd::testing {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

inline fs::path OutputFolder() {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  fs::path folder = out && *out ? fs::path(out) : fs::temp_directory_path() / "apcmd";
  fs::create_directories(folder);
  return folder;
}

// The V5-like tt tables of the tests: a text, a decimal and a selection parameter, a command
// without set parameters and one that cannot be set.
inline constexpr const char* kTtCommands =
    "1,G_PLAYRATE,G,9,g playrate,v,,,v\n"
    "2,L_SEGCMOD_R,L,38,l segcmod r,v,,,v\n"
    "3,L_UPDTDRV,L,30,l updtdrv,v,,,v\n"
    "4,G_ONLYINQ,G,11,g onlyinq,,,,v\n"
    "5,R_BLOCK,R,18,r block,v,,,v\n"
    "6,L_SAVEFILE,L,35,l savefile,v,,,v\n";
inline constexpr const char* kTtParams =
    "1,G_PLAYRATE,v,,,,0,0,v,TEXT,,,,,\n"
    "2,L_SEGCMOD_R,v,,,,0,0,v,SEL,,,0\x1D" "1,,\n"
    "3,L_UPDTDRV,,,,,0,0,v,TEXT,,,,,\n"
    "4,G_ONLYINQ,v,,,,0,0,v,TEXT,,,,,\n"
    "5,R_BLOCK,v,,,,0,0,v,VAL,0,15,,,\n"
    "6,L_SAVEFILE,v,,,,0,0,v,TEXT,,,,,\n";

// A PC command table using every sub-command kind.
inline constexpr const char* kPcTable =
    "; test table\r\n"
    "STOP,1,\"VAL,-2,2147483647\",1,\"MODE,C,STOP\"\r\n"
    "UPDATE_DRIVE,0,1,\"TTCMD,T,L_UPDTDRV\"\r\n"
    "PLAYRATE,1,\"VAL,-2147483648,2147483647\",1,\"TTCMD,T,G_PLAYRATE\"\r\n"
    "CSEGINC,1,\"SEL,NORMAL,LOOP\",2,\"TTCMD,TR,L_SEGCMOD_R,NORMAL=0,LOOP=1\",\"SEGINC,N,\"\r\n"
    "BLOCK,1,\"HEX,0,FF\",1,\"TTCMD,T,R_BLOCK\"\r\n"
    "SAVE,1,\"SEL,M1,M2\",2,\"TTCMD,TR,L_SAVEFILE,M1=1,M2=2\",\"WAITSAVE,C,PKVD\"\r\n"
    "JUMP,1,\"VAL,0,2147483647\",1,\"JUMP,C,\"\r\n"
    "P_COMMENT,1,\"TEXT,8\",1,\"TTCMD,T,G_PLAYRATE\"\r\n"
    "INQ,0,1,\"TTCMD,T,G_ONLYINQ\"\r\n"
    "NOSUCH,0,1,\"TTCMD,T,L_NOSUCH\"\r\n"
    "TWO,2,\"VAL,0,9\",\"VAL,0,9\",1,\"TTCMD,T,G_PLAYRATE\"\r\n"
    "ODD,0,1,\"X,Q,1\"\r\n";

// A private program folder and per-user data folder for each test, in English.
class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(1033);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() / "apcmd-tests" / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    SetProgramFolder(folder.string());
    const char* data = std::getenv("XDG_DATA_HOME");
    savedData = data ? data : "";
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  }
  void TearDown() override {
    if (savedData.empty())
      ::unsetenv("XDG_DATA_HOME");
    else
      ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    SetProgramFolder({});
    SetLanguage(0);
    fs::remove_all(folder);
  }
  fs::path folder;
  std::string savedData;
};

}  // namespace qvapcmd::testing
