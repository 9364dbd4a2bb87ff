// The size check of a download on a FAT32 volume: the file margin counts toward the largest
// file the volume holds.

#include <gtest/gtest.h>

#include "pelmora/convdlg/FileSizeChk.h"

namespace pelmora {
namespace {

class RecordingDoc : public SizeCheckDocument {
 public:
  int GetDocType() const override { return 5; }
  int64_t GetFrameLength() override { return 1; }
  std::string GetDeviceTypeText() override { return "qv8"; }
  bool GetHeadVariant() override { return false; }
  std::string GetCameraInfoText() override { return {}; }
};

// Every volume is FAT32 with a terabyte free.
class Fat32Volumes {
 public:
  Fat32Volumes() : saved_(SizeCheckVolumes()) {
    SizeCheckVolumes().freeSpace = [](const std::string&) { return std::optional<uint64_t>(uint64_t{1} << 40); };
    SizeCheckVolumes().fileSystemName = [](const std::string&) { return std::optional<std::string>("FAT32"); };
  }
  ~Fat32Volumes() { SizeCheckVolumes() = saved_; }

 private:
  VolumeQueries saved_;
};

TEST(DownloadSizeCheck, Fat32LimitCountsTheFileMargin) {
  Fat32Volumes volumes;
  RecordingDoc doc;
  CDLFileSizeChk check(0, 100, false);
  FileSizeChkParam param;
  param.type = 5;
  param.path = param.basePath = "/card/CamA.pkv";
  param.document = &doc;
  param.frames = 1;
  const int64_t fixed = check.GetFileSize(1, param) - 1;  // the recording's own overhead
  constexpr int64_t kMargin = 100 * 1048576;

  struct Case {
    int64_t estimate;
    bool passes;
  };
  // With the margin the file reaches 4294967294 (passes) or 4294967295 (fails).
  const Case cases[] = {{4190109694LL, true}, {4190109695LL, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.estimate);
    param.frames = c.estimate - fixed;
    ASSERT_EQ(check.GetFileSize(1, param), c.estimate);
    CFileSizeChk::Lists lists;
    const int flags = check.Check(1, {param}, lists);
    EXPECT_EQ((flags & kSizeFileSystemLimit) == 0, c.passes);
    EXPECT_EQ(lists.fileSystem.empty(), c.passes);
    std::string message;
    EXPECT_EQ(check.CheckMsg(1, {param}, message) & kSizeFileSystemLimit, c.passes ? 0 : kSizeFileSystemLimit);
    EXPECT_EQ(message.find("4.295 GB") != std::string::npos, !c.passes);
  }
  static_assert(4190109695LL + kMargin == 4294967295LL);
}

}  // namespace
}  // namespace pelmora
