#include "pelmora/conversion/ConvFrameList.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/src/TextScan.h"
#include "pelmora/conversion/ConversionTexts.h"
#include "pelmora/conversion/src/Rounding.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using detail::Printf;
using detail::RoundRatio;

namespace {

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

std::string Number(int64_t v) { return Printf("%lld ", static_cast<long long>(v)); }

bool Contains(const std::vector<int32_t>& list, int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

// --- ConvFnoBlock ---------------------------------------------------------------------------

void ConvFnoBlock::AddParam(const ConvFnoParam& run, bool force) {
  if (!force && !runs.empty() && runs.back().startIndex >= run.startIndex) return;
  ConvFnoParam r = run;
  r.startIndex = frameCount;
  runs.push_back(r);
}

void ConvFnoBlock::AddFno(const ConvFno& frame) {
  if (runs.empty()) return;  // a frame needs a run
  if (runs.back().startIndex == frameCount) runs.back().firstOutput = frame.outputNumber;
  ++frameCount;
  if (frame.firstMark) firstMarks.push_back(frame.outputNumber);
  if (frame.secondMark) secondMarks.push_back(frame.outputNumber);
}

size_t ConvFnoBlock::RunIndexOf(int32_t index) const {
  // The last run whose start index is at most the index.
  const auto it = std::upper_bound(runs.begin(), runs.end(), index,
                                   [](int32_t k, const ConvFnoParam& r) { return k < r.startIndex; });
  return it == runs.begin() ? 0 : static_cast<size_t>(it - runs.begin()) - 1;
}

const ConvFnoParam* ConvFnoBlock::GetParam(int32_t index) const {
  if (runs.empty() || index < runs.front().startIndex) return nullptr;
  return &runs[RunIndexOf(index)];
}

ConvFno ConvFnoBlock::GetFno(int32_t index) const {
  ConvFno f;
  f.index = index;
  const ConvFnoParam* r = GetParam(index);
  if (!r) return f;
  const int64_t output = int64_t{r->firstOutput} - r->startIndex + index;
  f.outputNumber = Clamp32(output);
  const int64_t n = output - r->outputBase;
  f.sourceFrame = Clamp32(int64_t{r->sourceOffset} +
                          (r->conversionRate > 0 ? RoundRatio(n, r->recordingRate, r->conversionRate) : n));
  f.firstMark = Contains(firstMarks, f.outputNumber);
  f.secondMark = Contains(secondMarks, f.outputNumber);
  return f;
}

bool ConvFnoBlock::GetAt(int32_t index, ConvFno& out) const {
  if (index < 0 || index >= frameCount) return false;
  out = GetFno(index);
  return true;
}

int32_t ConvFnoBlock::GetSourceFrame(int32_t index) const { return GetFno(index).sourceFrame; }

bool ConvFnoBlock::FindBySourceFrame(int16_t number, int32_t source, ConvFno& out) const {
  if (number != blockNumber) return false;
  // Within a run the source frames never decrease: search each run in turn.
  for (size_t i = 0; i < runs.size(); ++i) {
    const int32_t begin = runs[i].startIndex;
    const int32_t end = i + 1 < runs.size() ? runs[i + 1].startIndex : frameCount;
    int32_t lo = begin, hi = end;
    while (lo < hi) {
      const int32_t mid = lo + (hi - lo) / 2;
      if (GetSourceFrame(mid) < source) lo = mid + 1;
      else hi = mid;
    }
    if (lo < end && GetSourceFrame(lo) == source) {
      out = GetFno(lo);
      return true;
    }
  }
  return false;
}

void ConvFnoBlock::AddFrameFrom(const ConvFno& frame, const ConvFnoParam& run, const void*& lastRun) {
  if (lastRun != &run) {
    AddParam(run, true);
    lastRun = &run;
  }
  ConvFno f = frame;
  f.index = frameCount;
  AddFno(f);
}

bool ConvFnoBlock::ExtractRange(int32_t first, int32_t last, ConvFnoBlock& target) const {
  target.blockNumber = blockNumber;
  const void* lastRun = nullptr;
  for (size_t i = 0; i < runs.size(); ++i) {
    const int32_t end = i + 1 < runs.size() ? runs[i + 1].startIndex : frameCount;
    int32_t lo = runs[i].startIndex, hi = end;
    while (lo < hi) {  // the first frame of the run at or after `first`
      const int32_t mid = lo + (hi - lo) / 2;
      if (GetSourceFrame(mid) < first) lo = mid + 1;
      else hi = mid;
    }
    for (int32_t k = lo; k < end; ++k) {
      const ConvFno f = GetFno(k);
      if (f.sourceFrame > last) return target.frameCount > 0;
      target.AddFrameFrom(f, runs[i], lastRun);
    }
  }
  return target.frameCount > 0;
}

// --- ConvFnoAllBlock ------------------------------------------------------------------------

void ConvFnoAllBlock::Add(const ConvFnoBlock& block) {
  ConvFnoBlock copy = block;
  copy.outputText.clear();
  copy.sourceText.clear();
  blocks_.push_back(std::move(copy));
}

bool ConvFnoAllBlock::GetBlock(size_t i, ConvFnoBlock& out) const {
  if (i >= blocks_.size()) return false;
  out = blocks_[i];
  return true;
}

bool ConvFnoAllBlock::GetBlockByNumber(int16_t number, ConvFnoBlock& out) const {
  for (const ConvFnoBlock& b : blocks_) {
    if (b.blockNumber == number) {
      out = b;
      return true;
    }
  }
  return false;
}

// --- building the list ----------------------------------------------------------------------

struct ConversionListBuilder {
  ConversionFrameSource& doc;
  int32_t R = 0;  // recording rate
  int32_t C = 0;  // conversion rate, at most R
  int32_t awbFrame = kNoFrameLow;

  static void SetRecordRange(SBIITEM& record, int32_t start, int32_t end) {
    record.recStart = record.dlStart = start;
    record.recEnd = record.dlEnd = end;
    record.dlStartSet = record.dlEndSet = 1;
  }

  void TakeAwb(int32_t source, int32_t output, int32_t& awbOutput) const {
    const bool set = awbFrame != kNoFrameLow && awbFrame != kNoFrameHigh;
    if (awbOutput == kNoFrameHigh && set && source >= awbFrame) awbOutput = output;
  }

  // One record of a burst recording: frames start .. start + length, numbered on from `base`.
  bool AddThinnedRun(int32_t length, int32_t start, int32_t& base, ConvFnoBlock& block,
                     SBIITEM& record, int32_t& awbOutput) const {
    ConvFnoParam run;
    run.recordingRate = R;
    run.conversionRate = C;
    run.sourceOffset = start;
    run.outputBase = base;
    block.AddParam(run, true);
    const double ratio = static_cast<double>(C) / R;
    const int64_t from = static_cast<int64_t>(std::trunc(ratio * 0 - 1));
    const int64_t to = static_cast<int64_t>(std::trunc(ratio * length + 1));
    bool taken = false;
    for (int64_t i = from; i <= to; ++i) {
      const int64_t m = RoundRatio(i, R, C);
      if (m < 0 || m > length) continue;
      ConvFno f;
      f.sourceFrame = Clamp32(start + m);
      f.outputNumber = Clamp32(i + base);
      if (!taken) {
        f.firstMark = true;
        block.outputText = Number(f.outputNumber);
        block.sourceText = Number(f.sourceFrame);
        record.recStart = record.dlStart = f.outputNumber;
        record.dlStartSet = 1;
      }
      record.recEnd = record.dlEnd = f.outputNumber;
      record.dlEndSet = 1;
      TakeAwb(f.sourceFrame, f.outputNumber, awbOutput);
      f.index = block.frameCount;
      block.AddFno(f);
      taken = true;
    }
    if (taken) base = block.frameCount;
    return taken;
  }

  // One block of a single- or multi-block recording over frames first .. last.
  bool AddThinnedBlock(int32_t first, int32_t last, std::vector<int32_t>& events,
                       ConvFnoBlock& block, int32_t& awbOutput) const {
    ConvFnoParam run;
    run.recordingRate = R;
    run.conversionRate = C;
    block.AddParam(run, true);
    const int32_t trigger = doc.GetBlockTriggerFrame(block.blockNumber);
    if (trigger == 0 && C != R) doc.ThinnedTriggers().push_back(0);
    const double ratio = static_cast<double>(C) / R;
    const int64_t from = static_cast<int64_t>(std::trunc(ratio * first - 1));
    const int64_t to = static_cast<int64_t>(std::trunc(ratio * last + 1));
    bool secondDone = false;
    int64_t nextEvent = events.empty() ? INT64_MAX : *std::min_element(events.begin(), events.end());
    for (int64_t i = from; i <= to; ++i) {
      const int64_t w = RoundRatio(i, R, C);
      if (w < first || w > last) continue;
      ConvFno f;
      f.sourceFrame = Clamp32(w);
      f.outputNumber = Clamp32(i);
      if (i == 0) {
        f.firstMark = true;
      } else if (!secondDone && trigger != 0 && w >= trigger) {
        f.secondMark = true;
        secondDone = true;
        if (C != R) doc.ThinnedTriggers().push_back(f.outputNumber);
      }
      if (w >= nextEvent) {  // events between converted frames mark the next converted one
        for (auto it = events.begin(); it != events.end();) {
          if (*it > w) {
            ++it;
            continue;
          }
          f.firstMark = true;
          block.sourceText += Number(w);
          block.outputText += Number(i);
          it = events.erase(it);
        }
        nextEvent = events.empty() ? INT64_MAX : *std::min_element(events.begin(), events.end());
      }
      TakeAwb(f.sourceFrame, f.outputNumber, awbOutput);
      f.index = block.frameCount;
      block.AddFno(f);
    }
    return block.frameCount > 0;
  }

  bool BuildWholeBlockLists(const SBILIST& blockList, ConvFnoAllBlock& whole, SBILIST& ranges,
                            ConversionFrameLists& out) {
    std::vector<ConversionRange> conv;
    if (doc.GetConversionRanges(conv) <= 0) return false;
    ranges = blockList;
    out.firstMarkedText.clear();
    out.secondMarkedText.clear();
    out.awbOutput = kNoFrameHigh;
    if (blockList.kind == SBILIST::kBurst) {
      ConvFnoBlock block;
      block.blockNumber = 0;
      int32_t base = 0;
      for (size_t i = 0; i < blockList.blocks.size(); ++i) {
        const SBIITEM& rec = blockList.blocks[i];
        AddThinnedRun(Clamp32(int64_t{rec.recEnd} - rec.recStart), rec.recStart, base, block,
                      ranges.blocks[i], out.awbOutput);
        out.firstMarkedText += block.outputText;
        out.secondMarkedText += block.sourceText;
      }
      whole.Add(block);
      return true;
    }
    std::vector<int32_t> events = doc.GetEventFrames();
    const bool single = blockList.kind != SBILIST::kBurst && blockList.kind != SBILIST::kMultiTrigger;
    doc.ThinnedTriggers().clear();
    for (size_t i = 0; i < blockList.blocks.size(); ++i) {
      const SBIITEM& rec = blockList.blocks[i];
      int32_t first = rec.recStart, last = rec.recEnd;
      if (single && blockList.blocks.size() == 1) {
        // Events outside the recorded range widen it to the first one before and the last
        // one after.
        for (int32_t e : events) {
          if (e < rec.recStart) {
            first = e;
            break;
          }
        }
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
          if (*it > rec.recEnd) {
            last = *it;
            break;
          }
        }
      }
      ConvFnoBlock block;
      block.blockNumber = static_cast<int16_t>(i);
      AddThinnedBlock(first, last, events, block, out.awbOutput);
      SBIITEM& record = ranges.blocks[i];
      record.ClearRange();
      if (block.frameCount > 0)
        SetRecordRange(record, block.GetFno(0).outputNumber,
                       block.GetFno(block.frameCount - 1).outputNumber);
      out.firstMarkedText += block.outputText;
      out.secondMarkedText += block.sourceText;
      whole.Add(block);
    }
    return true;
  }

  int64_t RestrictToRanges(const SBILIST& blockList, const ConvFnoAllBlock& whole,
                           const SBILIST& wholeRanges, ConversionFrameLists& out) {
    std::vector<ConversionRange> conv;
    doc.GetConversionRanges(conv);
    const bool burst = blockList.kind == SBILIST::kBurst;
    out.conversionRanges = wholeRanges;
    if (!burst)
      for (SBIITEM& r : out.conversionRanges.blocks) r.ClearRange();
    int64_t frames = 0;
    for (const ConversionRange& range : conv) {
      if (range.block == -1 || range.end < range.start) continue;
      const SBIITEM* record = blockList.FindBlock(range.block);
      if (!burst && (!record || !record->IsRangeValid())) continue;
      const int32_t lo = burst ? doc.GetFirstFrame() : record->recStart;
      const int32_t hi = burst ? doc.GetLastFrame() : record->recEnd;
      const int32_t start = std::clamp(range.start, lo, std::max(lo, hi));
      const int32_t end = std::clamp(range.end, lo, std::max(lo, hi));
      ConvFnoBlock source, extracted;
      if (!whole.GetBlockByNumber(burst ? 0 : range.block, source)) continue;
      if (!source.ExtractRange(start, end, extracted)) continue;
      const int32_t firstOut = extracted.GetFno(0).outputNumber;
      const int32_t lastOut = extracted.GetFno(extracted.frameCount - 1).outputNumber;
      if (burst) {
        for (size_t i = 0; i < out.conversionRanges.blocks.size() && i < blockList.blocks.size(); ++i) {
          SBIITEM& r = out.conversionRanges.blocks[i];
          const SBIITEM& rec = blockList.blocks[i];
          ConvFno a, b;
          int32_t rs = r.recStart, re = r.recEnd;
          if (extracted.FindBySourceFrame(extracted.blockNumber, rec.recStart, a) &&
              extracted.FindBySourceFrame(extracted.blockNumber, rec.recEnd, b)) {
            rs = a.outputNumber;
            re = b.outputNumber;
          }
          rs = std::max(rs, firstOut);
          re = std::min(re, lastOut);
          if (re < rs)
            r.ClearRange();
          else
            SetRecordRange(r, rs, re);
        }
        // The frames in the order of the document's blocks.
        ConvFnoBlock ordered;
        ordered.blockNumber = extracted.blockNumber;
        const void* lastRun = nullptr;
        for (const SBIITEM& rec : blockList.blocks) {
          for (int64_t s = rec.recStart; s <= rec.recEnd; ++s) {
            ConvFno f;
            if (!extracted.FindBySourceFrame(extracted.blockNumber, Clamp32(s), f)) continue;
            ordered.AddFrameFrom(f, *extracted.GetParam(f.index), lastRun);
          }
        }
        extracted = std::move(ordered);
      } else {
        for (SBIITEM& r : out.conversionRanges.blocks)
          if (r.blockNo == range.block) SetRecordRange(r, firstOut, lastOut);
      }
      out.conversion.Add(extracted);
      frames += extracted.frameCount;
    }
    return frames;
  }

  std::string RangesText(const SBILIST& blockList) {
    std::vector<ConversionRange> conv;
    doc.GetConversionRanges(conv);
    std::string text = " ";
    const bool multi = blockList.kind == SBILIST::kMultiTrigger;
    for (const ConversionRange& r : conv) {
      if (r.block == -1 || r.end < r.start) continue;
      if (multi)
        text += "\n" + Printf(ConversionText(kIdsBlockRangeFormat).c_str(), r.block + 1,
                              static_cast<long>(r.start), r.block + 1, static_cast<long>(r.end)) +
                "\n";
      else
        text += " " + Printf(ConversionText(kIdsRangeFormat).c_str(), static_cast<long>(r.start),
                             static_cast<long>(r.end)) +
                " ";
    }
    return text;
  }
};

int64_t BuildConversionList(ConversionFrameSource& document, ConversionFrameLists& out) {
  out = ConversionFrameLists();
  SBILIST blockList = document.GetConversionBlockList();
  if (blockList.blocks.empty()) return 0;
  ConversionListBuilder b{document};
  b.R = document.GetRecordingFrameRate();
  b.C = document.GetConvFrameRate();
  if (b.C <= 0 || b.C > b.R) b.C = b.R;
  b.awbFrame = document.GetAwbFrame();
  int64_t frames = 0;
  if (b.R > 0) {
    ConvFnoAllBlock whole;
    if (b.BuildWholeBlockLists(blockList, whole, out.wholeRanges, out))
      frames = b.RestrictToRanges(blockList, whole, out.wholeRanges, out);

    // JD recordings: the whole-block ranges at the other time accuracy as well; the accuracy
    // read before is put back afterwards.
    int accuracy = 0;
    if (document.GetTimeAccuracy(accuracy)) {
      document.SetTimeAccuracy(0);
      const SBILIST other = document.GetConversionBlockList();
      if (!other.blocks.empty()) {
        ConversionFrameLists scratch;
        ConvFnoAllBlock otherWhole;
        b.BuildWholeBlockLists(other, otherWhole, out.otherAccuracyRanges, scratch);
      }
      document.SetTimeAccuracy(accuracy);
    }
  }
  if (frames == 0) {
    const int id = blockList.kind == SBILIST::kBurst ? kIdsNoThinnedBurstFrame : kIdsNoThinnedFrame;
    platform::window::messageBox(Printf(ConversionText(id).c_str(), b.RangesText(blockList).c_str()));
  }
  return frames;
}

}  // namespace pelmora
