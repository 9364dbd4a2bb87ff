#include "pelmora/conversion/FcParam.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "common/FrameTime.h"
#include "common/src/TextScan.h"
#include "pelmora/conversion/ConversionTexts.h"
#include "pelmora/conversion/ConvoyaJob.h"
#include "pelmora/conversion/OutputTypes.h"
#include "pelmora/conversion/src/Rounding.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

namespace fs = std::filesystem;

namespace {

int32_t Clamp32(double v) {
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::clamp(v, double{INT32_MIN}, double{INT32_MAX}));
}

int64_t RoundHalfAway(double v) { return static_cast<int64_t>(std::round(v)); }

bool IsUnsetBegin(double t) { return t == kUnsetBeginTime; }
bool IsUnsetEnd(double t) { return t == kUnsetEndTime; }

std::mutex& StateLock() {
  static std::mutex m;
  return m;
}
std::array<std::string, 6>& StateTexts() {
  static std::array<std::string, 6> texts;
  return texts;
}
bool& StateTextsLoaded() {
  static bool loaded = false;
  return loaded;
}

// The block test: how [begin, end] relates to the block's [blockBegin, blockEnd].
bool BlockTest(double begin, double end, RangeChkSts& s) {
  const bool inverted = end < begin && !(begin == 0 && end == -1);
  const double lo = std::max(begin, s.blockBegin);
  const double hi = std::min(end, s.blockEnd);
  if (inverted || hi < lo) {
    s.begin.status = 2;
    s.end.status = 2;
    return false;
  }
  s.SetBegin(lo, begin < lo ? 1 : 0);
  s.SetEnd(hi, end > hi ? 1 : 0);
  return s.begin.status == 0 && s.end.status == 0;
}

}  // namespace

void LoadStateTexts() {
  static constexpr int kIds[] = {kIdsStateNotConverting, kIdsStateConverting, kIdsStateFinished,
                                 kIdsStateFailed,        kIdsStateStopped,    kIdsStateInvalidRange};
  std::lock_guard lock(StateLock());
  for (size_t i = 0; i < StateTexts().size(); ++i) StateTexts()[i] = ConversionText(kIds[i]);
  StateTextsLoaded() = true;
}

// --- FCParam --------------------------------------------------------------------------------

FCParam::FCParam(FcSourceDocument* document, int mode, const FcJobSettings& settings)
    : sourceDocument(document) {
  if (document) {
    SetSourcePath(document->GetPathName());
    frameRate = document->GetFrameRate();
    if (mode == 1) SetSpanFromDocument(*document, true);
    triggerText = document->GetTriggerText();
  }
  type = FCTypeFromSettings(settings.conversion);
}

void FCParam::InitFromScene(const FcSceneSource& scene, const FcJobSettings& settings) {
  sourceDocument = scene.document;
  SetSourcePath(scene.filePath);
  frameRate = scene.frameRate;
  blockList = scene.blockList;
  if (blockList.HasBlocks()) {
    SetFirstFrame(scene.beginFrame);
    SetLastFrame(scene.endFrame);
    SetRangeBeginFrame(scene.beginFrame);
    SetRangeEndFrame(scene.endFrame);
  } else {
    firstTime = kUnsetBeginTime;
    lastTime = kUnsetEndTime;
    SetRangeBeginTime(scene.beginTime, 0);
    SetRangeEndTime(scene.endTime, 0);
    if (!IsUnsetBegin(rangeBeginTime)) rangeBeginFrame = scene.beginFrame;
    if (!IsUnsetEnd(rangeEndTime)) rangeEndFrame = scene.endFrame;
  }
  type = FCTypeFromSettings(settings.conversion);
  SetOutputFolder(settings.outputFolder);
  saveName.clear();
  MakeOutputName();
  if (scene.document) {
    sourceText1 = scene.document->GetSourceText1();
    sourceText2 = scene.document->GetSourceText2();
    sourceValue = scene.document->GetSourceValue();
    triggerText = scene.document->GetTriggerText();
  }
}

