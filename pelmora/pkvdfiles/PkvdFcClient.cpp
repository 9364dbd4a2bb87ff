// The recording file set: finding the files, creating and releasing their server objects,
// opening, merging the block lists, linking time stamps, the set checks and the routing.
#include "pelmora/pkvdfiles/PkvdFcClient.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "pelmora/pkvdfiles/FileNameAna.h"
#include "pelmora/pkvdfiles/JdPkvdEvents.h"
#include "pelmora/pkvdfiles/PkvdTexts.h"
#include "platform/com/connection_point.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

namespace com = platform::com;
namespace pw = platform::window;

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The folder part of a path and the names of its recorded files.
std::vector<std::string> RecordedFileNames(const std::string& folder) {
  std::vector<std::string> names;
  ulvo::FindFilesByPattern(folder + "/*.pkv", names);
  return names;
}

bool SplitNameExists(const std::string& name) { return !name.empty() && ulvo::FileExistsByPattern(name); }

// The first block (by number, from 0) that the list holds with a valid recorded range.
const SBIITEM* FirstValidBlock(const SBILIST& list) {
  for (int m = 0; m < list.GetCount(); ++m) {
    if (const SBIITEM* b = list.FindBlock(m); b && b->IsRangeValid()) return b;
  }
  return nullptr;
}

bool IsCleared(const SBIITEM& b) { return b.recStart == 0 && b.recEnd == -1; }

}  // namespace

CPkvdFcClient::CPkvdFcClient(PkvdFcClientOwner* owner) : owner_(owner) {}

