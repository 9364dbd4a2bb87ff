#pragma once
// Output-size checks of downloads and conversions. Each planned output file is one
// FileSizeChkParam; a checker estimates its bytes, sums them per file, folder and volume (the
// mount point stands for a drive), and checks that every folder's volume has room, that no file
// passes its volume's file-size limit (FAT volumes) and that no AVI 1.0 file reaches 2 GB.
//
// CFileSizeChk is the base; CConvFileSizeChk checks conversions (and can count space already
// planned elsewhere); CDLFileSizeChk checks downloads from a camera. The checks show nothing:
// they answer flags, lists and message texts for the caller to show.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// DownloadOverheadBytes: the bytes a recording's header and correction data add to a download.
#include "pelmora/camparam/Conversions.h"

namespace pelmora {

// What the size estimate asks of the document that supplies camera-dependent sizes (a camera
// document, or for conversions the recorded-file document).
class SizeCheckDocument {
 public:
  virtual ~SizeCheckDocument() = default;
  // 7 for the recorded-file document.
  virtual int GetDocType() const = 0;
  // Bytes of one stored frame.
  virtual int64_t GetFrameLength() = 0;
  // The recording's device-type code text ("qv5", "jd3" ...).
  virtual std::string GetDeviceTypeText() = 0;
  // The head variant flag of the overhead table: for a recorded file its camera head type is
  // "B1S4"; for a camera document its camera-table head flag.
  virtual bool GetHeadVariant() = 0;
  // The camera information text written beside converted outputs.
  virtual std::string GetCameraInfoText() = 0;
};

// One planned output file.
struct FileSizeChkParam {
  std::string path;      // the file (types 1, 5, 11)
  std::string basePath;  // image sequences: a path in the output folder
  int64_t frames = 0;
  int type = 0;
  std::string codec;     // "(uncompress)" (string 30) means uncompressed
  bool avi10 = false;    // written in AVI 1.0 form
  int32_t width = 0;
  int32_t height = 0;
  SizeCheckDocument* document = nullptr;
};

using SizeMap = std::map<std::string, int64_t>;

// Check result flags.
enum SizeCheckFlags : int {
  kSizeFileSystemLimit = 1,
  kSizeFolderSpace = 2,
  kSizeDriveSpace = 4,
  kSizeAviLimit = 8,
};

// The platform queries of the checks; tests replace them.
struct VolumeQueries {
  // Free bytes available to the user on the volume of a folder; none when it cannot be had.
  std::function<std::optional<uint64_t>(const std::string& folder)> freeSpace;
  // The file-system name of the volume that holds a path ("FAT32", "FAT", "ext4" ...); none
  // when it cannot be had.
  std::function<std::optional<std::string>(const std::string& path)> fileSystemName;
};
VolumeQueries& SizeCheckVolumes();
// The defaults: statvfs, and "FAT32" for FAT volumes (statfs), the type's name otherwise.
VolumeQueries DefaultVolumeQueries();

// "%.1f MB" of bytes / 1048576.
std::string FormatMegabytes(uint64_t bytes);
// "\n", the title text, "\n", then "\t%s\t%.3lf GB\n" per path.
void AppendSizeList(int titleId, const SizeMap& paths, std::string& message);
// The three checks; true when passed. Failing paths are appended to `failing`; the message is
// written only on failure.
bool CheckFileSystemLimit(const SizeMap& files, std::string& message, std::vector<std::string>& failing);
bool CheckAviSizeLimit(const SizeMap& files, std::string& message, std::vector<std::string>& failing);
// The same under the download size check's name.
inline bool CheckAviLimit(const SizeMap& files, std::string& message, std::vector<std::string>& failing) {
  return CheckAviSizeLimit(files, message, failing);
}
bool CheckFreeSpace(const SizeMap& folders, std::string& message, std::vector<std::string>& failing);

// The folder key (with its final '/') and the volume key (the mount point) of a path.
void SplitSizeKeys(const std::string& path, std::string& folder, std::string& drive);

class CFileSizeChk {
 public:
  CFileSizeChk(int64_t folderMarginMb, int64_t fileMarginMb)
      : folderMargin_(folderMarginMb), fileMargin_(fileMarginMb) {}
  virtual ~CFileSizeChk() = default;

