// FiowVwf.adm as the host meets it: one export, the version rule, the handshake records, the
// WFIO table built once through the host's core operations and freed at the end.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "addin/common/WaveFileTable.h"
#include "addin/wave_fio/tests/VwfFixture.h"

namespace fiowvwf::test {
namespace {

using namespace addin;

class AddinLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("TORMAVEX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    const std::string path = std::string(bin) + "/addins/FiowVwf.adm";
    // A private copy of the library's state for each test.
    lib_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib_, nullptr) << ::dlerror();
    main_ = reinterpret_cast<AddinMainFn>(::dlsym(lib_, kAddinMainExport));
    ASSERT_NE(main_, nullptr);
  }
  void TearDown() override {
    if (lib_) ::dlclose(lib_);
  }
  // The three handshake steps; the information record, or a record without name on refusal.
  AIAddinInfo Handshake(AIWord hostVersion = kInterfaceVersion) {
    AIWord version = 0;
    AIBindFn bind = nullptr;
    AIHostInfo host{reinterpret_cast<void*>(0x1234), reinterpret_cast<void*>(0x5678)};
    AIAddinInfo info;
    if (main_(hostVersion, &version, &bind, &host) == 0 || bind == nullptr) return info;
    lastVersion_ = version;
    AIBindRecord record{kInterfaceVersion, core::Table(), nullptr};
    if (bind(version, &record) == 0 || record.infoStep == nullptr) return info;
    if (record.infoStep(kInterfaceVersion, &info) == 0) info.name = nullptr;
    return info;
  }

  void* lib_ = nullptr;
  AddinMainFn main_ = nullptr;
  AIWord lastVersion_ = 0;
};

TEST_F(AddinLibrary, ExportsOnlyAddinMain) {
  for (const char* hidden : {"AIBindProc", "WioOpen", "_ZN7fiowvwf7WioOpenEPKc", "AIInitProc"}) {
    EXPECT_EQ(::dlsym(lib_, hidden), nullptr) << hidden;
  }
}

TEST_F(AddinLibrary, HandshakeExportInitAndTerm) {
  AIAddinInfo info = Handshake();
  ASSERT_NE(info.name, nullptr);
  EXPECT_STREQ(info.name, "VEY:WaveFioVwf");
  EXPECT_EQ(info.version, kInterfaceVersion);
  ASSERT_NE(info.exportHFTs, nullptr);
  ASSERT_NE(info.importReplaceAndRegister, nullptr);
  ASSERT_NE(info.init, nullptr);
  ASSERT_NE(info.term, nullptr);

  EXPECT_EQ(info.term(), 1) << "a term without an export frees nothing";
  const int freedBefore = core::freedTables;
  AIHFT table = nullptr;
  ASSERT_EQ(info.exportHFTs(&table), 1);
  ASSERT_NE(table, nullptr);
  // 22 entries: 28 words with the tail n, tag, kind, version, 0.
  EXPECT_EQ(table[0], 22u);
  for (int i = 1; i <= 22; ++i) EXPECT_NE(table[i], 0u) << "entry " << i;
  EXPECT_EQ(table[23], 22u);
  EXPECT_EQ(table[24], kTagWaveFile);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&table[24]), 4), "WFIO");
  EXPECT_EQ(table[25], 109u);
  EXPECT_EQ(table[26], 0x10000u);
  EXPECT_EQ(table[27], 0u);
  AIHFT again = reinterpret_cast<AIHFT>(0x1);
  EXPECT_EQ(info.exportHFTs(&again), 1);
  EXPECT_EQ(again, reinterpret_cast<AIHFT>(0x1)) << "the second export writes nothing";
  EXPECT_EQ(info.importReplaceAndRegister(), 1);
  int kind = 0;
  EXPECT_EQ(info.init(&kind), 1);
  EXPECT_EQ(kind, 109);

  EXPECT_STREQ(HftProc<WioGetTextFn>(table, kWioGetExtension)(), "vwf");
  EXPECT_STREQ(HftProc<WioGetTextFn>(table, kWioGetFilter)(), "Vey Wave File(*.vwf)");
  EXPECT_EQ(HftProc<WioCountFn>(table, kWioGetBlockCount)(nullptr), 0);

  EXPECT_EQ(info.term(), 1);
  EXPECT_EQ(core::freedTables, freedBefore + 1);
}

TEST_F(AddinLibrary, VersionRule) {
  struct {
    AIWord offered;
    AIWord answered;
    bool accepted;
  } cases[] = {{0x10000, 0x10000, true}, {0x20000, 0x10000, true}, {0x8000, 0x8000, false}};
  for (const auto& c : cases) {
    lastVersion_ = 0;
    const AIAddinInfo info = Handshake(c.offered);
    EXPECT_EQ(lastVersion_, c.answered) << std::hex << c.offered;
    EXPECT_EQ(info.name != nullptr, c.accepted) << std::hex << c.offered;
  }
  // The bind and information steps refuse any other version and any other record.
  AIWord version = 0;
  AIBindFn bind = nullptr;
  ASSERT_EQ(main_(kInterfaceVersion, &version, &bind, nullptr), 1);
  AIBindRecord wrongRecord{0x20000, core::Table(), nullptr};
  EXPECT_EQ(bind(kInterfaceVersion, &wrongRecord), 0);
  AIBindRecord noCore{kInterfaceVersion, nullptr, nullptr};
  EXPECT_EQ(bind(kInterfaceVersion, &noCore), 0);
  AIBindRecord record{kInterfaceVersion, core::Table(), nullptr};
  ASSERT_EQ(bind(kInterfaceVersion, &record), 1);
  AIAddinInfo info;
  EXPECT_EQ(record.infoStep(0x20000, &info), 0);
  EXPECT_EQ(info.name, nullptr);
}

}  // namespace
}  // namespace fiowvwf::test
