// Camera-type lists from a small options file, default nicknames from a camera table, and
// download file names in a temporary folder (busy temporary files, numbered names, prefixes
// that cannot be file names).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pelmora/devdoc/DefTypeList.h"
#include "pelmora/devdoc/DownloadNames.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using testing::RecordingHosts;
using testing::TempFolder;

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TypedDoc : public testing::FakeCamDoc {
 public:
  std::string model = "DA-8";
  std::string rate = "1000";
  std::string GetModelCodeText() override { return model; }
  std::string GetDeviceTypeText() override { return model; }
  std::string GetRecRateText() override { return rate; }
};

TEST(DevCtlDocTypeLists, TablesOfTheOptionsFile) {
  TempFolder dir;
  RecordingHosts hosts;
  hosts.optionsPath = dir.path() + "Pelmora.ini";
  WriteFile(hosts.optionsPath,
            "[DEFINE_DEFTYPE]\nCOUNT=2\nTBL0=QV-2, DA-8 ,DE-5\nTBL1=DA-8\n"
            "[TBL0]\nFRAME_RATE=a,,b,\nFRAME_RATE_SHUTTER1000=1/1000,1/2000\n"
            "FRAME_RATE_SIZE1000=\n[TBL1]\nFRAME_RATE=from second table\n");
  TypedDoc doc;
  std::vector<std::string> list;
  ASSERT_TRUE(doc.LoadFrameRateList(list));  // the first table that lists the type wins
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(doc.LoadShutterList(list));
  EXPECT_EQ(list, (std::vector<std::string>{"1/1000", "1/2000"}));
  EXPECT_FALSE(doc.LoadFrameSizeList(list));  // empty value
  doc.model = "QV-9";
  EXPECT_FALSE(doc.LoadFrameRateList(list));
  EXPECT_EQ(SplitCommaList(",x , y,,"), (std::vector<std::string>{"x ", " y"}));
}

TEST(DevCtlDocTypeLists, DefaultNicknameFromTheCameraTable) {
  TempFolder dir;
  RecordingHosts hosts;
  hosts.cameraTablePath = dir.path() + "TORMAVEX.tbl";
  TypedDoc doc;
  doc.m_tableEntry.cid = "7";
  EXPECT_EQ(doc.GetDefaultNickname(), "DA-80007");  // no table file
  doc.m_tableEntry.cid = " 7 ";  // the CID counts without its blanks
  EXPECT_EQ(doc.GetDefaultNickname(), "DA-80007");
  doc.m_tableEntry.cid = "7";
  WriteFile(hosts.cameraTablePath, "FIRST,10.0.0.1,QV-8,7\nSECOND,10.0.0.2,QV-8,7\n");
  EXPECT_EQ(doc.GetDefaultNickname(), "DA-80007");
  doc.model = " QV-8";
  EXPECT_EQ(doc.GetDefaultNickname(), "FIRST");  // the first entry of the type and CID
}

class NamingDoc : public testing::FakeCamDoc {
 public:
  int saves = 0;
  std::string savedPath;
  int SaveAndWait(const std::string& path, int) override {
    ++saves;
    savedPath = path;
    return 1;
  }
};

