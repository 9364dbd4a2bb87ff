// Quillon.adm as the host's loader meets it: one export, the handshake, a WACQ table of 28
// entries built once and freed at the end, and the initialisation that finds the library's own
// folder.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "addin/common/AcqTable.h"
#include "addin/wave_acq/tests/QuillonFixture.h"

namespace quillon::test {
namespace {

using namespace addin;

TEST(QuillonLibrary, LoadsWithATwentyEightEntryAcquisitionTable) {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  const std::string path = std::string(bin) + "/addins/Quillon.adm";
  ::unsetenv("TORMAVEX_DAQ_BOARDS");  // no board file: no boards
  void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << ::dlerror();
  for (const char* hidden : {"AIBindProc", "AIInitProc", "_ZN7quillon10AIInitProcEPi"}) {
    EXPECT_EQ(::dlsym(lib, hidden), nullptr) << hidden;
  }
  auto addinMain = reinterpret_cast<AddinMainFn>(::dlsym(lib, kAddinMainExport));
  ASSERT_NE(addinMain, nullptr);

  AIWord version = 0;
  AIBindFn bind = nullptr;
  AIHostInfo host{};
  ASSERT_EQ(addinMain(0x20000, &version, &bind, &host), 1);
  EXPECT_EQ(version, kInterfaceVersion) << "a newer host is served as 0x10000";
  AIBindRecord record{kInterfaceVersion, qcore::Table(), nullptr};
  ASSERT_EQ(bind(version, &record), 1);
  AIAddinInfo info;
  ASSERT_EQ(record.infoStep(kInterfaceVersion, &info), 1);
  EXPECT_STREQ(info.name, "VEY:DazaDizUV");

  AIHFT table = nullptr;
  ASSERT_EQ(info.exportHFTs(&table), 1);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[0], 28u);
  for (int i = 1; i <= 28; ++i) EXPECT_NE(table[i], 0u) << "entry " << i;
  EXPECT_EQ(table[1], table[2]) << "both text entries are one function";
  EXPECT_EQ(table[29], 28u);
  EXPECT_EQ(table[30], kTagAcquisition);
  EXPECT_EQ(HftKind(table), kKindAcquisition);
  EXPECT_EQ(HftVersion(table), kInterfaceVersion);
  AIHFT again = nullptr;
  EXPECT_EQ(info.exportHFTs(&again), 1);
  EXPECT_EQ(again, nullptr) << "the table is built once; the second call writes nothing";
  EXPECT_EQ(info.importReplaceAndRegister(), 1);
  int kind = 0;
  ASSERT_EQ(info.init(&kind), 1) << "the library finds its own folder";
  EXPECT_EQ(kind, kKindAcquisition);

  // Without a board file there are no boards: the host releases the table.
  EXPECT_EQ(HftProc<AcqIntFn>(table, kAcqInitManager)(), 0);
  EXPECT_EQ(HftProc<AcqIntFn>(table, kAcqGetDeviceTypeCount)(), 0);
  EXPECT_EQ(HftProc<AcqIntFn>(table, kAcqReleaseManager)(), 1);

  const int freedBefore = qcore::freedTables;
  EXPECT_EQ(info.term(), 1);
  EXPECT_EQ(qcore::freedTables, freedBefore + 1);
  ::dlclose(lib);
}

}  // namespace
}  // namespace quillon::test
