#include "convoya/ConvoyaList.h"

#include <sys/stat.h>

#include <algorithm>

#include "ulvolib/Utility/PathUtil.h"

namespace convoya {

namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool CConvoyaData::Read(const std::string& path) {
  if (!pelmora::CConvoyaData::Read(path)) return false;
  if (state < kStateInterrupted || state > kStateDone) state = kStateWaiting;
  return true;
}

bool CConvoyaList::Scan(const std::string& folder) {
  if (folder.empty() || !IsFolder(folder)) return false;
  const std::string base = ulvo::AddTrailingBackslash(folder);
  std::vector<std::string> names;
  ulvo::FindFilesByPattern(base + pelmora::kConvoyaPrefix + "*.ini", names);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    CConvoyaData job;
    if (!job.Read(base + name)) continue;
    if (const int i = FindByPath(job); i >= 0)
      jobs[static_cast<size_t>(i)].CopyValues(job);
    else
      jobs.push_back(job);
  }
  return true;
}

int CConvoyaList::FirstWaiting(int from) const {
  for (int i = std::max(from, 0); i < Count(); ++i)
    if (jobs[static_cast<size_t>(i)].state == kStateWaiting) return i;
  return -1;
}

int CConvoyaList::FindByPath(const CConvoyaData& job) const {
  for (int i = 0; i < Count(); ++i)
    if (jobs[static_cast<size_t>(i)].jobPath == job.jobPath) return i;
  return -1;
}

void CConvoyaList::DropDone() {
  std::erase_if(jobs, [](const CConvoyaData& j) { return j.state == kStateDone || j.state == kStateFailed; });
}

std::string FolderOfDropped(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return path;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace convoya