void FCParam::SetSpanFromDocument(const FcSourceDocument& document, bool withRange) {
  blockList = document.GetBlockList();
  if (!blockList.HasBlocks() || blockList.GetCount() < 2) {
    SetFirstFrame(document.GetFirstPos().frame);
    SetLastFrame(document.GetLastPos().frame);
    if (withRange) {
      SetRangeBeginFrame(document.GetRangeStartPos().frame);
      SetRangeEndFrame(document.GetRangeEndPos().frame);
    }
    return;
  }
  int32_t lo = INT32_MAX, hi = INT32_MIN, dlo = INT32_MAX, dhi = INT32_MIN;
  for (const SBIITEM& b : blockList.blocks) {
    if (b.IsRangeValid()) {
      lo = std::min(lo, b.recStart);
      hi = std::max(hi, b.recEnd);
    }
    if (b.IsDownloadRangeValid()) {
      dlo = std::min(dlo, b.GetStartFrame());
      dhi = std::max(dhi, b.GetEndFrame());
    }
  }
  if (lo <= hi) {
    SetFirstFrame(lo);
    SetLastFrame(hi);
  }
  if (withRange && dlo <= dhi) {
    SetRangeBeginFrame(dlo);
    SetRangeEndFrame(dhi);
  }
}

void FCParam::NoteRangeApplied() {
  rangeApplied = 1;
  rangeMode = blockList.kind == SBILIST::kMultiTrigger && blockList.GetCount() > 1 ? 1 : 0;
}

void FCParam::SetFirstFrame(int32_t frame) {
  firstFrame = frame;
  firstTime = FrameToTime(frame, frameRate);
}

void FCParam::SetLastFrame(int32_t frame) {
  lastFrame = frame;
  lastTime = FrameToTime(frame, frameRate);
}

void FCParam::SetRangeBeginFrame(int32_t frame) {
  rangeBeginFrame = frame;
  rangeBeginTime = frame == kRangeFromFirst ? kUnsetBeginTime : FrameToTime(frame, frameRate);
}

void FCParam::SetRangeEndFrame(int32_t frame) {
  rangeEndFrame = frame;
  rangeEndTime = frame == kRangeToLast ? kUnsetEndTime : FrameToTime(frame, frameRate);
}

void FCParam::SetRangeBeginTime(double time, int32_t status) {
  rangeBeginTime = time;
  beginStatus = status;
  rangeBeginFrame = IsUnsetBegin(time) ? kRangeFromFirst : TimeToFrame(time, frameRate);
}

void FCParam::SetRangeEndTime(double time, int32_t status) {
  rangeEndTime = time;
  endStatus = status;
  rangeEndFrame = IsUnsetEnd(time) ? kRangeToLast : TimeToFrame(time, frameRate);
}

void FCParam::SetSourcePath(const std::string& path) {
  sourcePath = path;
  const fs::path p(path);
  if (p.has_stem()) sourceName = p.stem().string();
}

