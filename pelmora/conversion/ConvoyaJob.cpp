#include "pelmora/conversion/ConvoyaJob.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "common/src/TextScan.h"
#include "pelmora/conversion/CodecChoice.h"
#include "pelmora/conversion/ConvParam.h"
#include "pelmora/conversion/OutputTypes.h"
#include "pelmora/conversion/src/IniValues.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

namespace fs = std::filesystem;
using detail::DecimalValue;

namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty path or one that names something other than a folder is no folder to work in.
bool UsableFolderPath(const std::string& folder) {
  if (folder.empty()) return false;
  struct stat st {};
  return ::stat(folder.c_str(), &st) != 0 || S_ISDIR(st.st_mode);
}

bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
bool EndsWith(const std::string& s, const std::string& p) {
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// The names of the entries of a folder, files or folders, in no particular order.
std::vector<std::string> EntryNames(const std::string& folder, bool folders) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kindError;
    const bool isFolder = it->is_directory(kindError);
    const bool isFile = it->is_regular_file(kindError);
    if (folders ? isFolder : isFile) names.push_back(it->path().filename().string());
  }
  return names;
}

int32_t BatchTypeOfOutput(int type) {
  switch (type) {
    case kOutTiff24:
    case kOutTiffMono8: return kBatchTiff;
    case kOutBmp24:
    case kOutBmpMono: return kBatchBmp;
    case kOutJpeg: return kBatchJpeg;
    case kOutPkvd: return kBatchPkvd;
    default: return kBatchAvi;
  }
}

int32_t BatchTypeOfSource(const std::string& path) {
  const std::string ext = fs::path(path).extension().string();
  switch (TypeFromExtension(ext.empty() ? ext : ext.substr(1))) {
    case kOutTiff24: return kBatchTiff;
    case kOutBmp24: return kBatchBmp;
    case kOutJpeg: return kBatchJpeg;
    default: return kBatchAvi;
  }
}

}  // namespace

int32_t NormalizeState(int32_t state) {
  return state == 1 || state == 2 || state == -1 ? state : 0;
}

// --- CConvoyaList ---------------------------------------------------------------------------

bool CConvoyaList::Scan(const std::string& folder) {
  if (!UsableFolderPath(folder)) return false;
  const std::string base = ulvo::AddTrailingBackslash(folder);
  std::vector<std::string> names;
  for (const std::string& n : EntryNames(folder, false))
    if (StartsWith(n, kConvoyaPrefix) && EndsWith(n, ".ini")) names.push_back(n);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    CConvoyaData job;
    if (!job.Read(base + name)) continue;
    job.state = NormalizeState(job.state);
    std::error_code e1, e2;
    if (!fs::exists(job.source, e1) || !fs::exists(job.fcvPath, e2) || job.state == 2) continue;
    if (const int i = Find(job); i >= 0)
      jobs[static_cast<size_t>(i)].CopyValues(job);
    else
      jobs.push_back(job);
  }
  return true;
}

bool CConvoyaList::WriteAll(const std::string& folder) {
  if (!UsableFolderPath(folder)) return false;
  bool all = true;
  for (CConvoyaData& job : jobs) all = job.Write(job.jobPath) && all;
  return all;
}

int CConvoyaList::Find(const CConvoyaData& job) const {
  for (size_t i = 0; i < jobs.size(); ++i)
    if (jobs[i].jobPath == job.jobPath) return static_cast<int>(i);
  return -1;
}

// --- names ----------------------------------------------------------------------------------

