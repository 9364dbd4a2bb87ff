// The recorded-file document's trigger frames (time zero) written back into the recording, the
// re-opens that follow them and a change of the conversion class, the image-quality reset and
// the white-balance sample position.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>

#include "pelmora/conversion/ConvParam.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/pkvdfiles/ConvFcOpenErr2Str.h"
#include "pelmora/pkvddoc/doc/DocOptions.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/com/dispatch_driver.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

void AddOpenError(const std::string& text) {
  if (CDocManager* manager = CDocManager::Get()) manager->AddOpenErrorMessage(text);
}

// The document's settings while its recording is closed and opened again: a file of its own,
// created exclusively (mode 0600) in the user's temporary folder under a fresh name, and removed
// whatever happens.
class TemporaryParamFile {
 public:
  TemporaryParamFile() {
    const char* base = std::getenv("TMPDIR");
    path_ = std::string(base && *base ? base : "/tmp") + "/fcv_temp-XXXXXX.$$$";
    const int fd = ::mkstemps(path_.data(), 4);
    if (fd < 0) {
      path_.clear();
      return;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
  }
  ~TemporaryParamFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryParamFile(const TemporaryParamFile&) = delete;
  TemporaryParamFile& operator=(const TemporaryParamFile&) = delete;
  // Empty when the file could not be made.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// SAVE_RANGE of the options is 0 while the settings go to the temporary file.
class NoSavedRange {
 public:
  NoSavedRange() : options_(PkvdDocOptions()) {
    if (options_) std::swap(saved_, options_->conversion.saveRange);
  }
  ~NoSavedRange() {
    if (options_) options_->conversion.saveRange = saved_;
  }
  NoSavedRange(const NoSavedRange&) = delete;
  NoSavedRange& operator=(const NoSavedRange&) = delete;

 private:
  AppOptions* options_;
  int saved_ = 0;
};

}  // namespace

bool CPkvdDoc::SaveSettingsWithoutRange(const std::string& path) {
  if (path.empty()) return false;
  NoSavedRange noRange;
  return SaveParamsToFile(path) == 1;
}

void CPkvdDoc::RestoreSettings(const std::string& path, const FramePos& pos, bool keepCustomWb) {
  CTmpConvParam param;
  param.convertType = static_cast<int16_t>(conversionClass_);
  if (!param.Read(path)) return;
  FramePos out = pos;
  ApplyParamToDocument(out, pos, param);
  ApplyParamToServer(out, param, keepCustomWb);
}

int CPkvdDoc::CanChangeTriggerFrames() { return IsSourceReady(); }

int CPkvdDoc::IsSourceReady() const {
  if (!client_ || !opened_) return 0;
  try {
    return (client_->GetPkvdStatus() & 1) != 0 ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int CPkvdDoc::ReopenRecording(std::string& errorText, int notice) {
  // The document keeps its orientation over the re-open.
  const int16_t rotation = rotationAngle;
  const int topBottom = flipTopBottom, leftRight = flipLeftRight;
  const std::string path = GetFullPath();
  CloseRecording();
  const int result = OpenRecording(path, errorText, notice);
  if (result == 1) SetOrientation(rotation, topBottom != 0, leftRight != 0);
  return result;
}

int CPkvdDoc::ApplyTriggerFrames(const std::vector<std::pair<int16_t, int32_t>>& list, const FramePos& pos,
                                 bool addTrigger) {
  if (CanChangeTriggerFrames() == 0) return 0;
  TemporaryParamFile temp;
  const bool saved = SaveSettingsWithoutRange(temp.Path());
  client_->CloseAll();
  const FramePos remembered = GetCurrentPos();
  bool written = false;
  std::string errorText;
  try {
    client_->OpenAll2(2);
    for (auto [block, frame] : list) {
      if (addTrigger) frame += GetTriggerFrameOfBlock(block);
      if (SetBlockTriggerFrame(block, frame) != 1)
        throw ulvo::ulvoException(__FILE__, __LINE__, 5, 0, "the trigger frame could not be written");
    }
    client_->CloseAll();
    written = true;
  } catch (const ulvo::ulvoExceptionEx& e) {
    errorText = CConvFcOpenErr2Str().ErrorTextEx(GetFullPath(), e);
  } catch (const ulvo::ulvoException& e) {
    errorText = CConvFcOpenErr2Str().ErrorText(GetFullPath(), e);
  } catch (const platform::com::ComException& e) {
    ulvo::DebugOutput("CPkvdDoc::ApplyTriggerFrames: %s\n", e.what());
  } catch (...) {
    pw::messageBox("Trigger Frame Error Exception( ... )", LoadString(120), pw::MB_OK);
  }
  AddOpenError(errorText);
  // The recording is opened again in any case.
  errorText.clear();
  const int result = ReopenRecording(errorText, 0);
  if (result != 1) {
    AddOpenError(errorText);
    return result;
  }
  // The frames are numbered from the new trigger frames: the recording's ends and the
  // conversion range follow them.
  ResetPositions();
  CreateRecordingInfo();
  RefreshBlockInfo();
  FramePos target = written ? pos : remembered;
  if (target.block < 0) target.block = 0;
  if (const SBIITEM* b = blockList.FindBlock(target.block); b && (target.frame < b->recStart || target.frame > b->recEnd))
    target.frame = b->recStart;
  UpdateSuperimposeContent(target, false, false);
  if (saved) RestoreSettings(temp.Path(), target, false);
  SetCurrentPos(target);
  return result;
}

int CPkvdDoc::SetT0Frame(int16_t block, int32_t frame, bool relative) {
  // The frame on screen stays: its number moves with the block's.
  const int32_t before = GetTriggerFrameOfBlock(block);
  FramePos show = GetCurrentPos();
  const int64_t moved = int64_t{show.frame} + (relative ? int64_t{frame} - before : int64_t{frame});
  if (show.block == block && moved >= INT32_MIN && moved <= INT32_MAX) show.frame = static_cast<int32_t>(moved);
  if (ApplyTriggerFrames({{block, frame}}, show, !relative) != 1) return frame;
  ShiftAwbSamplePos(block, frame);
  return relative ? frame : frame + GetTriggerFrameOfBlock(block);
}

void CPkvdDoc::ShiftT0Frames(int16_t block, int32_t delta, int32_t frameToShow) {
  const int32_t t = GetTriggerFrameOfBlock(block) + delta;
  std::vector<std::pair<int16_t, int32_t>> list;
  for (const SBIITEM& b : blockList.blocks) {
    if (!b.IsRangeValid()) continue;
    list.emplace_back(b.blockNo, t);
    ShiftAwbSamplePos(b.blockNo, delta);
  }
  ApplyTriggerFrames(list, {GetCurrentPos().block, frameToShow}, false);
}

void CPkvdDoc::ResetT0Frame(int16_t block) {
  ShiftAwbSamplePos(block, -GetTriggerFrameOfBlock(block));
  CLuvexDoc::SetBlockShiftFromOffset(block);
  ApplyTriggerFrames({{block, 0}}, GetCurrentPos(), false);
}

void CPkvdDoc::ResetAllT0Frames() {
  // The base's own reset, block by block without re-opening the recording for each.
  for (const SBIITEM& b : blockList.blocks)
    if (b.IsRangeValid()) CLuvexDoc::SetBlockShiftFromOffset(b.blockNo);
  std::vector<std::pair<int16_t, int32_t>> list;
  const SBILIST blocks = blockList;
  for (const SBIITEM& b : blocks.blocks) {
    list.emplace_back(b.blockNo, 0);
    ShiftAwbSamplePos(b.blockNo, -GetTriggerFrameOfBlock(b.blockNo));
  }
  ApplyTriggerFrames(list, GetCurrentPos(), false);
}

int32_t CPkvdDoc::AddBlockShift(int16_t block, int32_t value, bool replace) {
  return SetT0Frame(block, value, replace);
}

int32_t CPkvdDoc::ApplyRelativeOffsets(int16_t block, int32_t value) {
  // The frame shown stays the one the user chose: it carries its new number.
  ShiftT0Frames(block, value, GetCurrentPos().frame + value);
  return GetTriggerFrameOfBlock(block);
}

void CPkvdDoc::SetBlockShiftFromOffset(int16_t block) { ResetT0Frame(block); }

void CPkvdDoc::SetAllBlockShiftsFromOffsets() { ResetAllT0Frames(); }

std::string CPkvdDoc::MergeFrameNumberText(const std::string& text, long number) {
  std::set<long> numbers{number};
  std::istringstream in(text);
  for (std::string word; in >> word;) numbers.insert(std::strtol(word.c_str(), nullptr, 10));
  std::string out;
  for (long n : numbers) out += std::to_string(n) + " ";
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool CPkvdDoc::CollectTriggerMarks(const SBILIST& list) {
  if (list.kind != SBILIST::kMultiTrigger || !list.HasBlocks()) return false;
  eventMarks.clear();
  InsertBlockMarks(list);
  for (const SBIITEM& b : list.blocks) {
    if (!b.IsRangeValid()) continue;
    eventMarks.insert({b.blockNo, 0});
    if (const int32_t trigger = GetTriggerFrameOfBlock(b.blockNo); trigger != 0) eventMarks.insert({b.blockNo, trigger});
  }
  if (eventMarks.empty()) return false;
  eventCursor = 0;
  return true;
}

void CPkvdDoc::BuildBlockListFromInfo(SBILIST& list) const {
  CLuvexDoc::BuildBlockListFromInfo(list);
  for (SBIITEM& b : list.blocks) {
    const SBIITEM* own = blockList.FindBlock(b.blockNo);
    if (!own) continue;
    b.dlStart = own->dlStart;
    b.dlStartSet = own->dlStartSet;
    b.dlEnd = own->dlEnd;
    b.dlEndSet = own->dlEndSet;
  }
}

bool CPkvdDoc::BuildOutputBlockList(SBILIST& out) {
  if (!client_ || client_->Files().empty()) return false;
  std::string text;
  int32_t firstPlay = 0, lastPlay = 0;
  try {
    text = client_->GetBlockInfo();
    // Without block information the written recording is one block over the play frames.
    firstPlay = client_->GetFirstPlayFrame();
    lastPlay = client_->GetLastPlayFrame();
  } catch (const platform::com::ComException& e) {
    // An unread block information is no empty one: no list (the caller keeps its own).
    ulvo::DebugOutput("CPkvdDoc::BuildOutputBlockList: %s\n", e.what());
    return false;
  }
  return PkvdFileData::ReadOutputBlockList(client_->Files().front().driver, fineTime_, firstPlay, lastPlay, text,
                                           out) == 1;
}

void CPkvdDoc::RefreshBlockInfo() {
  if (!opened_) return;
  if (blockList.kind == SBILIST::kMultiTrigger) {
    ownBlockList_ = blockList;
  } else {
    // The marked frames: the burst blocks' starts, else the recording's events, with the first
    // block's trigger frame.
    const std::string marked = blockList.kind == SBILIST::kBurst ? GetEventFramesText() : client_->GetEventFrameList();
    SetEventFramesText(MergeFrameNumberText(marked, GetTriggerFrameOfBlock(0)));
  }
  RebuildMarkedFrames();
}

int CPkvdDoc::ChangeConversionClass(int cls) {
  if (cls < 1 || cls > 8) return 0;
  TemporaryParamFile temp;
  const bool saved = SaveSettingsWithoutRange(temp.Path());
  const SBILIST blocks = blockList;
  const FramePos pos = GetCurrentPos();
  conversionClass_ = cls;
  std::string errorText;
  const int result = ReopenRecording(errorText, 1);
  if (result != 1) {
    AddOpenError(errorText);
    return result;
  }
  blockList = blocks;
  CreateRecordingInfo();
  UpdateSuperimposeContent(pos, false, false);
  if (saved) RestoreSettings(temp.Path(), pos, true);
  return result;
}

bool CPkvdDoc::SetConversionClass(int cls, std::string& failure) {
  failure.clear();
  return ChangeConversionClass(cls) == 1;
}

void CPkvdDoc::ResetImageQuality(bool restorePosition) {
  const FramePos pos = GetCurrentPos();
  const SBILIST blocks = blockList;
  std::string errorText;
  if (ReopenRecording(errorText, 0) != 1) {
    AddOpenError(errorText);
    if (CDocManager* manager = CDocManager::Get()) manager->ShowOpenErrors("Failed to reset the image quality.");
    return;
  }
  blockList = blocks;
  awbSamplePos = {0, kAwbNotTaken};
  const int16_t wb = client_->GetWhiteBalance();
  if (conversionClass_ != 1 && wb == 5) {
    const FramePos first = GetStartPos();
    SelectFrame(first.block, first.frame, true);
    SampleWhiteBalance();
    customWbInForce = true;
    registerWbInForce = false;
  } else {
    customWbInForce = wb == 5;
    registerWbInForce = wb == 0;
  }
  if (restorePosition) SetCurrentPos(pos);
}

// --- white balance ---

void CPkvdDoc::SampleWhiteBalance() {
  if (!client_ || !opened_) return;
  awbSamplePos = {client_->GetCurrentBlock(), client_->GetCurrentFrame()};
  client_->SetFwb();
}

void CPkvdDoc::ShiftAwbSamplePos(int16_t block, int32_t delta) {
  if (awbSamplePos.frame == kAwbNotTaken || awbSamplePos.frame == kAwbReset || awbSamplePos.block != block) return;
  awbSamplePos.frame += delta;
}

}  // namespace pelmora
