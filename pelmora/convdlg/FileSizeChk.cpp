#include "pelmora/convdlg/FileSizeChk.h"

#include <sys/statfs.h>

#include <cstdio>

#include "pelmora/convdlg/ConvDlgTexts.h"
#include "pelmora/shell/DiskCheck.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

constexpr int64_t kMb = 1048576;
constexpr int64_t kFat32Limit = 4294967295LL;
constexpr int64_t kFatLimit = 2147483647LL;
constexpr int64_t kAvi10Limit = 2147483647LL;
constexpr long kMsdosMagic = 0x4d44;

struct TypeRow {
  int type;
  int32_t header;
  int32_t divisor;  // -1: the caller's ratio
  int32_t bytesPerPixel;
};
constexpr TypeRow kTypeRows[] = {
    {1, 1048576, -1, 3}, {11, 1048576, 1, 1}, {4, 768, -1, 3}, {3, 14, 1, 3}, {6, 18, 1, 1},
    {2, 640, 1, 3},      {8, 640, 1, 2},      {7, 640, 1, 1},  {9, 640, 1, 2}, {10, 640, 1, 6},
};

bool GetTypeInfo(int type, TypeRow& row) {
  for (const TypeRow& r : kTypeRows)
    if (r.type == type) {
      row = r;
      return true;
    }
  return false;
}

bool IsSingleFileType(int type) { return type == 1 || type == 5 || type == 11; }

}  // namespace

VolumeQueries DefaultVolumeQueries() {
  VolumeQueries q;
  q.freeSpace = [](const std::string& folder) { return CDiskCheck::StatvfsFreeSpace(folder); };
  q.fileSystemName = [](const std::string& path) -> std::optional<std::string> {
    const std::string existing = CDiskCheck::GetRootPath(path);
    struct statfs info {};
    if (existing.empty() || ::statfs(existing.c_str(), &info) != 0) return std::nullopt;
    if (static_cast<long>(info.f_type) == kMsdosMagic) return std::string("FAT32");
    char name[32];
    std::snprintf(name, sizeof name, "0x%lx", static_cast<unsigned long>(info.f_type));
    return std::string(name);
  };
  return q;
}

VolumeQueries& SizeCheckVolumes() {
  static VolumeQueries queries = DefaultVolumeQueries();
  return queries;
}

std::string FormatMegabytes(uint64_t bytes) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / kMb);
  if (n <= 0) return std::to_string(bytes);
  return text;
}

void AppendSizeList(int titleId, const SizeMap& paths, std::string& message) {
  message += "\n" + ConvDlgText(titleId) + "\n";
  for (const auto& [path, bytes] : paths) {
    char line[64];
    std::snprintf(line, sizeof line, "\t%.3lf GB\n", static_cast<double>(static_cast<uint64_t>(bytes)) / 1e9);
    message += "\t" + path + line;
  }
}

bool CheckFileSystemLimit(const SizeMap& files, std::string& message, std::vector<std::string>& failing) {
  SizeMap fat32, fat, notFound;
  for (const auto& [path, bytes] : files) {
    const std::optional<std::string> name = SizeCheckVolumes().fileSystemName(path);
    const uint64_t count = static_cast<uint64_t>(bytes);
    if (!name) {
      notFound[path] = bytes;
    } else if (*name == "FAT32" && count >= static_cast<uint64_t>(kFat32Limit)) {
      fat32[path] = bytes;
    } else if (*name == "FAT" && count >= static_cast<uint64_t>(kFatLimit)) {
      fat[path] = bytes;
    } else {
      continue;
    }
    failing.push_back(path);
  }
  if (fat32.empty() && fat.empty() && notFound.empty()) return true;
  message = ConvDlgText(713);
  if (!fat32.empty()) AppendSizeList(714, fat32, message);
  if (!fat.empty()) AppendSizeList(715, fat, message);
  if (!notFound.empty()) AppendSizeList(717, notFound, message);
  message += "\n" + ConvDlgText(716);
  return false;
}

bool CheckAviSizeLimit(const SizeMap& files, std::string& message, std::vector<std::string>& failing) {
  SizeMap over;
  for (const auto& [path, bytes] : files) {
    if (static_cast<uint64_t>(bytes) < static_cast<uint64_t>(kAvi10Limit)) continue;
    over[path] = bytes;
    failing.push_back(path);
  }
  if (over.empty()) return true;
  AppendSizeList(4358, over, message);
  return false;
}