std::string MakeJobName(const ulvo::LocalTime& t) {
  return std::string(kConvoyaPrefix) +
         detail::Printf("%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                        t.second) +
         "_";
}

int NextJobNumber(const std::string& folder, const std::string& jobName) {
  int largest = 0;
  for (const std::string& n : EntryNames(folder, false)) {
    if (!StartsWith(n, jobName) || !EndsWith(n, ".ini")) continue;
    const size_t underscore = n.rfind('_');
    const size_t dot = n.rfind('.');
    if (underscore == std::string::npos || dot < underscore) continue;
    largest = std::max(largest, DecimalValue(std::string_view(n).substr(underscore + 1, dot - underscore - 1)));
  }
  return largest;
}

std::string MakeJobFilePath(const std::string& folder, const ulvo::LocalTime& now) {
  const std::string name = MakeJobName(now);
  const int next = NextJobNumber(folder, name) + 1;
  return ulvo::AddTrailingBackslash(folder) + name + detail::Printf("%04d.ini", next);
}

std::string MakeFreeOutputName(const std::string& folder, const std::string& name,
                               const std::string& extension) {
  const std::string base = ulvo::AddTrailingBackslash(folder);
  const bool isFolder = extension.empty();
  const std::string whole = base + name + extension;
  if (isFolder ? !IsFolder(whole) : !IsFile(whole)) return name;

  std::string stem = name;
  if (stem.size() >= 5 && stem.compare(stem.size() - 5, 2, "-N") == 0) stem.resize(stem.size() - 5);
  int largest = 0;
  for (const std::string& n : EntryNames(folder, isFolder)) {
    if (!StartsWith(n, stem + "-N") || !EndsWith(n, extension)) continue;
    const std::string entryStem = n.substr(0, n.size() - extension.size());
    if (entryStem.size() < stem.size() + 5) continue;
    largest = std::max(largest, DecimalValue(std::string_view(entryStem).substr(entryStem.size() - 3)));
  }
  return stem + detail::Printf("-N%03d", largest + 1);
}

std::string MakeFreeFcvPath(const std::string& folder, const std::string& name) {
  return ulvo::AddTrailingBackslash(folder) + MakeFreeOutputName(folder, name, ".fcv") + ".fcv";
}

// --- ConvyFileMaker -------------------------------------------------------------------------

std::string ConvyFileMaker::MakeDestinationName(const BatchJobSettings& settings,
                                                const std::string& baseName, std::string& name) {
  const std::string folder = ulvo::AddTrailingBackslash(settings.outputFolder);
  const int type = settings.conversion.defConvType;
  const std::string extension =
      IsSequenceType(type) ? std::string() : std::string(".") + OutputTypeOf(type).extension;
  name = MakeFreeOutputName(folder, baseName, extension);
  return folder + name + extension;
}

std::string ConvyFileMaker::MakeFcvPath(const BatchJobSource& document, const std::string& name) {
  fs::path folder = fs::path(document.FilePath()).parent_path();
  if (document.IsImageSequence()) folder = folder.parent_path();
  return MakeFreeFcvPath(folder.string(), name);
}

bool ConvyFileMaker::WriteJobFcv(const BatchJobSource& document, const BatchJobSettings& settings,
                                 const std::string& path) {
  const ConversionSettings& c = settings.conversion;
  const OutputTypeInfo type = OutputTypeOf(c.defConvType);
  CConvBatParam p;
  p.rangeFlag = 1;
  p.bpc = static_cast<int16_t>(type.bitCount);
  p.chCount = static_cast<int16_t>(type.channels);
  p.imageType = type.imageType;
  p.fileType = type.extension;
  const FramePos begin = document.RangeBegin();
  const FramePos end = document.RangeEnd();
  p.beginFrame = begin.frame + document.FrameOffset();
  p.endFrame = end.frame + document.FrameOffset();
  // Without a frame rate the range has no times.
  if (const int rate = document.FrameRate(); rate > 0) {
    p.SetBlockBeginTime(begin.block, static_cast<double>(begin.frame) / rate);
    p.SetBlockEndTime(end.block, static_cast<double>(end.frame) / rate);
  }
  p.frameRate = c.convPps;
  p.fccHandler = static_cast<uint32_t>(c.fcc);
  p.quality = c.quality;
  p.compBps = c.compBps;
  p.compState = c.compState;
  p.aviFpsScale = c.aviFpsScale;
  p.aviFpsRate = c.aviFpsRate;
  p.jpegSeqQuality = c.quality;
  p.softMjpeg = c.applyMjpeg;
  p.aviConvType = c.applyAvi2 ? 2 : 1;
  int mjpeg = c.applyMjpeg;
  uint32_t code = static_cast<uint32_t>(c.fcc);
  ResolveCodecName(mjpeg, code, p.videoCodec, false);
  return p.Write(path);
}

int ConvyFileMaker::MakeJob(BatchJobSource& document, const BatchJobSettings& settings,
                            const ulvo::LocalTime& now, int& errorCode) {
  if (!document.FirstBatchCheck(errorCode)) return 0;
  // The batch converter runs every job in its folder: only a folder of our own will do.
  if (!IsPrivateFolder(settings.batchFolder)) {
    errorCode = kErrNoBatchFolder;
    return 0;
  }
  if (!document.SecondBatchCheck(errorCode)) return 0;

  std::string name;
  const std::string destination = MakeDestinationName(settings, document.DefaultOutputBaseName(), name);
  const std::string fcv = MakeFcvPath(document, name);
  if (!WriteJobFcv(document, settings, fcv)) {
    errorCode = kErrJobNotWritten;
    return 0;
  }

  CConvoyaData job;
  job.source = document.IsImageSequence() ? fs::path(document.FilePath()).parent_path().string()
                                          : document.FilePath();
  job.destination = destination;
  job.baseName = document.BaseName();
  job.destinationType = BatchTypeOfOutput(settings.conversion.defConvType);
  job.sourceType = BatchTypeOfSource(document.FilePath());
  job.fcvPath = fcv;
  job.state = 0;
  job.jobPath = MakeJobFilePath(settings.batchFolder, now);
  CConvoyaList list;
  list.jobs.push_back(job);
  if (!list.WriteAll(settings.batchFolder)) {
    errorCode = kErrJobNotWritten;
    return 0;
  }
  return 1;
}

}  // namespace pelmora