TEST(DevCtlDocDownloadNames, TemporaryFileSkipsAHeldFileAndEmptiesOnlyTheChosenOne) {
  TempFolder dir;
  NamingDoc doc;
  doc.m_nNode = 3;
  EXPECT_EQ(doc.GetTempDownloadPath(dir.path()), dir.path() + "TMP_00000003.pkv");

  // TMP_00000003 is held by another holder; TMP_00000001 exists unheld with data.
  const std::string held = dir.path() + "TMP_00000003.pkv";
  const std::string spare = dir.path() + "TMP_00000001.pkv";
  WriteFile(held, "held data");
  WriteFile(spare, "old data");
  const int fd = ::open(held.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_TRUE(IsFileBusy(held));
  EXPECT_FALSE(IsFileBusy(spare));
  EXPECT_EQ(ReadFile(spare), "old data");  // the busy test leaves the file as it was
  EXPECT_EQ(doc.GetTempDownloadPath(dir.path()), spare);
  EXPECT_EQ(ReadFile(spare), "");  // chosen: emptied
  EXPECT_EQ(ReadFile(held), "held data");

  // Every candidate held: no name, and the save refuses with a message.
  const int fd2 = ::open(spare.c_str(), O_RDWR);
  ASSERT_EQ(::flock(fd2, LOCK_EX), 0);
  WriteFile(dir.path() + "TMP_00000002.pkv", "x");
  const int fd3 = ::open((dir.path() + "TMP_00000002.pkv").c_str(), O_RDWR);
  ASSERT_EQ(::flock(fd3, LOCK_EX), 0);
  EXPECT_EQ(doc.GetTempDownloadPath(dir.path()), "");
  platform::window::MessageBoxScript boxes;
  doc.SetSaveFolder(doc.GetTempDownloadPath(dir.path()));
  EXPECT_EQ(doc.SaveStart(), 0);
  EXPECT_EQ(doc.saves, 0);
  EXPECT_EQ(boxes.calls().size(), 1u);
  for (int f : {fd, fd2, fd3}) ::close(f);
}

TEST(DevCtlDocDownloadNames, NumberedNamesAndPrefixes) {
  TempFolder dir;
  NamingDoc doc;
  doc.m_tableEntry.name = "NICK";
  EXPECT_EQ(doc.GetNextDownloadPath(dir.path(), ".bmp"), dir.path() + "NICK_00000000.bmp");
  WriteFile(dir.path() + "NICK_00000000.bmp", "");
  WriteFile(dir.path() + "NICK_00000007.bmp", "");
  WriteFile(dir.path() + "NICK_00000009.tif", "");
  WriteFile(dir.path() + "NICKX_00000020.bmp", "");
  EXPECT_EQ(doc.GetNextDownloadPath(dir.path(), ".bmp"), dir.path() + "NICK_00000008.bmp");

  doc.m_tableEntry.camNoText = "2";
  EXPECT_EQ(doc.GetNamePrefix(), "NICK-2");

  platform::window::MessageBoxScript boxes;
  for (const char* bad : {"../x", "a/b", "con", "a\\b", "tab\there"}) {
    doc.m_tableEntry.name = bad;
    doc.m_tableEntry.camNoText.clear();
    EXPECT_EQ(doc.GetNamePrefix(), "") << bad;
    EXPECT_EQ(doc.GetNextDownloadPath(dir.path(), ".bmp"), "") << bad;
  }
  EXPECT_FALSE(boxes.calls().empty());
}

TEST(DevCtlDocDownloadNames, KindsAndCodes) {
  const struct {
    int kind;
    const char* extension;
    int imageType, fileType;
  } kinds[] = {{0, ".bmp", 0, 3}, {1, ".bmp", 1, 6}, {2, ".tif", 2, 2}, {3, ".tif", 3, 7},
               {4, ".jpg", 4, 4}, {9, "", -1, 5}};
  for (const auto& k : kinds) {
    const LoopImageKind m = MapImageKind(k.kind);
    EXPECT_EQ(m.extension, k.extension) << k.kind;
    EXPECT_EQ(m.imageType, k.imageType) << k.kind;
    EXPECT_EQ(m.fileType, k.fileType) << k.kind;
  }
  EXPECT_EQ(FileTypeCodeOfKind(3), 4);
  EXPECT_EQ(FileTypeCodeOfKind(11), 10);
  EXPECT_EQ(FileTypeCodeOfKind(5), 0);

  NamingDoc doc;
  std::string name, path;
  doc.BuildDownloadNames("NICK", "/rec", "001", name, path);
  EXPECT_EQ(name, "NICK_001.pkv");
  EXPECT_EQ(path, "/rec/NICK_001.pkv");
  doc.BuildDownloadPathForKind(3, "NICK", "/rec/", "001.pkv", name, path);
  EXPECT_EQ(path, "/rec/NICK_001/NICK_001");
  doc.BuildDownloadPathForKind(1, "NICK", "/rec/", "001.pkv", name, path);
  EXPECT_EQ(path, "/rec/NICK_001.avi");
  for (int kind : {5, 1, 3}) {
    doc.BuildDownloadPathForKind(kind, "../up", "/rec/", "001.pkv", name, path);
    EXPECT_EQ(name + path, "") << kind;
  }
}

TEST(DevCtlDocDownloadNames, SaveStartSavesTheRecordedFileOrConverts) {
  RecordingHosts hosts;
  hosts.hasPlan = true;
  hosts.planFolder = "/rec";
  NamingDoc doc;
  doc.SetSaveFolder("/rec/NICK_1.pkv");
  EXPECT_EQ(doc.SaveStart(), 1);
  EXPECT_EQ(doc.savedPath, "/rec/NICK_1.pkv");
  EXPECT_EQ(hosts.events, std::vector<std::string>{"watch:/rec/"});

  hosts.planKind = 9;
  doc.Answer("GetPlayFrameSizeText", std::string("640x480"));
  doc.SaveStart();  // FCSaveStart answers 0 in the base
  EXPECT_EQ(doc.m_nConvFrameBytes, 640 * 480 * 3);
  EXPECT_EQ(doc.m_fcParams.fileType, 7);
  EXPECT_EQ(doc.saves, 1);
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

TEST(DevCtlDocDownloadNames, LoopDownloadRecord) {
  TempFolder dir;
  testing::FakeCamDoc doc;
  doc.m_nNode = 2;
  doc.m_tableEntry.name = "NICK";
  WriteFile(dir.path() + "NICK_00000004.jpg", "");
  ASSERT_TRUE(doc.PrepareLoopDownload(dir.path(), 4, 80));
  EXPECT_EQ(doc.m_tumbleVox.kind, 4);
  EXPECT_EQ(doc.m_tumbleVox.quality, 80);
  EXPECT_EQ(doc.m_tumbleVox.tempFile, dir.path() + "NICK");  // image kinds name by the prefix
  EXPECT_EQ(doc.m_tumbleVox.text6, dir.path() + "NICK_00000005.jpg");
  ASSERT_TRUE(doc.PrepareLoopDownload(dir.path(), 9, 80));  // recorded file: a temporary file
  EXPECT_EQ(doc.m_tumbleVox.tempFile, dir.path() + "TMP_00000002.pkv");
}

// A connected camera with distinct recording texts.
class LoopRecordDoc : public testing::FakeCamDoc {
 public:
  LoopRecordDoc() { SetConnected(true); }
  std::string GetAutoViewText() override { return "LOOP"; }
  std::string GetRecMethodText() override { return "BURST"; }
  std::string GetMultiBlockCountText() override { return "4"; }
  std::string GetRecTriggerSelectText() override { return "END"; }
  int32_t GetTriggerValue() override { return 40; }
};

TEST(DevCtlDocDownloadNames, LoopRecordTakesTheCamerasTextsInItsFieldOrder) {
  LoopRecordDoc doc;
  doc.m_tableEntry.name = "NICK";
  EXPECT_EQ(doc.FillTumbleVoxParam(), 40);
  const CTumbleVoxParam& r = doc.m_tumbleVox;
  EXPECT_EQ(r.displayName, "NICK");
  EXPECT_EQ(r.text2, "END");   // trigger selection
  EXPECT_EQ(r.value1, 40);     // trigger value
  EXPECT_EQ(r.text3, "LOOP");  // auto view
  EXPECT_EQ(r.text4, "BURST");
  EXPECT_EQ(r.text5, "4");
  doc.SetConnected(false);
  EXPECT_EQ(doc.FillTumbleVoxParam(), 0);
}

TEST(DevCtlDocDownloadNames, ConversionSetDefaultsAndOptions) {
  const CFcParams defaults;
  EXPECT_EQ(defaults.outputPath, "nopath");
  EXPECT_EQ(defaults.convType, 4);
  EXPECT_EQ(defaults.aviFourcc, 0x20424944u);  // "DIB "
  EXPECT_EQ(defaults.aviQuality, 7500);
  EXPECT_EQ(defaults.cutWidth, 640);
  EXPECT_EQ(defaults.siItems[10], 1);
  EXPECT_EQ(defaults.siItems[12], 0);
  EXPECT_EQ(defaults.textOutput, 1);

  CFcParams set;
  FcOptionSource options;
  options.outputKind = 9;
  options.typeRecord.softwareMjpeg = 1;
  options.typeRecord.convFrameRate = 25;
  options.siItems[0] = 1;
  set.SetTextOutput(0);
  set.LoadFromOptions(options, 2);
  EXPECT_EQ(set.fileType, 7);
  EXPECT_EQ(set.aviFourcc, 0x47504A4Du);  // "MJPG"
  EXPECT_EQ(set.convPps, 25);
  EXPECT_EQ(set.siFontSize, 2);
  EXPECT_EQ(set.siItems[0], 1);
  EXPECT_EQ(set.textOutput, 1);
}

}  // namespace
}  // namespace pelmora