  // Result lists: files over the file-system limit, folders and drives short of space, AVI 1.0
  // files over 2 GB.
  struct Lists {
    std::vector<std::string> fileSystem, folders, drives, avi10;
  };
  virtual int CheckSizes(Lists& lists, SizeMap files, SizeMap folders, SizeMap drives, SizeMap avi10);
  virtual int CheckSizesMsg(std::string& message, SizeMap files, SizeMap folders, SizeMap drives, SizeMap avi10);
  virtual int32_t GetRecordingOverhead(SizeCheckDocument* document);
  virtual int64_t GetFrameLength(SizeCheckDocument* document);
  virtual int32_t GetInfoTextSize(SizeCheckDocument* document);
  virtual int32_t GetExtraSize(SizeCheckDocument* document) { return 0; }

  int64_t GetFileSize(int divisor, const FileSizeChkParam& param);
  static int64_t GetFrameSize(int divisor, int type, int32_t width, int32_t height, const std::string& codec);
  static int32_t GetHeaderSize(int type);
  void SumSizes(int divisor, const std::vector<FileSizeChkParam>& params, SizeMap& files, SizeMap& folders,
                SizeMap& drives, SizeMap& avi10);
  int Check(int divisor, const std::vector<FileSizeChkParam>& params, Lists& lists);
  int CheckMsg(int divisor, const std::vector<FileSizeChkParam>& params, std::string& message);
  uint64_t GetFitFrames(int divisor, const FileSizeChkParam& param);

  // The conversion and download dialogs' names for the same operations.
  int64_t EstimateSize(int divisor, const FileSizeChkParam& param) { return GetFileSize(divisor, param); }
  int64_t EstimateFileSize(int divisor, const FileSizeChkParam& param) { return GetFileSize(divisor, param); }
  int CheckJobs(int divisor, const std::vector<FileSizeChkParam>& params, std::string& message) {
    return CheckMsg(divisor, params, message);
  }
  int CheckOutputs(int divisor, const std::vector<FileSizeChkParam>& params, Lists& lists) {
    return Check(divisor, params, lists);
  }

 protected:
  int64_t folderMargin_;
  int64_t fileMargin_;
};

class CConvFileSizeChk : public CFileSizeChk {
 public:
  CConvFileSizeChk(int64_t folderMarginMb, int64_t fileMarginMb) : CFileSizeChk(folderMarginMb, fileMarginMb) {}
  CConvFileSizeChk(SizeMap extraFolders, SizeMap extraDrives, int64_t folderMarginMb, int64_t fileMarginMb)
      : CFileSizeChk(folderMarginMb, fileMarginMb), extraFolders_(std::move(extraFolders)),
        extraDrives_(std::move(extraDrives)) {}

  int CheckSizes(Lists& lists, SizeMap files, SizeMap folders, SizeMap drives, SizeMap avi10) override;
  int CheckSizesMsg(std::string& message, SizeMap files, SizeMap folders, SizeMap drives, SizeMap avi10) override;
  // Every extra entry whose key the map holds grows that entry.
  static void AddSizes(SizeMap& map, const SizeMap& extra);

 private:
  SizeMap extraFolders_;
  SizeMap extraDrives_;
};

class CDLFileSizeChk : public CFileSizeChk {
 public:
  CDLFileSizeChk(int64_t folderMarginMb, int64_t fileMarginMb, bool recordedFileSave)
      : CFileSizeChk(folderMarginMb, fileMarginMb), recordedFileSave_(recordedFileSave) {}
  int32_t GetExtraSize(SizeCheckDocument* document) override {
    return recordedFileSave_ ? GetRecordingOverhead(document) : 0;
  }
  // The check of the files a download makes, and of the files its conversion makes afterwards.
  int CheckDownload(int divisor, const std::vector<FileSizeChkParam>& params, Lists& lists) {
    return Check(divisor, params, lists);
  }
  int CheckConversion(int divisor, const std::vector<FileSizeChkParam>& params, Lists& lists) {
    return Check(divisor, params, lists);
  }
  // True when some of the files would pass their volume's file-size limit; `names` gets them.
  bool FindOversizedFiles(int divisor, const std::vector<FileSizeChkParam>& params, std::vector<std::string>& names) {
    Lists lists;
    const bool over = (Check(divisor, params, lists) & kSizeFileSystemLimit) != 0;
    names = std::move(lists.fileSystem);
    return over;
  }

 private:
  bool recordedFileSave_;
};

}  // namespace pelmora
