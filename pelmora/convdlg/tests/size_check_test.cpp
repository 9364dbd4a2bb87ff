// Output-size checks: estimates per type, sums per file, folder and volume with the margins,
// the free-space, file-system and AVI 1.0 checks and their messages, frames that fit.
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/convdlg/tests/TestKit.h"
#include "pelmora/conversion/ConversionTexts.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora::testing {
namespace {

class InfoDoc : public SizeCheckDocument {
 public:
  int GetDocType() const override { return 7; }
  int64_t GetFrameLength() override { return frameLength; }
  std::string GetDeviceTypeText() override { return deviceType; }
  bool GetHeadVariant() override { return headVariant; }
  std::string GetCameraInfoText() override { return info; }
  int64_t frameLength = 1000;
  std::string deviceType = " qv5 ";
  bool headVariant = true;
  std::string info;
};

FileSizeChkParam Param(int type, int64_t frames, const std::string& path, int w = 640, int h = 480) {
  FileSizeChkParam p;
  p.type = type;
  p.frames = frames;
  p.path = path;
  p.basePath = path;
  p.width = w;
  p.height = h;
  p.codec = "Motion JPEG";
  return p;
}

TEST(SizeCheck, FrameAndFileSizes) {
  struct Case {
    int type;
    const char* codec;
    int64_t frame;
  };
  const Case cases[] = {
      {1, "(uncompress)", 921600}, {1, "Motion JPEG", 92160}, {11, "Motion JPEG", 307200}, {4, "", 92160},
      {3, "", 921600},             {6, "", 307200},           {2, "", 921600},             {8, "", 614400},
      {10, "", 1843200},           {5, "", -1},               {99, "", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CFileSizeChk::GetFrameSize(10, c.type, 640, 480, c.codec), c.frame) << c.type;

  // A BMP sequence: every frame file has its header; the information text is counted with CR LF.
  InfoDoc doc;
  doc.info = "a\nb\r\nc";  // 1 + 2 + 1 + 2 + 1
  CConvFileSizeChk check(100, 100);
  FileSizeChkParam bmp = Param(3, 100, "/out/x/shot");
  bmp.document = &doc;
  EXPECT_EQ(check.GetFileSize(10, bmp), 100 * 921600 + 100 * 14 + 7);
  // An AVI counts its header once; a recorded file takes its sizes from the document.
  EXPECT_EQ(check.GetFileSize(10, Param(1, 10, "/out/a.avi")), 10 * 92160 + 1048576);
  FileSizeChkParam pkv = Param(5, 10, "/out/a.pkv");
  pkv.document = &doc;
  EXPECT_EQ(check.GetFileSize(10, pkv), 10 * 1000 + 4915200);
  // The download check adds the recording's overhead when recorded files are saved too.
  CDLFileSizeChk download(0, 0, true);
  EXPECT_EQ(download.GetFileSize(1, pkv), 10 * 1000 + 2 * 4915200);
}

TEST(SizeCheck, OverheadTable) {
  EXPECT_EQ(DownloadOverheadBytes(" qv8 ", false), 5300000);
  EXPECT_EQ(DownloadOverheadBytes("QV8", false), 0);
  EXPECT_EQ(DownloadOverheadBytes("qv5", true), 4915200);
  EXPECT_EQ(DownloadOverheadBytes("qv5", false), 1240000);
  EXPECT_EQ(DownloadOverheadBytes("jdt5", false), 21000000);
  EXPECT_EQ(DownloadOverheadBytes("voka", false), 114376);
}

TEST(SizeCheck, SumsWithMarginsAndDuplicatePaths) {
  FakeVolumes volumes;
  CConvFileSizeChk check(100, 10);
  SizeMap files, folders, drives, avi10;
  std::vector<FileSizeChkParam> params = {Param(1, 10, "/tmp/a.avi"), Param(1, 20, "/tmp/a.avi")};
  params[0].avi10 = true;
  check.SumSizes(10, params, files, folders, drives, avi10);
  const int64_t a = 10 * 92160 + 1048576, b = 20 * 92160 + 1048576;
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders["/tmp/"], a + b + 100 * 1048576);  // one folder margin
  EXPECT_EQ(drives.begin()->second, a + b + 100 * 1048576);
  EXPECT_EQ(files["/tmp/a.avi"], a + 10 * 1048576);  // the first estimate stays
  EXPECT_EQ(avi10["/tmp/a.avi"], a + 10 * 1048576);
}

TEST(SizeCheck, LimitsAndMessages) {
  FakeVolumes volumes;
  volumes.fileSystems = {{"/fat32/", "FAT32"}, {"/fat/", "FAT"}};
  std::string message;
  std::vector<std::string> failing;
  EXPECT_TRUE(CheckFileSystemLimit({{"/fat32/a", 4294967294LL}, {"/fat/a", 2147483646LL}, {"/ntfs/a", 1LL << 40}},
                                   message, failing));
  EXPECT_TRUE(message.empty());
  EXPECT_FALSE(CheckFileSystemLimit({{"/fat32/a", 4294967295LL}, {"/fat/b", 2147483647LL}}, message, failing));
  EXPECT_EQ(failing, (std::vector<std::string>{"/fat/b", "/fat32/a"}));
  EXPECT_EQ(message, ConvDlgText(713) + "\n" + ConvDlgText(714) + "\n\t/fat32/a\t4.295 GB\n" + "\n" + ConvDlgText(715) +
                         "\n\t/fat/b\t2.147 GB\n" + "\n" + ConvDlgText(716));
  volumes.fileSystems.clear();
  SizeCheckVolumes().fileSystemName = [](const std::string&) { return std::optional<std::string>(); };
  failing.clear();
  EXPECT_FALSE(CheckFileSystemLimit({{"/nowhere/x", 1}}, message, failing));
  EXPECT_NE(message.find(ConvDlgText(717)), std::string::npos);

  failing.clear();
  message.clear();
  EXPECT_FALSE(CheckAviSizeLimit({{"/a.avi", 2147483647LL}, {"/b.avi", 2147483646LL}}, message, failing));
  EXPECT_EQ(failing, std::vector<std::string>{"/a.avi"});

  volumes.free = {{"/full/", 1048576}, {"/half/", 1572864}};
  failing.clear();
  EXPECT_TRUE(CheckFreeSpace({{"/half/", 1572864}}, message, failing));  // equal passes
  EXPECT_FALSE(CheckFreeSpace({{"/full/", 2097152}, {"/half/", 2097152}}, message, failing));
  // Each number under its own label: "Space" the free space, "Download Size" the need.
  EXPECT_EQ(message, "Disk Full\nSpace : 1.0 MB. Download Size : 2.0 MB. Folder : /full/\n"
                     "Space : 1.5 MB. Download Size : 2.0 MB. Folder : /half/\n");
  volumes.defaultFree.reset();
  failing.clear();
  EXPECT_FALSE(CheckFreeSpace({{"/gone/", 1}, {"/half/", 1}}, message, failing));
  EXPECT_EQ(message, ConvDlgText(669) + "\n/gone/");
  EXPECT_EQ(failing, std::vector<std::string>{"/gone/"});  // the folders after it are not examined
  // A shortage found before the unreadable folder: the message is the "Disk Full" list.
  failing.clear();
  EXPECT_FALSE(CheckFreeSpace({{"/full/", 2097152}, {"/gone/", 1}, {"/half/", 2097152}}, message, failing));
  EXPECT_EQ(message, "Disk Full\nSpace : 1.0 MB. Download Size : 2.0 MB. Folder : /full/\n");
  EXPECT_EQ(failing, (std::vector<std::string>{"/full/", "/gone/"}));
  EXPECT_EQ(FormatMegabytes(1572864), "1.5 MB");
}

// The program's string table in both languages; the Japanese text names the size needed first.
TEST(SizeCheck, MessagesInBothLanguages) {
  FakeVolumes volumes;
  volumes.fileSystems = {{"/fat32/", "FAT32"}};
  volumes.free = {{"/full/", 1048576}};
  SetConversionTextSource([](int id) { return LoadString(id); });
  struct Case {
    LangId language;
    std::string space, limit, avi;
  };
  const Case cases[] = {
      {kLangEnglish, "Disk Full\nSpace : 1.0 MB. Download Size : 2.0 MB. Folder : /full/\n",
       "The file system limit was exceeded.\nThe largest possible file for a FAT32 volume is 4GB.\n"
       "\t/fat32/a\t4.295 GB\n\nSet up the save range small or save the file(s) to NTFS volume",
       "\nAVI file that exceeds 2GB cannot be preserved with AVI 1.0. \nAVI file that exceeds 2GB can be "
       "preserved by specifying AVI 2.0. \n\t/a.avi\t2.147 GB\n"},
      {kLangJapanese,
       "ディスクがいっぱいです\nダウンロードサイズ : 2.0 MB。空き容量 : 1.0 MB。フォルダ : /full/\n",
       "ファイルシステムの制限を超えました。\nFAT32ボリュームで作成できるファイルの最大サイズは4GBです。\n"
       "\t/fat32/a\t4.295 GB\n\n保存範囲を小さくするか、NTFSボリュームに保存してください。",
       "\n2GBを超えるAVIファイルはAVI 1.0では保存できません。\n2GBを超えるAVIファイルはAVI 2.0を指定すると保存できます。"
       "\n\t/a.avi\t2.147 GB\n"},
  };
  for (const Case& c : cases) {
    SetCurrentLanguage(c.language);
    std::string message;
    std::vector<std::string> failing;
    EXPECT_FALSE(CheckFreeSpace({{"/full/", 2097152}}, message, failing));
    EXPECT_EQ(message, c.space) << c.language;
    message.clear();
    EXPECT_FALSE(CheckFileSystemLimit({{"/fat32/a", 4294967295LL}}, message, failing));
    EXPECT_EQ(message, c.limit) << c.language;
    message.clear();
    EXPECT_FALSE(CheckAviSizeLimit({{"/a.avi", 2147483647LL}}, message, failing));
    EXPECT_EQ(message, c.avi) << c.language;
  }
  SetCurrentLanguage(kLangEnglish);
  SetConversionTextSource(nullptr);
}

TEST(SizeCheck, FlagsOfTheTwoForms) {
  FakeVolumes volumes;
  volumes.defaultFree = 10;  // nothing fits anywhere
  CConvFileSizeChk check(0, 0);
  const std::vector<FileSizeChkParam> plan = {Param(3, 5, "/tmp/seq/shot")};
  CFileSizeChk::Lists lists;
  EXPECT_EQ(check.Check(1, plan, lists), kSizeFolderSpace | kSizeDriveSpace);
  std::string message;
  EXPECT_EQ(check.CheckMsg(1, plan, message), kSizeDriveSpace);  // the folder check is skipped
  EXPECT_EQ(message.rfind("Disk Full", 0), 0u);
}

TEST(SizeCheck, ExtraPlannedSpaceCounts) {
  FakeVolumes volumes;
  volumes.defaultFree = 100 * 921600 + 100 * 14 + 1000;
  const std::vector<FileSizeChkParam> plan = {Param(3, 100, "/tmp/seq/shot")};
  std::string message;
  EXPECT_EQ(CConvFileSizeChk(0, 0).CheckMsg(1, plan, message), 0);
  // Space the downloads will take on the same folder makes it short.
  CConvFileSizeChk planned({{"/tmp/seq/", 5000}}, {}, 0, 0);
  EXPECT_EQ(planned.CheckMsg(1, plan, message), kSizeFolderSpace);
}

TEST(SizeCheck, FramesThatFit) {
  FakeVolumes volumes;
  volumes.defaultFree = 10000000;
  CConvFileSizeChk check(0, 0);
  EXPECT_EQ(check.GetFitFrames(1, Param(7, 0, "/tmp/x/shot", 1000, 1000)), 9u);  // 1 000 640 bytes a file
  EXPECT_EQ(check.GetFitFrames(1, Param(11, 0, "/tmp/a.avi", 1000, 1000)), (10000000u - 1048576u) / 1000000u);
  // A ratio of 0 (or below) counts as 1 instead of making every frame 0 bytes.
  for (int ratio : {0, -3}) {
    EXPECT_EQ(check.GetFrameSize(ratio, 1, 1000, 1000, "Motion JPEG"), check.GetFrameSize(1, 1, 1000, 1000, "Motion JPEG"))
        << ratio;
    EXPECT_EQ(check.GetFitFrames(ratio, Param(1, 0, "/tmp/a.avi", 1000, 1000)),
              check.GetFitFrames(1, Param(1, 0, "/tmp/a.avi", 1000, 1000)))
        << ratio;
  }
  // A frame of 0 bytes fits nowhere: 0, never a division by it.
  EXPECT_EQ(check.GetFitFrames(1, Param(7, 0, "/tmp/x/shot", 0, 0)), 0u);
  volumes.defaultFree = 5;
  EXPECT_EQ(check.GetFitFrames(1, Param(7, 0, "/tmp/x/shot", 1000, 1000)), 0u);
}

}  // namespace
}  // namespace pelmora::testing