bool CheckFreeSpace(const SizeMap& folders, std::string& message, std::vector<std::string>& failing) {
  std::vector<std::string> lines;
  bool unreadable = false;
  for (const auto& [folder, bytes] : folders) {
    const std::optional<uint64_t> free = SizeCheckVolumes().freeSpace(folder);
    if (!free) {
      unreadable = true;
      // The walk ends here; a shortage found before still gives the "Disk Full" list below.
      message = ConvDlgText(669) + "\n" + folder;
      failing.push_back(folder);
      break;
    }
    if (*free < static_cast<uint64_t>(bytes)) {
      const std::string need = FormatMegabytes(static_cast<uint64_t>(bytes));
      const std::string have = FormatMegabytes(*free);
      // The English text names the free space first, the Japanese one the size needed.
      const bool needFirst = CurrentLanguage() == kLangJapanese;
      lines.push_back(ConvDlgFormat(673, needFirst ? need.c_str() : have.c_str(),
                                    needFirst ? have.c_str() : need.c_str(), folder.c_str()));
      failing.push_back(folder);
    }
  }
  if (lines.empty()) return !unreadable;
  message = ConvDlgText(9) + "\n";
  for (const std::string& line : lines) message += line + "\n";
  return false;
}

void SplitSizeKeys(const std::string& path, std::string& folder, std::string& drive) {
  const size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
  drive = CDiskCheck::GetRootPath(folder);
  if (drive.empty()) drive = folder;
}

// --- CFileSizeChk ----------------------------------------------------------------------------

int32_t CFileSizeChk::GetRecordingOverhead(SizeCheckDocument* document) {
  if (!document) return 0;
  return DownloadOverheadBytes(document->GetDeviceTypeText(), document->GetHeadVariant());
}

int64_t CFileSizeChk::GetFrameLength(SizeCheckDocument* document) {
  return document ? document->GetFrameLength() : 0;
}

int32_t CFileSizeChk::GetInfoTextSize(SizeCheckDocument* document) {
  if (!document) return 0;
  const std::string text = document->GetCameraInfoText();
  // The text as written: every line ended by CR LF.
  int64_t size = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    size += text[i] == '\n' ? 2 : 1;
  }
  return static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
}

int64_t CFileSizeChk::GetFrameSize(int divisor, int type, int32_t width, int32_t height, const std::string& codec) {
  if (type == 5) return -1;
  TypeRow row{type, 0, -1, 0};
  GetTypeInfo(type, row);
  int32_t d = row.divisor;
  if (type == 11 || (type == 1 && codec == ConvDlgText(30)))
    d = 1;
  else if (d == -1)
    d = divisor;
  if (d <= 0) d = 1;  // no ratio (or a nonsensical one) estimates the frame uncompressed
  // In 32 bits, as the estimate has always been made; a product beyond 32 bits saturates.
  const int64_t bytes = static_cast<int64_t>(row.bytesPerPixel) * width * height;
  const int64_t clamped = std::min<int64_t>(bytes, INT32_MAX);
  return clamped / d;
}

int32_t CFileSizeChk::GetHeaderSize(int type) {
  TypeRow row{type, 0, -1, 0};
  GetTypeInfo(type, row);
  return row.header;
}

int64_t CFileSizeChk::GetFileSize(int divisor, const FileSizeChkParam& param) {
  const int32_t extra = GetExtraSize(param.document);
  int64_t perFrame = 0, header = 0, headers = 1;
  int32_t info = 0;
  if (param.type == 5) {
    perFrame = GetFrameLength(param.document);
    header = GetRecordingOverhead(param.document);
  } else {
    info = GetInfoTextSize(param.document);
    perFrame = GetFrameSize(divisor, param.type, param.width, param.height, param.codec);
    header = GetHeaderSize(param.type);
    headers = param.type == 1 || param.type == 11 ? 1 : param.frames;
  }
  return perFrame * param.frames + header * headers + static_cast<int32_t>(extra + info);
}

void CFileSizeChk::SumSizes(int divisor, const std::vector<FileSizeChkParam>& params, SizeMap& files,
                            SizeMap& folders, SizeMap& drives, SizeMap& avi10) {
  for (const FileSizeChkParam& p : params) {
    const int64_t size = GetFileSize(divisor, p);
    std::string folder, drive;
    SplitSizeKeys(IsSingleFileType(p.type) ? p.path : p.basePath, folder, drive);
    auto add = [&](SizeMap& map, const std::string& key) {
      auto it = map.find(key);
      if (it == map.end())
        map.emplace(key, size + folderMargin_ * kMb);
      else
        it->second += size;
    };
    add(folders, folder);
    add(drives, drive);
    if (IsSingleFileType(p.type)) files.emplace(p.path, size + fileMargin_ * kMb);
    if (p.type == 1 && p.avi10) avi10.emplace(p.path, size + fileMargin_ * kMb);
  }
}

