// The host's core operations on tables, and the typed wrappers over tables with empty entries.

#include <gtest/gtest.h>

#include "pelmora/wave/AddinWrappers.h"
#include "pelmora/wave/HostTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using namespace addin;

TEST(HostTable, OperationsKeepToTheTable) {
  AIHFT t = HostFunctionTable_Create(22);
  ASSERT_NE(t, nullptr);
  // 28 words: n, 22 empty entries, n, tag CORE, kind 1, version, 0.
  EXPECT_EQ(t[0], 22u);
  EXPECT_EQ(t[23], 22u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&t[24]), 4), "CORE");
  EXPECT_EQ(t[25], 1u);
  EXPECT_EQ(t[26], 0x10000u);
  EXPECT_EQ(t[27], 0u);
  EXPECT_EQ(HostFunctionTable_Validate(t), 0) << "empty entries";
  EXPECT_EQ(HostFunctionTable_SetEntry(t, 22, 0x1234), 0x1234u) << "i = n stores the last entry";
  EXPECT_EQ(HostFunctionTable_SetEntry(t, 23, 0x5678), 22u) << "i = n + 1 stores nothing and answers n";
  EXPECT_EQ(HostFunctionTable_SetEntry(t, 0, 0x5678), 22u);
  EXPECT_EQ(t[23], 22u);
  EXPECT_EQ(HostFunctionTable_GetEntry(t, 22), 0x1234u);
  EXPECT_EQ(HostFunctionTable_GetEntry(t, 23), 0u);
  for (int i = 1; i < 22; ++i) HostFunctionTable_SetEntry(t, i, static_cast<AIWord>(i));
  EXPECT_EQ(HostFunctionTable_Validate(t), 1);
  HostFunctionTable_SetTag(t, kTagWaveFile);
  HostFunctionTable_SetKind(t, kKindWaveFile);
  HostFunctionTable_SetInterfaceVersion(t, 0x10000);
  EXPECT_EQ(t[24], kTagWaveFile);
  EXPECT_EQ(t[25], 109u);
  AIFreeHFT(t);

  EXPECT_EQ(HostFunctionTable_Create(0), nullptr);
  EXPECT_EQ(HostFunctionTable_SetEntry(nullptr, 1, 5), 0u);
  EXPECT_EQ(HostFunctionTable_GetEntry(nullptr, 1), 0u);
  EXPECT_EQ(HostFunctionTable_Validate(nullptr), 0);
  HostFunctionTable_SetTag(nullptr, 1);
  AIFreeHFT(nullptr);

  AIHFT host = HostFunctionTable_Build();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host[0], 11u);
  EXPECT_EQ(HostFunctionTable_Validate(host), 1);
  EXPECT_EQ(host[13], kTagCore);
  auto* text = static_cast<char*>(HftProc<AIAllocMemFn>(host, kHostAllocMem)(8));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text[7], 0) << "zero-filled";
  HftProc<AIFreeMemFn>(host, kHostFreeMem)(text);
  platform::window::MessageBoxScript boxes;
  EXPECT_EQ(HftProc<AIShowMessageFn>(host, kHostShowMessage)("hello"), platform::window::IDOK);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "hello");
  EXPECT_EQ(boxes.calls()[0].style & platform::window::MB_TYPEMASK, platform::window::MB_OK);
  AIFreeHFT(host);
}

int terms = 0;
int starts = 0;
int CountStart() { return ++starts; }
int CountTerm() { return ++terms; }
// Entries are called through their own type: a device entry takes the device.
int CountStartOnClose(AcqDevice) { return CountStart(); }

TEST(AddinWrappers, EmptyEntriesAnswerTheNeutralValue) {
  AIHFT wio = HostFunctionTable_Create(22);
  AIWio file(wio);
  EXPECT_TRUE(file.AIWBase::IsValid());
  EXPECT_FALSE(file.IsValid()) << "no extension and filter texts";
  EXPECT_EQ(file.GetExtension(), nullptr);
  EXPECT_EQ(file.Open("x.vwf"), nullptr);
  EXPECT_EQ(file.GetItemSize(nullptr, 0), -1);
  EXPECT_EQ(file.GetBlockCount(nullptr), 0);
  EXPECT_EQ(file.Close(nullptr), 0);
  EXPECT_EQ(file.Write("x.vwf", nullptr), 0);
  EXPECT_EQ(file.GetStringProperty(nullptr, "A", "B"), nullptr);
  AIWio none;
  EXPECT_FALSE(none.IsValid());

  AIHFT acq = HostFunctionTable_Create(28);
  {
    AIWAcq a(acq);
    EXPECT_TRUE(a.IsValid());
    EXPECT_EQ(a.Configure(0, nullptr), -1);
    EXPECT_EQ(a.CloseDevice(nullptr), 0);
    EXPECT_EQ(a.InitManager(), 0);
    EXPECT_FALSE(a.ManagerStarted()) << "an empty entry 3 leaves the flag";
  }
  HostFunctionTable_SetEntry(acq, kAcqInitManager, ProcWord(&CountStart));
  HostFunctionTable_SetEntry(acq, kAcqReleaseManager, ProcWord(&CountTerm));
  HostFunctionTable_SetEntry(acq, kAcqCloseDevice, ProcWord(&CountStartOnClose));
  {
    AIWAcq a(acq);
    EXPECT_EQ(a.InitManager(), 1);
    EXPECT_TRUE(a.ManagerStarted());
    EXPECT_EQ(a.CloseDevice(nullptr), 0) << "always 0";
  }
  EXPECT_EQ(terms, 1) << "deleting a started wrapper ends the manager once";
  {
    AIWAcq a(acq);
    EXPECT_EQ(a.InitManager(), 3);
    EXPECT_EQ(a.TermManager(), 2);
  }
  EXPECT_EQ(terms, 2) << "a manager ended by hand is not ended again";
  AIWAcq wrongSize(wio);
  EXPECT_FALSE(wrongSize.IsValid());
  AIFreeHFT(wio);
  AIFreeHFT(acq);
}

}  // namespace
}  // namespace pelmora
