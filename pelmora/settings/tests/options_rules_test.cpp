// Reading rules of single keys: corrections, derived values, counts from the file, registry
// fallbacks and the hooks the shell supplies.

#include <gtest/gtest.h>

#include <functional>

#include "pelmora/settings/AppOptions.h"
#include "platform/registry/registry.h"
#include "settings_test_util.h"

namespace {

using pelmora::AppOptions;
using pelmora::OptionsReadHooks;
namespace reg = platform::registry;

class OptionsRules : public settings_test::TempDirTest {
 protected:
  AppOptions Read(const std::string& ini, OptionsReadHooks hooks = {}) {
    WriteFile(Path("Pelmora.ini"), ini);
    if (hooks.programFolder.empty()) hooks.programFolder = ProgramFolder();
    AppOptions o;
    o.ReadOptions(Path("Pelmora.ini"), hooks);
    return o;
  }
  static void SetDword(const char* subKey, const char* name, uint32_t v) {
    reg::Key k;
    ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, subKey, k), reg::kSuccess);
    ASSERT_EQ(k.setDword(name, v), reg::kSuccess);
  }
};

TEST_F(OptionsRules, CorrectedValues) {
  struct Case {
    const char* ini;
    std::function<int(const AppOptions&)> get;
    long long expected;
  };
  const auto convertType = [](const AppOptions& o) { return o.option.convertType; };
  const auto multiDl = [](const AppOptions& o) { return o.option.multiDlCnt; };
  const auto compRatio = [](const AppOptions& o) { return int{o.conversion.compRatio}; };
  const auto warnCount = [](const AppOptions& o) { return o.option.warningDispCount; };
  const auto commentPos = [](const AppOptions& o) { return o.conversion.spiCommentPosition; };
  const auto sWidth = [](const AppOptions& o) { return o.conversion.spiImgSWidth; };
  const auto composite = [](const AppOptions& o) { return o.option.compositeFileType; };
  const auto dragSize = [](const AppOptions& o) { return o.option.customAeAreaDragSize; };
  const auto coeff = [](const AppOptions& o) { return o.program.autoLivePrateCoeff; };
  const auto timer = [](const AppOptions& o) { return o.program.appLivePolingTimer; };
  const auto waitTime = [](const AppOptions& o) { return o.zelo.cmodeImageWaitTime; };
  const auto opWarn = [](const AppOptions& o) { return o.zelo.operationMenuNotWarn; };
  const Case cases[] = {
      {"[OPTION]\nCONVERT_TYPE=-1\n", convertType, 2},
      {"[OPTION]\nCONVERT_TYPE=8\n", convertType, 8},
      {"[OPTION]\nMULTI_DL_CNT=0\n", multiDl, 1},
      {"[OPTION]\nMULTI_DL_CNT=500\n", multiDl, 128},
      {"[OPTION]\nMULTI_DL_CNT=128\n", multiDl, 128},
      {"[OPTION]\nWARNING_DISP_COUNT=0\n", warnCount, 100},
      {"[OPTION]\nWARNING_DISP_COUNT=7\n", warnCount, 7},
      {"[OPTION]\nCOMPOSITE_FILE_TYPE=6\n", composite, 3},
      {"[OPTION]\nCOMPOSITE_FILE_TYPE=0\n", composite, 0},
      {"[OPTION]\nCUSTOM_AEAREA_DRAG_SIZE=0\n", dragSize, 4},
      {"[CONVERSION]\nCOMP_RATIO=0\n", compRatio, 1},
      {"[CONVERSION]\nCOMP_RATIO=55\n", compRatio, 55},
      {"[CONVERSION]\nSPI_COMMENT_POSITION=0\n", commentPos, 4},
      {"[CONVERSION]\nSPI_COMMENT_POSITION=1\n", commentPos, 1},
      {"[CONVERSION]\nSPI_IMG_S_WIDTH=1\n", sWidth, 78},
      {"[PROGRAM]\nAUTO_LIVE_PRATE_COEFF=0\n", coeff, 100},
      {"[PROGRAM]\nAPP_LIVE_POLINGTIMER=-2\n", timer, 100},
      {"[ZELO]\nCMODE_IMAGE_WAIT_TIME=-1\n", waitTime, 15000},
      {"[ZELO]\nOPERATION_MENU_NOT_WARN=2\n", opWarn, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.get(Read(c.ini)), c.expected) << c.ini;
}

TEST_F(OptionsRules, AutoSequenceCountAndFile) {
  const struct {
    const char* text;
    long long expected;
  } counts[] = {{"0", 1},          {"-5", 1}, {"", 1}, {"abc", 1}, {"4294967295", 4294967295LL},
                {"4294967296", 4294967295LL}, {"99999999999999999999", 4294967295LL}, {"12", 12}};
  for (const auto& c : counts) {
    EXPECT_EQ(Read(std::string("[ZELO]\nAUTOSEQCOUNT=") + c.text + "\n").zelo.autoSeqCount,
              c.expected)
        << c.text;
  }
  EXPECT_EQ(Read("").autoSeqFile, dir_ + "/AutoSeq.ini");
  EXPECT_EQ(Read("[ZELO]\nAUTOSEQFNAME=/x/seq.ini\n").autoSeqFile, "/x/seq.ini");
}

TEST_F(OptionsRules, TextSwitches) {
  EXPECT_TRUE(Read("[ZELO]\nMIX_PRIORITY=xyz\n").zelo.mixPriority);
  EXPECT_FALSE(Read("[ZELO]\nMIX_PRIORITY=P1V1\n").zelo.mixPriority);
  EXPECT_EQ(Read("[ZELO]\nLOWLIGHT_JD=250\n").zelo.lowLightJd, "100pps");
  EXPECT_EQ(Read("[ZELO]\nLOWLIGHT_JD=\n").zelo.lowLightJd, "100pps");
  EXPECT_EQ(Read("[ZELO]\nLOWLIGHT_JD=250pps\n").zelo.lowLightJd, "250pps");
  EXPECT_EQ(Read("[OPTION]\nFRAME_TIME=1\n").option.camFrameTime, 1);
  EXPECT_EQ(Read("[OPTION]\nFRAME_TIME=1\nCAM_FRAME_TIME=0\n").option.camFrameTime, 0);
  EXPECT_EQ(Read("[ZELO]\nPKVD_CORRESPOND_VER=\n").zelo.pkvdCorrespondVer, "3.2.0.2");
  EXPECT_EQ(Read("[ZELO]\nR_CAMSEL_ENB=5\n").zelo.rCamSelDisabled, false);
  EXPECT_EQ(Read("[ZELO]\nLENSCTL_CMDLINE=\"/opt/lens ctl/run\" -p 2\n").zelo.lensCtlCmdLine, "\"/opt/lens ctl/run\" -p 2");
}

TEST_F(OptionsRules, JdCompatibilityFollowsTheRegistryOnlyWithoutTheKey) {
  EXPECT_FALSE(Read("").jdGuiCompat);
  SetDword("SOFTWARE\\vey\\Pelmora", "jdGUICompati", 1);
  AppOptions fromRegistry = Read("[ZELO]\nIRIG_LOCK_EVENT2=1\n");
  EXPECT_TRUE(fromRegistry.jdGuiCompat);
  EXPECT_TRUE(fromRegistry.jdGuiCompatSaved);
  EXPECT_EQ(fromRegistry.zelo.irigLockEvent2, 0);
  AppOptions fromFile = Read("[PROGRAM]\nJD_GUI_COMPATI=0\n[ZELO]\nIRIG_LOCK_EVENT2=1\n");
  EXPECT_FALSE(fromFile.jdGuiCompat);
  EXPECT_EQ(fromFile.zelo.irigLockEvent2, 1);
}

TEST_F(OptionsRules, RegistryValuesAndHooks) {
  SetDword("SOFTWARE\\vey\\JD_PKVD_FC", "MaxOpenCount", 5);
  SetDword("SOFTWARE\\vey\\AVI_DOWNLOAD", "PkvSaveMode", 1);
  OptionsReadHooks hooks;
  hooks.probeBoard = [] { return true; };
  AppOptions o = Read("", hooks);
  EXPECT_EQ(o.maxOpenCount, 5);
  EXPECT_TRUE(o.pkvSaveMode);
  EXPECT_TRUE(o.boardAvailable);
  SetDword("SOFTWARE\\vey\\JD_PKVD_FC", "MaxOpenCount", 0);
  EXPECT_EQ(Read("").maxOpenCount, 16);
}

TEST_F(OptionsRules, AutomaticConversionFileIsLoadedOnlyWhenOnAndPresent) {
  WriteFile(Path("auto.fcv"), "[CONV_PARAM]\n");
  int calls = 0;
  OptionsReadHooks hooks;
  hooks.loadAutoConvParam = [&](AppOptions& o) {
    ++calls;
    EXPECT_EQ(o.option.convertType, 4);
    o.conversion.siType = 2;
    return true;
  };
  const std::string file = "DEF_AUTO_CONV_FILE=" + Path("auto.fcv") + "\n";
  AppOptions on = Read("[OPTION]\nCONVERT_TYPE=4\nAUTO_CONV=1\n" + file, hooks);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(on.option.autoConv, 1);
  EXPECT_EQ(on.conversion.siType, 2);  // no SI_TYPE key in the file keeps what the load set
  AppOptions off = Read("[OPTION]\nCONVERT_TYPE=4\nAUTO_CONV=0\n" + file, hooks);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(off.option.defAutoConvFile, Path("auto.fcv"));
  AppOptions gone = Read("[OPTION]\nAUTO_CONV=1\nDEF_AUTO_CONV_FILE=" + Path("x.fcv") + "\n", hooks);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(gone.option.autoConv, 0);
  EXPECT_EQ(gone.option.defAutoConvFile, "");
}

TEST_F(OptionsRules, CountsFromTheFileAreBounded) {
  AppOptions o = Read(
      "[COLOR]\nREGCOUNT=2147483647\nMODE0=ARM\nMODE5=ARM\nBKCOLOR5=0x10\n"
      "[CLIENT_DLL]\nERR_CHECK_CNT=2147483647\nERR_CODE0=7\nERR_CODE3=-2\n"
      "[CH_LINE_COLORS]\nItems=2147483647\nColor1=5\n");
  ASSERT_EQ(o.modeColors.size(), 1u);
  EXPECT_EQ(o.modeColors.at("ARM").background, 0x10u);  // a later entry replaces an earlier one
  EXPECT_EQ(o.clientErrorCodes, std::vector<std::int32_t>{7});
  EXPECT_EQ(o.channelLineColors, std::vector<pelmora::ColorRef>{5});
  EXPECT_TRUE(Read("[COLOR]\nREGCOUNT=-1\nMODE0=VIEW\n").modeColors.empty());
}

TEST_F(OptionsRules, ClientLibraryRetryPolicy) {
  EXPECT_EQ(Read("[CLIENT_DLL]\nERR_CHECK_CNT=0\nERR_CODE0=5\n").clientErrorCodes,
            std::vector<std::int32_t>{99});
  AppOptions o = Read(
      "[CLIENT_DLL]\nERR_CHECK_CNT=2\nERR_CODE0=5\nERR_CODE1=0\nERR_WAIT=3\n"
      "NETWORK_ERR_WAIT=3000000\n");
  EXPECT_EQ(o.clientErrorCodes, std::vector<std::int32_t>{5});
  EXPECT_EQ(o.clientDll.errWaitMs, 3000);
  EXPECT_EQ(o.clientDll.saveEndWaitMs, 1000);
  EXPECT_EQ(o.clientDll.networkErrWaitMs, 2147483647);  // limited, not wrapped
}

TEST_F(OptionsRules, LineColoursSkipMissingKeys) {
  EXPECT_EQ(Read("[CH_LINE_COLORS]\nItems=3\nColor0=255\nColor2=65280\n").channelLineColors,
            (std::vector<pelmora::ColorRef>{255, 65280}));
  EXPECT_EQ(Read("[CH_LINE_COLORS]\nItems=1\nColor0=-1\n").channelLineColors.front(), 0x0000FFFFu);
}

TEST_F(OptionsRules, RegistrationPasswordIsTakenOnlyWhenNeeded) {
  WriteFile(ProgramFolder() + "QVUtility.ini", "[Password]\nCode=x#7Qz\nNeed=1\n");
  EXPECT_EQ(Read("").userSettingPassword, "x#7Qz");
  WriteFile(ProgramFolder() + "QVUtility.ini", "[Password]\nCode=x#7Qz\nNeed=0\n");
  EXPECT_EQ(Read("").userSettingPassword, "");
}

TEST_F(OptionsRules, DownloadConversionDefaultsAreFixed) {
  WriteFile(Path("Pelmora.ini"), "[CONVERSION]\nFCSAVE_QUALITY=10\n");
  AppOptions o;
  o.conversion.fcSave.aviRate = 99;
  OptionsReadHooks hooks;
  hooks.programFolder = ProgramFolder();
  hooks.uncompressedCodecName = "全フレーム(未圧縮)";
  o.ReadOptions(Path("Pelmora.ini"), hooks);
  EXPECT_EQ(o.conversion.fcSave.quality, 10);
  EXPECT_EQ(o.conversion.fcSave.aviRate, 30);
  EXPECT_EQ(o.conversion.fcSave.type, 5);
  EXPECT_EQ(o.conversion.fcSave.codecName, "全フレーム(未圧縮)");
  EXPECT_EQ(o.conversion.fcSave.codecCode, 541215044u);
}

TEST_F(OptionsRules, SynchronisationTexts) {
  AppOptions o = Read(
      "[ZELO]\nQV_SYNC_TIME=3\nQV_SYNC_SIGNAL=2\nQV_SYNC_TIME_EST_VIEW=4\nJD_SYNC_SIGNAL=4\n"
      "[OPTION]\nIN_SIGNAL_TRIG_SEL=3\nIN_SIGNAL_EPO=2\nIN_SIGNAL_TRIG_J1=2\n"
      "IN_SIGNAL_EST_SEL=3\nIN_SIGNAL_EST_J1=2\nIN_SIGNAL_EST_J3=1\n"
      "IN_SIGNAL_ARM_COMMAND=2\nIN_SIGNAL_ARM_STATUS=1\nIN_SIGNAL_FAULT_STATUS=2\n");
  EXPECT_EQ(o.GetQvSyncTimeOnText(), "ON");
  EXPECT_EQ(o.GetQvSyncTimeText(), "EXT");
  EXPECT_EQ(o.GetQvSyncSignalText(), "EST2 POSI NEGA");
  EXPECT_EQ(o.GetQvSyncTimeEstViewText(), "EST");
  EXPECT_EQ(o.GetJdSyncSignalText(), "ON");
  EXPECT_EQ(o.GetInputSignalText1(), "ANY POSI POSI");
  EXPECT_EQ(o.GetInputSignalText2(), "NEGA POSI POSI");
  AppOptions d = Read("");
  EXPECT_EQ(d.GetQvSyncTimeOnText(), "OFF");
  EXPECT_EQ(d.GetQvSyncTimeText(), "INT");
  EXPECT_EQ(d.GetQvSyncSignalText(), "OFF");
  EXPECT_EQ(d.GetQvSyncTimeEstViewText(), "INT");
  EXPECT_EQ(d.GetJdSyncSignalText(), "OFF");
}

}  // namespace