CPkvdFcClient::~CPkvdFcClient() {
  try {
    Disconnect();
  } catch (...) {
    // A close that fails while the document goes: the objects are released all the same.
    ulvo::DebugOutput("CPkvdFcClient: a file could not be closed while the client was destroyed\n");
    try {
      ReleaseAll();
    } catch (...) {
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Finding the files of a recording

void CPkvdFcClient::FindSplitFiles(const std::string& path, std::vector<std::string>& out) {
  out.clear();
  // File names are compared exactly: on this system "Cam_1.pkv" and "cam_1.pkv" are two files.
  const FileNameAna ana(path);
  const std::vector<std::string> names = RecordedFileNames(ana.folder);
  bool member = false;
  std::vector<std::string> result;
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string split = ana.GetFileName(static_cast<int>(k));
    if (!SplitNameExists(split)) break;
    if (split == path) member = true;
    for (const std::string& name : names) {
      const std::string full = ana.folder + "/" + name;
      if (full == split) result.push_back(full);
    }
  }
  if (member)
    out = std::move(result);
  else
    out.push_back(path);
}

bool CPkvdFcClient::IsSameRecording(const std::string& first, const std::string& second) {
  const FileNameAna ana(first);
  if (!ulvo::IsFolderPath(ana.folder)) return false;
  const std::vector<std::string> names = RecordedFileNames(ana.folder);
  bool metFirst = false, metSecond = false;
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string split = ana.GetFileName(static_cast<int>(k));
    if (!SplitNameExists(split)) break;
    metFirst = metFirst || split == first;
    metSecond = metSecond || split == second;
  }
  return metFirst && metSecond;
}

void CPkvdFcClient::ReduceToRecordings(const std::vector<std::string>& chosen, std::vector<std::string>& kept) {
  kept.clear();
  for (const std::string& path : chosen) {
    const std::string tail = path.size() >= 4 ? Lower(path.substr(path.size() - 4)) : Lower(path);
    if (tail != ".pkv") {
      kept.push_back(path);
      continue;
    }
    if (!ulvo::IsFolderPath(FileNameAna(path).folder)) continue;
    const bool known = std::any_of(kept.begin(), kept.end(),
                                   [&](const std::string& k) { return IsSameRecording(k, path); });
    if (!known) kept.push_back(path);
  }
}

// ---------------------------------------------------------------------------------------------
// Server objects

bool CPkvdFcClient::CreateDriver(CJdPkvdFcDriver*& driver, CjdPKVDEvents*& sink, uint32_t& cookie) {
  driver = new CJdPkvdFcDriver();
  sink = nullptr;
  cookie = 0;
  try {
    const com::HRESULT hr = factory_ ? factory_(*driver) : driver->CreateDispatch(kJdPkvdFcProgId);
    if (com::failed(hr) || !driver->GetDispatch()) {
      char text[64];
      std::snprintf(text, sizeof text, "PKVD CreateDispatch Failed[%d].", static_cast<int>(hr));
      pw::messageBox(text);
      return false;
    }
    com::ComPtr<CjdPKVDEvents> made;
    try {
      made = com::makeObject<CjdPKVDEvents>();
    } catch (const std::bad_alloc&) {
    }
    if (!made) {
      pw::messageBox("PKVD Event CreateInstance Failed.");
      return false;
    }
    uint32_t connection = 0;
    if (com::failed(com::advise(driver->GetDispatch(), jd_pkvd_fc::DIID__IJdPkvdFcEvents, made->asUnknown(),
                                &connection))) {
      pw::messageBox("PKVD Event AtlAdvise Failed.");
      return false;  // dropping `made` destroys the sink
    }
    made->SetOwner(this);
    sink = made.get();
    cookie = connection;
    return true;  // the connection keeps the sink alive
  } catch (const com::ComException& e) {
    pw::messageBox(e.what());
  } catch (...) {
    pw::messageBox("Can't create JD_PKVD_FC!!");
  }
  return false;
}

void CPkvdFcClient::ReleaseDriver(CJdPkvdFcDriver* driver, uint32_t cookie) {
  if (!driver) return;
  std::unique_ptr<CJdPkvdFcDriver> owned(driver);
  try {
    if (com::IDispatch* object = driver->GetDispatch())
      com::unadvise(object, jd_pkvd_fc::DIID__IJdPkvdFcEvents, cookie);
    driver->ReleaseDispatch();
  } catch (const com::ComException& e) {
    pw::messageBox(e.what());
  } catch (...) {
    pw::messageBox(PkvdText(kIdsReleaseFailed));
  }
}

void CPkvdFcClient::ReleaseAll() {
  for (PkvdFileData& file : files_) {
    CJdPkvdFcDriver* driver = Drv(file);
    const uint32_t cookie = file.cookie;
    file.Reset();
    ReleaseDriver(driver, cookie);
  }
  primary_ = nullptr;
}

void CPkvdFcClient::Clear() {
  files_.clear();
  primary_ = nullptr;
  merged_ = SBILIST();
  status_ = 0;
  unreadableLists_.clear();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

bool CPkvdFcClient::Connect(const std::string& path, bool singleFile, int openCount, int maxOpenCount) {
  if (!ulvo::FileExistsByPattern(path)) return false;
  ReleaseAll();
  files_.clear();
  std::vector<std::string> split;
  FindSplitFiles(path, split);
  std::vector<std::string> list;
  if (singleFile) {
    list = {path};
  } else if (openCount == -1 || maxOpenCount == -1) {
    list = split;
  } else if (maxOpenCount < openCount + static_cast<int>(split.size())) {
    status_ = kFileSetCutToLimit;
    list = {path};
  } else {
    list = split;
  }
  bool anyFailed = false;
  for (const std::string& member : list) {
    CJdPkvdFcDriver* driver = nullptr;
    CjdPKVDEvents* sink = nullptr;
    uint32_t cookie = 0;
    const bool made = CreateDriver(driver, sink, cookie);
    PkvdFileData entry(driver, sink ? sink->asUnknown() : nullptr, cookie);
    entry.path = member;
    entry.state = made ? PkvdFileData::kNotOpen : PkvdFileData::kCreateFailed;
    files_.push_back(entry);
    if (files_.size() == 1) primary_ = driver;
    anyFailed = anyFailed || !made;
  }
  if (anyFailed || files_.empty()) {
    Disconnect();
    return false;
  }
  return true;
}

template <class Open>
void CPkvdFcClient::OpenEach(Open open) {
  for (PkvdFileData& file : files_) {
    open(*Drv(file), file.path);
    file.state = PkvdFileData::kOpen;
  }
  MergeBlockLists();
  LinkTimeStamps();
}

void CPkvdFcClient::OpenAll(const std::string&) {
  OpenEach([](CJdPkvdFcDriver& driver, const std::string& path) { driver.Open(path); });
}

void CPkvdFcClient::OpenAll2(int16_t mode) {
  OpenEach([mode](CJdPkvdFcDriver& driver, const std::string& path) { driver.Open2(path, mode); });
}

void CPkvdFcClient::CloseAll() {
  for (PkvdFileData& file : files_) {
    if ((file.state == PkvdFileData::kNotOpen || file.state == PkvdFileData::kOpen) && file.driver) {
      Drv(file)->Close();
      file.state = PkvdFileData::kNotOpen;
    }
  }
}

void CPkvdFcClient::Disconnect() {
  CloseAll();
  ReleaseAll();
  Clear();
}

std::string CPkvdFcClient::GetPrimaryPath() const { return files_.empty() ? std::string() : files_.front().path; }

std::vector<std::string> CPkvdFcClient::GetFilePaths() const {
  std::vector<std::string> paths;
  for (const PkvdFileData& file : files_) paths.push_back(file.path);
  return paths;
}

// ---------------------------------------------------------------------------------------------
// Block lists

std::string CPkvdFcClient::PlayRangeText(CJdPkvdFcDriver* driver) {
  std::string text;
  try {
    text = driver->BlockPlayRange_ns();
  } catch (...) {
    text.clear();  // the older text serves
  }
  return text.empty() ? driver->BlockPlayRange() : text;
}

bool CPkvdFcClient::MergeBlockLists() {
  unreadableLists_.clear();
  for (PkvdFileData& file : files_) {
    if (file.driver && !file.ReadBlockLists(file.GetTimeAccuracy())) unreadableLists_.push_back(file.path);
  }
  if (!unreadableLists_.empty() || files_.empty() || !files_.front().driver) return false;
  const int timeMode = files_.front().GetTimeAccuracy();
  SBILIST merged;
  PkvdFileData::ReadBlockList(Drv(files_.front()), timeMode, PlayRangeText(Drv(files_.front())), merged);
  for (size_t i = 1; i < files_.size(); ++i) {
    if (!files_[i].driver) continue;
    SBILIST later;
    PkvdFileData::ReadBlockList(Drv(files_[i]), timeMode, PlayRangeText(Drv(files_[i])), later);
    for (int m = 0; m < merged.GetCount(); ++m) {
      SBIITEM a, b;
      if (!merged.GetBlockByNumber(m, a) || !later.GetBlockByNumber(m, b)) continue;
      if (a.IsDownloadRangeValid() && b.IsDownloadRangeValid()) {
        merged.SetRangeStart(nullptr, m, std::min(a.dlStart, b.dlStart));
        merged.SetRangeEnd(nullptr, m, std::max(a.dlEnd, b.dlEnd));
      } else if (!a.IsDownloadRangeValid() && b.IsDownloadRangeValid()) {
        merged.SetRangeStart(nullptr, m, b.dlStart);
        merged.SetRangeEnd(nullptr, m, b.dlEnd);
      }
    }
  }
  if (merged.HasBlocks()) merged_ = merged;
  return true;
}

void CPkvdFcClient::LinkTimeStamps() {
  if (files_.size() < 2) return;
  for (size_t k = 0; k + 1 < files_.size(); ++k) {
    CJdPkvdFcDriver* next = Drv(files_[k + 1]);
    CJdPkvdFcDriver* here = Drv(files_[k]);
    if (!next || !here) continue;
    const SBIITEM* first = FirstValidBlock(files_[k + 1].playRangeList);
    if (!first) continue;
    try {
      int16_t length = 0;
      next->GetTimeStampData(first->blockNo, first->dlStart, &length, nullptr);
      if (length > 0) {
        std::vector<uint8_t> buffer(static_cast<size_t>(length), 0);
        next->GetTimeStampData(first->blockNo, first->dlStart, &length, buffer.data());
        // The length the server wrote back is bounded by the buffer it was given.
        const int16_t used = std::min<int16_t>(length, static_cast<int16_t>(buffer.size()));
        here->SetTimeStampData(first->blockNo, first->dlStart, used, buffer.data());
      }
    } catch (...) {
      // A file without time stamps has nothing to hand on.
    }
  }
}

int32_t CPkvdFcClient::GetFirstPlayFrame() {
  if (!merged_.HasBlocks()) return -1;
  const SBIITEM* first = FirstValidBlock(merged_);
  return first ? first->dlStart : -1;
}

int32_t CPkvdFcClient::GetLastPlayFrame() {
  if (!merged_.HasBlocks()) return -1;
  const bool burst = merged_.kind == SBILIST::kBurst;
  const int16_t current = burst ? int16_t{-1} : GetCurrentBlock();
  int32_t last = -1;
  for (int m = 0; m < merged_.GetCount(); ++m) {
    const SBIITEM* b = merged_.FindBlock(m);
    if (!b || !b->IsRangeValid()) continue;
    last = b->dlEnd;
    if (!burst && m == current) break;
  }
  return last;
}

// ---------------------------------------------------------------------------------------------
// Checks

void CPkvdFcClient::AddUniquePath(const std::string& path, std::vector<std::string>& list) {
  if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}

bool CPkvdFcClient::CheckNames(std::vector<std::string>& list) const {
  list.clear();
  for (size_t i = 1; i < files_.size(); ++i) {
    const std::string name = Lower(FileNameAna(files_[i].path).baseName);
    for (size_t j = 0; j <= i; ++j) {
      if (Lower(FileNameAna(files_[j].path).baseName) != name) AddUniquePath(files_[i].path, list);
    }
  }
  return list.empty();
}

bool CPkvdFcClient::CheckFilesExist(std::vector<std::string>& list) const {
  list.clear();
  if (files_.empty()) return false;
  if (files_.size() == 1) {
    if (!ulvo::FileExistsByPattern(files_.front().path)) list.push_back(files_.front().path);
    return list.empty();
  }
  const FileNameAna ana(files_.front().path);
  for (size_t k = 0; k < files_.size(); ++k) {
    const std::string split = ana.GetFileName(static_cast<int>(k));
    if (!SplitNameExists(split)) AddUniquePath(split, list);
  }
  return list.empty();
}

bool CPkvdFcClient::CheckBlocks(std::vector<std::string>& list) const {
  list.clear();
  for (size_t b = 0; b < files_.size(); ++b) {
    for (size_t i = b + 1; i < files_.size(); ++i) {
      const SBILIST& earlier = files_[b].playRangeList;
      const SBILIST& later = files_[i].playRangeList;
      bool overlap = false;
      for (int m = 0; m < earlier.GetCount() && !overlap; ++m) {
        const SBIITEM* mine = later.FindBlock(m);
        if (!mine || !mine->IsRangeValid()) continue;
        int64_t index = 0;
        overlap = earlier.PosToIndex(m, mine->recStart, index) || earlier.PosToIndex(m, mine->recEnd, index);
      }
      if (overlap) {
        AddUniquePath(files_[i].path, list);
        continue;
      }
      if (i != b + 1) continue;
      // Continuity: the block goes on in the next file, or the next file begins the next block.
      int d = -1, f = -1;
      int32_t endFrame = 0, startFrame = 0;
      for (const SBIITEM& item : earlier.blocks) {
        if (!IsCleared(item)) {
          d = item.blockNo;
          endFrame = item.recEnd;
        }
      }
      for (const SBIITEM& item : later.blocks) {
        if (!IsCleared(item)) {
          f = item.blockNo;
          startFrame = item.recStart;
          break;
        }
      }
      bool continues = d == f && startFrame == endFrame + 1;
      if (!continues && f == d + 1) {
        const SBIITEM* info = files_[i].blockList.FindBlock(f);
        continues = info && startFrame == info->recStart;
      }
      if (!continues) AddUniquePath(files_[i].path, list);
    }
  }
  return list.empty();
}

bool CPkvdFcClient::CheckIdentity(std::vector<std::string>& list) const {
  list.clear();
  for (size_t i = 0; i < files_.size(); ++i) {
    for (size_t j = i + 1; j < files_.size(); ++j) {
      CJdPkvdFcDriver* a = Drv(files_[i]);
      CJdPkvdFcDriver* b = Drv(files_[j]);
      const bool same = a && b && a->DrpType() == b->DrpType() && a->CameraSN() == b->CameraSN() &&
                        a->TriggerTimeList() == b->TriggerTimeList() && a->DispPixcels() == b->DispPixcels() &&
                        a->PixelBitLength() == b->PixelBitLength() &&
                        a->Flags_TimeStamp() == b->Flags_TimeStamp();
      if (!same) AddUniquePath(files_[j].path, list);
    }
  }
  return list.empty();
}

int CPkvdFcClient::CheckFileSet(std::string& text) {
  std::vector<std::string> list;
  int code = kFileSetOk;
  if (status_ == kFileSetCutToLimit && files_.size() == 1) {
    list.push_back(files_.front().path);
    code = kFileSetCutToLimit;
  } else if (!CheckNames(list)) {
    code = kFileSetNamesDiffer;
  } else if (status_ == kFileSetCutToLimit) {
    code = kFileSetCutToLimit;
  } else if (!unreadableLists_.empty()) {
    // The recording's list was not merged: its positions would not reach every file.
    list = unreadableLists_;
    code = kFileSetBlocksUnreadable;
  } else if (!CheckFilesExist(list)) {
    code = kFileSetFileMissing;
  } else if (!CheckBlocks(list)) {
    code = kFileSetDiscontinuous;
  } else if (!CheckIdentity(list)) {
    code = kFileSetDifferentSource;
  }
  text.clear();
  for (const std::string& path : list) text += path + "\r\n";
  return code;
}

// ---------------------------------------------------------------------------------------------
// Routing

const PkvdFileData* CPkvdFcClient::FileForFrame(int16_t block, int32_t frame) const {
  if (files_.size() == 1) return &files_.front();
  if (files_.empty()) return nullptr;
  const SBILIST& info = files_.front().blockList;
  if (block == 0 && info.HasBlocks() && info.kind == SBILIST::kBurst) {
    for (int m = 0; m < info.GetCount(); ++m) {
      const SBIITEM* b = info.FindBlock(m);
      if (b && b->IsRangeValid() && b->recStart <= frame && frame <= b->recEnd) {
        block = static_cast<int16_t>(m);
        break;
      }
    }
  }
  for (const PkvdFileData& file : files_) {
    const SBILIST& list = file.playRangeList;
    if (!list.HasBlocks() || list.GetCount() < block) continue;
    const SBIITEM* b = list.FindBlock(block);
    if (b && b->IsRangeValid() && b->dlStart <= frame && frame <= b->dlEnd) return &file;
  }
  return nullptr;
}

PkvdFileData* CPkvdFcClient::FileForFrame(int16_t block, int32_t frame) {
  return const_cast<PkvdFileData*>(static_cast<const CPkvdFcClient*>(this)->FileForFrame(block, frame));
}

CJdPkvdFcDriver* CPkvdFcClient::DriverForFrame(int16_t block, int32_t frame) {
  const PkvdFileData* file = FileForFrame(block, frame);
  return file ? Drv(*file) : nullptr;
}

CJdPkvdFcDriver* CPkvdFcClient::NearestDriver(int16_t block, int32_t frame) {
  if (files_.size() == 1) return Drv(files_.front());
  const SBIITEM* first = nullptr;
  const SBIITEM* last = nullptr;
  for (const SBIITEM& b : merged_.blocks) {
    if (b.dlStart == 0 && b.dlEnd == -1) continue;
    if (!first) first = &b;
    last = &b;
  }
  if (!first || !last) return nullptr;
  FramePos target;
  if (first == last) {
    target = frame > last->dlEnd ? FramePos{last->blockNo, last->dlEnd} : FramePos{first->blockNo, first->dlStart};
  } else if (block <= first->blockNo) {
    target = {first->blockNo, first->dlStart};
  } else if (block >= last->blockNo) {
    target = {last->blockNo, last->dlEnd};
  } else {
    return nullptr;
  }
  return DriverForFrame(target.block, target.frame);
}

FramePos CPkvdFcClient::GetCurrentPos() const { return owner_ ? owner_->ClientCurrentPos() : FramePos{0, 0}; }

CJdPkvdFcDriver* CPkvdFcClient::DriverAtCurrentPos() {
  const FramePos pos = GetCurrentPos();
  return DriverForFrame(pos.block, pos.frame);
}

void CPkvdFcClient::OnConverted(int64_t bitmapHandle, CjdPKVDEvents* sink) {
  if (!sink) return;
  for (const PkvdFileData& file : files_) {
    if (file.sink == sink->asUnknown()) {
      if (owner_) owner_->OnFrameConverted(bitmapHandle);
      return;
    }
  }
}

}  // namespace pelmora