void FCParam::SetOutputFolder(const std::string& folder) {
  outputFolder = folder;
  std::string trimmed = folder;
  if (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  const size_t slash = trimmed.rfind('/');
  folderName = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string FCParam::GetStateText() const {
  {
    std::lock_guard lock(StateLock());
    if (StateTextsLoaded())
      return state >= 0 && state < 6 ? StateTexts()[static_cast<size_t>(state)] : std::string();
  }
  LoadStateTexts();
  return GetStateText();
}

std::string FCParam::GetExtension() const { return GetFileExtension(type); }

std::string FCParam::GetOutputPath() const {
  std::string path = outputFolder;
  if (path.empty() || path.back() != '/') path += '/';
  return path + saveName;
}

std::string FCParam::GetFrameFileName(long n) const {
  if (!IsSequenceType()) return GetOutputPath();
  return GetOutputPath() + "/" +
         detail::Printf(ConversionText(kIdsFrameFileFormat).c_str(), saveName.c_str(), n,
                        GetExtension().c_str());
}

bool FCParam::IsSequenceType() const { return pelmora::IsSequenceType(type.type); }

double FCParam::FrameToTime(int32_t frame, int rate) const {
  if (blockList.HasBlocks() && blockList.kind == SBILIST::kBurst)
    return FrameToSecondsInList(blockList, rate, frame);
  return FrameToSeconds(rate, frame);
}

int32_t FCParam::TimeToFrame(double time, int rate) const {
  if (blockList.HasBlocks() && blockList.kind == SBILIST::kBurst)
    return SecondsToFrame(blockList, rate, time);
  if (rate <= 0) return 0;
  return Clamp32(static_cast<double>(RoundHalfAway(time * rate)));
}

int64_t FCParam::CountFramesToConvert() const {
  const int32_t c = type.type == 5 ? 0 : type.convFrameRate;
  const int32_t r = frameRate;
  const bool thin = c > 0 && r > 0 && c <= r;
  // The frames the thinning keeps, as the frame list takes them.
  auto count = [&](int64_t lo, int64_t hi) -> int64_t {
    if (thin) return detail::ThinnedFrameCount(lo, hi, r, c);
    return hi >= lo ? hi - lo + 1 : 0;
  };
  if (!blockList.HasBlocks()) {
    const int64_t lo = rangeBeginFrame == kRangeFromFirst ? firstFrame : rangeBeginFrame;
    const int64_t hi = rangeEndFrame == kRangeToLast ? lastFrame : rangeEndFrame;
    return count(lo, hi);
  }
  int64_t total = 0;
  for (const SBIITEM& b : blockList.blocks) {
    if (!b.IsRangeValid()) continue;
    int64_t lo = IsUnsetBegin(requestedBegin) ? b.recStart : TimeToFrame(requestedBegin, r);
    int64_t hi = IsUnsetEnd(requestedEnd) ? b.recEnd : TimeToFrame(requestedEnd, r);
    lo = std::max<int64_t>(lo, b.recStart);
    hi = std::min<int64_t>(hi, b.recEnd);
    total += count(lo, hi);
  }
  return total;
}

bool FCParam::RangeInsideBlocks() const {
  if (blockList.kind != SBILIST::kBurst) return true;
  auto inBlock = [&](int32_t f) {
    for (const SBIITEM& b : blockList.blocks)
      if (b.IsRangeValid() && b.recStart <= f && f <= b.recEnd) return true;
    return false;
  };
  return inBlock(rangeBeginFrame) && inBlock(rangeEndFrame);
}

bool FCParam::CheckRange(double begin, double end, bool rangesAsTimes, SceneRangeSts& result) const {
  if (!blockList.HasBlocks() || !sourceDocument) return true;
  std::vector<const SBIITEM*> valid;
  for (const SBIITEM& b : blockList.blocks)
    if (b.IsRangeValid()) valid.push_back(&b);
  std::vector<RangeChkSts> entries;
  bool ok = true;
  if (blockList.kind == SBILIST::kMultiTrigger && blockList.GetCount() > 1) {
    for (const SBIITEM* b : valid) {
      RangeChkSts s(b->blockNo);
      s.blockBegin = FrameToSeconds(frameRate, b->recStart);
      s.blockEnd = FrameToSeconds(frameRate, b->recEnd);
      ok = BlockTest(begin, end, s) && ok;
      entries.push_back(s);
    }
  } else if (blockList.kind == SBILIST::kBurst && rangesAsTimes) {
    for (size_t i = 0; i < valid.size(); ++i) {
      RangeChkSts s(valid[i]->blockNo);
      s.blockBegin = FrameToTime(valid[i]->recStart, frameRate);
      s.blockEnd = FrameToTime(valid[i]->recEnd, frameRate);
      const bool hasPrev = i > 0, hasNext = i + 1 < valid.size();
      const double nextBegin = hasNext ? FrameToTime(valid[i + 1]->recStart, frameRate) : 0;
      double b = begin, e = end;
      if (hasPrev && b < FrameToTime(valid[i - 1]->recEnd, frameRate)) b = s.blockBegin;
      if (hasNext && e > nextBegin) e = s.blockEnd;
      const bool endsBeforeBegin = s.blockEnd < b && (!hasNext || end < nextBegin);
      const bool missed = e < s.blockBegin || b > s.blockEnd;
      if (!endsBeforeBegin && missed) {
        s.SetBegin(0, 2);
        s.SetEnd(-1, 2);
      } else {
        ok = BlockTest(b, e, s) && ok;
      }
      entries.push_back(s);
    }
  } else {
    return true;
  }
  if (!ok) result.blocks.insert(result.blocks.end(), entries.begin(), entries.end());
  return ok;
}

bool FCParam::SnapRangeToBlocks(double& begin, double& end, bool times, int which) const {
  if (blockList.kind != SBILIST::kBurst || !sourceDocument) return true;
  const SBILIST docList = sourceDocument->GetBlockList();
  if (docList.GetCount() != blockList.GetCount()) return true;
  double b = times ? TimeToFrame(begin, frameRate) : begin;
  double e = times ? TimeToFrame(end, frameRate) : end;
  bool moved = false;
  for (int i = 0; i < blockList.GetCount(); ++i) {
    const SBIITEM& job = blockList.blocks[static_cast<size_t>(i)];
    const SBIITEM& doc = docList.blocks[static_cast<size_t>(i)];
    if (!job.IsRangeValid() || !doc.IsRangeValid()) continue;
    auto inDoc = [&](double f) { return doc.recStart <= f && f <= doc.recEnd; };
    auto inJob = [&](double f) { return job.recStart <= f && f <= job.recEnd; };
    if (inDoc(b) && !inJob(b) && inDoc(e) && !inJob(e)) {
      begin = times ? firstTime : firstFrame;
      end = times ? lastTime : lastFrame;
      return false;
    }
    if ((which == 0 || which == 1) && inDoc(b) && !inJob(b)) {
      for (int k = i + 1; k < blockList.GetCount(); ++k) {
        const SBIITEM& next = blockList.blocks[static_cast<size_t>(k)];
        if (!next.IsRangeValid()) continue;
        b = next.recStart;
        moved = true;
        break;
      }
    }
    if ((which == 0 || which == 2) && inDoc(e) && !inJob(e)) {
      e = job.recEnd;
      moved = true;
    }
  }
  begin = times ? FrameToTime(static_cast<int32_t>(b), frameRate) : b;
  end = times ? FrameToTime(static_cast<int32_t>(e), frameRate) : e;
  return !moved;
}

void FCParam::MakeOutputName() {
  const std::string folder = ulvo::AddTrailingBackslash(outputFolder);
  const std::string extension = GetExtension();
  const fs::path save(saveName);
  const std::string stem = save.has_extension() ? save.stem().string() : saveName;
  if (!IsSequenceType()) {
    std::error_code e;
    const bool taken = !stem.empty() && fs::exists(folder + stem + "." + extension, e);
    if (stem.empty() || taken)
      saveName = MakeFreeOutputName(folder, sourceName, "." + extension) + "." + extension;
    else
      saveName = stem + "." + extension;
    return;
  }
  saveName = stem;
  std::error_code e;
  if (saveName.empty() || fs::is_directory(folder + saveName, e))
    saveName = MakeFreeOutputName(folder, sourceName, "");
}

// --- ContFCParams ---------------------------------------------------------------------------

void ContFCParams::ClearList() {
  jobs.clear();
  typeApplied = 0;
  folderApplied = 0;
}

FCParam& ContFCParams::JobAt(int index) { return jobs.at(static_cast<size_t>(index)); }

bool ContFCParams::GetAppliedRange(double& begin, double& end) const {
  begin = common.rangeBeginTime;
  end = common.rangeEndTime;
  return rangeApplied != 0;
}

bool ContFCParams::GetAppliedType(FCTypeParam& t) const {
  t = common.type;
  return typeApplied != 0;
}

bool ContFCParams::GetAppliedFolder(std::string& folder) const {
  folder = common.outputFolder;
  return folderApplied != 0;
}

bool ContFCParams::GetAppliedFolderName(std::string& name) const {
  name = common.folderName;
  return folderApplied != 0;
}

void ContFCParams::GetTickedSpan(double& first, double& last) const {
  bool any = false;
  for (const FCParam& j : jobs) {
    if (!j.ticked) continue;
    const double f = rangesAsTimes ? j.firstTime : j.firstFrame;
    const double l = rangesAsTimes ? j.lastTime : j.lastFrame;
    first = any ? std::min(first, f) : f;
    last = any ? std::max(last, l) : l;
    any = true;
  }
  if (!any) first = last = 0;
}

void ContFCParams::ApplyRange(double begin, double end) {
  common.rangeBeginTime = begin;
  common.rangeEndTime = end;
  common.beginStatus = common.endStatus = 0;
  const double unsetBegin = rangesAsTimes ? kUnsetBeginTime : kRangeFromFirst;
  const double unsetEnd = rangesAsTimes ? kUnsetEndTime : kRangeToLast;
  for (FCParam& j : jobs) {
    if (!j.ticked) continue;
    const double spanFirst = rangesAsTimes ? j.firstTime : j.firstFrame;
    const double spanLast = rangesAsTimes ? j.lastTime : j.lastFrame;
    double lo = std::max(begin, spanFirst);
    double hi = std::min(end, spanLast);
    int32_t bs = 2, es = 2;
    if (hi < lo) {
      lo = spanFirst;
      hi = spanLast;
    } else {
      bs = begin == unsetBegin ? 0 : (begin < lo ? 1 : 0);
      es = end == unsetEnd ? 0 : (end > hi ? 1 : 0);
    }
    if (rangesAsTimes) {
      double b = lo, e = hi, dummy = hi, dummy2 = lo;
      const bool beginKept = j.SnapRangeToBlocks(b, dummy, true, 1);
      const bool endKept = j.SnapRangeToBlocks(dummy2, e, true, 2);
      j.requestedBegin = begin;
      j.requestedEnd = end;
      j.SetRangeBeginTime(b, beginKept ? bs : 1);
      j.SetRangeEndTime(e, endKept ? es : 1);
    } else {
      if (begin != unsetBegin) {
        double b = lo, ignored = hi;
        const bool kept = j.SnapRangeToBlocks(b, ignored, false, 1);
        j.SetRangeBeginFrame(Clamp32(b));
        j.beginStatus = kept ? bs : 1;
      } else {
        j.SetRangeBeginTime(kUnsetBeginTime, 0);
      }
      if (end != unsetEnd) {
        double ignored = lo, e = hi;
        const bool kept = j.SnapRangeToBlocks(ignored, e, false, 2);
        j.SetRangeEndFrame(Clamp32(e));
        j.endStatus = kept ? es : 1;
      } else {
        j.SetRangeEndTime(kUnsetEndTime, 0);
      }
      j.requestedBegin = j.rangeBeginTime;
      j.requestedEnd = j.rangeEndTime;
    }
    j.NoteRangeApplied();
  }
  rangeApplied = 1;
}

void ContFCParams::ApplyType(const FCTypeParam& t) {
  common.type = t;
  for (FCParam& j : jobs) {
    if (!j.ticked) continue;
    const std::string before = j.GetExtension();
    j.type = t;
    if (j.GetExtension() != before) j.MakeOutputName();
  }
  typeApplied = 1;
}

void ContFCParams::ApplyFolder(const std::string& folder) {
  common.SetOutputFolder(folder);
  for (FCParam& j : jobs) {
    if (!j.ticked) continue;
    const bool changed = j.outputFolder != folder;
    j.SetOutputFolder(folder);
    if (changed) j.MakeOutputName();
  }
  folderApplied = 1;
}

bool ContFCParams::CheckRanges(double begin, double end, std::vector<SceneRangeSts>& failures) const {
  bool ok = true;
  for (const FCParam& j : jobs) {
    if (!j.ticked) continue;
    const double b = rangesAsTimes ? begin : j.FrameToTime(Clamp32(begin), j.frameRate);
    const double e = rangesAsTimes ? end : j.FrameToTime(Clamp32(end), j.frameRate);
    SceneRangeSts s;
    s.name = j.sourceName;
    if (!j.CheckRange(b, e, rangesAsTimes, s)) {
      failures.push_back(s);
      ok = false;
    }
  }
  return ok;
}

}  // namespace pelmora
