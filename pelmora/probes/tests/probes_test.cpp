#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pelmora/probes/GpuCheck.h"
#include "pelmora/probes/PcbIF.h"

namespace pelmora {
namespace {

TEST(PcbProbe, ResultsOfTheBoardLibrary) {
  ::unsetenv("TORMAVEX_KTRB_FAIL");
  const std::string board = std::string(PROBES_BOARD_DIR) + "/KTRB.so";
  EXPECT_EQ(CPcbIF::ProbeLibrary(board), CPcbIF::kBoardPresent);
  EXPECT_EQ(CPcbIF::ProbeLibrary(std::string(PROBES_STUB_DIR) + "/KTRB.so"), CPcbIF::kMissingExport);
  EXPECT_EQ(CPcbIF::ProbeLibrary(std::string(PROBES_STUB_DIR) + "/missing/KTRB.so"), CPcbIF::kNoLibrary);
  // A relative name is never loaded.
  EXPECT_EQ(CPcbIF::ProbeLibrary("KTRB.so"), CPcbIF::kNoLibrary);
  ::setenv("TORMAVEX_KTRB_FAIL", "ktrbOpen", 1);
  EXPECT_EQ(CPcbIF::ProbeLibrary(board), CPcbIF::kNoBoard);
  ::unsetenv("TORMAVEX_KTRB_FAIL");
}

TEST(PcbProbe, TheFirstResultIsKeptForTheProcess) {
  EXPECT_EQ(CPcbIF::Result(), CPcbIF::kNotProbed);
  CPcbIF probe;
  EXPECT_EQ(probe.Probe(PROBES_STUB_DIR), CPcbIF::kMissingExport);
  // A later probe, even of a library that would open a board, answers the first result.
  EXPECT_EQ(CPcbIF().Probe(PROBES_BOARD_DIR), CPcbIF::kMissingExport);
  EXPECT_EQ(CPcbIF::Result(), CPcbIF::kMissingExport);
}

TEST(GpuProbe, WithoutAUsableCardTheProbeReportsItsLastError) {
  {
    GpuCheck check(PROBES_GRAVIK_DIR);
    EXPECT_TRUE(GpuCheck::IsLoaded());
    EXPECT_TRUE(GpuCheck::HasCheckEnvironment());
    EXPECT_TRUE(GpuCheck::HasGetCudaError());
    // Only the emulated device exists on these machines.
    EXPECT_EQ(check.CheckEnvironment(), 0);
    int cuda = -1, system = -1;
    std::string cudaText = "x", systemText = "x";
    EXPECT_TRUE(check.GetCudaErrorText(cuda, system, cudaText, systemText));
    if (system == 0) {
      EXPECT_TRUE(systemText.empty());
    }
  }
  // The library goes with the check.
  EXPECT_FALSE(GpuCheck::IsLoaded());

  const GpuProbeResult result = GpuProbe(PROBES_GRAVIK_DIR).Check();
  EXPECT_FALSE(result.usable);
}

TEST(GpuProbe, AMissingLibraryAnswersNothingAndShowsNothing) {
  GpuCheck check(std::string(PROBES_STUB_DIR) + "/missing");
  EXPECT_FALSE(GpuCheck::IsLoaded());
  EXPECT_EQ(check.CheckEnvironment(), 0);
  int cuda = 0, system = 0;
  std::string a, b;
  EXPECT_FALSE(check.GetCudaErrorText(cuda, system, a, b));
  const GpuProbeResult result = GpuProbe(std::string(PROBES_STUB_DIR) + "/missing").Check();
  EXPECT_FALSE(result.usable);
  EXPECT_EQ(result.cudaError, 0);
  EXPECT_EQ(result.systemError, 0);
}

}  // namespace
}  // namespace pelmora