int CFileSizeChk::CheckSizes(Lists& lists, SizeMap files, SizeMap folders, SizeMap drives, SizeMap avi10) {
  int flags = 0;
  std::string scratch;
  if (!CheckFreeSpace(folders, scratch, lists.folders)) flags |= kSizeFolderSpace;
  scratch.clear();
  if (!CheckFreeSpace(drives, scratch, lists.drives)) flags |= kSizeDriveSpace;
  scratch.clear();
  if (!CheckAviSizeLimit(avi10, scratch, lists.avi10)) flags |= kSizeAviLimit;
  scratch.clear();
  if (!CheckFileSystemLimit(files, scratch, lists.fileSystem)) flags |= kSizeFileSystemLimit;
  return flags;
}

int CFileSizeChk::CheckSizesMsg(std::string& message, SizeMap files, SizeMap folders, SizeMap drives,
                                SizeMap avi10) {
  int flags = 0;
  std::vector<std::string> unused;
  std::string scratch;
  if (!CheckFreeSpace(drives, scratch, unused)) {
    message += scratch + "\n\n";
    flags = kSizeDriveSpace;
  } else {
    scratch.clear();
    if (!CheckFreeSpace(folders, scratch, unused)) {
      message += scratch + "\n\n";
      flags = kSizeFolderSpace;
    }
  }
  scratch.clear();
  if (!CheckAviSizeLimit(avi10, scratch, unused)) {
    message += scratch + "\n\n";
    flags |= kSizeAviLimit;
  }
  scratch.clear();
  if (!CheckFileSystemLimit(files, scratch, unused)) {
    message += scratch + "\n\n";
    flags |= kSizeFileSystemLimit;
  }
  return flags;
}

int CFileSizeChk::Check(int divisor, const std::vector<FileSizeChkParam>& params, Lists& lists) {
  SizeMap files, folders, drives, avi10;
  SumSizes(divisor, params, files, folders, drives, avi10);
  return CheckSizes(lists, files, folders, drives, avi10);
}

int CFileSizeChk::CheckMsg(int divisor, const std::vector<FileSizeChkParam>& params, std::string& message) {
  SizeMap files, folders, drives, avi10;
  SumSizes(divisor, params, files, folders, drives, avi10);
  return CheckSizesMsg(message, files, folders, drives, avi10);
}

uint64_t CFileSizeChk::GetFitFrames(int divisor, const FileSizeChkParam& param) {
  int64_t perFrame = 0, header = 0, info = 0;
  if (param.type == 5) {
    perFrame = GetFrameLength(param.document);
    header = GetRecordingOverhead(param.document);
  } else {
    perFrame = GetFrameSize(divisor, param.type, param.width, param.height, param.codec);
    header = GetHeaderSize(param.type);
    info = GetInfoTextSize(param.document);
  }
  std::string folder, drive;
  SplitSizeKeys(IsSingleFileType(param.type) ? param.path : param.basePath, folder, drive);
  const std::optional<uint64_t> free = SizeCheckVolumes().freeSpace(folder);
  if (!free) return 0;
  if (IsSingleFileType(param.type)) {
    const uint64_t fixed = static_cast<uint64_t>(std::max<int64_t>(0, info + header));
    if (*free <= fixed || perFrame <= 0) return 0;
    return (*free - fixed) / static_cast<uint64_t>(perFrame);
  }
  const uint64_t fixed = static_cast<uint64_t>(std::max<int64_t>(0, info));
  const int64_t each = header + perFrame;
  if (*free <= fixed || perFrame <= 0 || each <= 0) return 0;
  return (*free - fixed) / static_cast<uint64_t>(each);
}

// --- CConvFileSizeChk -------------------------------------------------------------------------

void CConvFileSizeChk::AddSizes(SizeMap& map, const SizeMap& extra) {
  for (const auto& [key, bytes] : extra) {
    auto it = map.find(key);
    if (it != map.end()) it->second += bytes;
  }
}

int CConvFileSizeChk::CheckSizes(Lists& lists, SizeMap files, SizeMap folders, SizeMap drives, SizeMap avi10) {
  AddSizes(folders, extraFolders_);
  AddSizes(drives, extraDrives_);
  return CFileSizeChk::CheckSizes(lists, std::move(files), std::move(folders), std::move(drives), std::move(avi10));
}

int CConvFileSizeChk::CheckSizesMsg(std::string& message, SizeMap files, SizeMap folders, SizeMap drives,
                                    SizeMap avi10) {
  AddSizes(folders, extraFolders_);
  AddSizes(drives, extraDrives_);
  return CFileSizeChk::CheckSizesMsg(message, std::move(files), std::move(folders), std::move(drives),
                                     std::move(avi10));
}

}  // namespace pelmora
