#pragma once
// The frame list of a conversion: per block of the recording, the source frames to convert,
// the number each gets in the output and two marks per frame. When the conversion frame rate
// is lower than the recording's, frames are thinned: output frame i takes the source frame
// nearest to i × (recording rate / conversion rate). A block keeps runs from which each frame's
// numbers are computed, so a block of a million frames costs a few runs and its marks.

#include <cstdint>
#include <string>
#include <vector>

#include "common/BlockList.h"

namespace pelmora {

// Marks a frame number of "none" (automatic white balance).
inline constexpr int32_t kNoFrameLow = INT32_MIN;
inline constexpr int32_t kNoFrameHigh = INT32_MAX;

struct ConvFno {
  virtual ~ConvFno() = default;
  int32_t sourceFrame = 0;
  int32_t outputNumber = 0;
  bool firstMark = false;   // the output number is in the block's first marked list
  bool secondMark = false;  // ... in its second marked list
  int32_t index = 0;        // position in the block, from 0
};

// One run: for index k from startIndex on, output = firstOutput - startIndex + k and
// source = sourceOffset + round(recordingRate / conversionRate × (output - outputBase)),
// rounded half away from zero.
struct ConvFnoParam {
  virtual ~ConvFnoParam() = default;
  int32_t startIndex = 0;
  int32_t firstOutput = 0;
  int32_t recordingRate = 1;
  int32_t conversionRate = 1;
  int32_t sourceOffset = 0;
  int32_t outputBase = 0;
};

class ConvFnoBlock {
 public:
  // Appends the run with its start index set to the frame count; without `force`, nothing is
  // added when the last run already starts at or after the run's start index.
  void AddParam(const ConvFnoParam& run, bool force);
  // Appends a frame (a run must exist); the run starting at this index takes the frame's output
  // number as its first output number; marked output numbers join the marked lists.
  void AddFno(const ConvFno& frame);
  // The frame at an index (callers stay below FrameCount), and the same with a bound check.
  ConvFno GetFno(int32_t index) const;
  bool GetAt(int32_t index, ConvFno& out) const;
  // The run of an index; null when there is none.
  const ConvFnoParam* GetParam(int32_t index) const;
  int32_t GetSourceFrame(int32_t index) const;
  const ConvFnoParam* FindParam(int32_t index) const { return GetParam(index); }
  int32_t MapIndexToFrame(int32_t index) const { return GetSourceFrame(index); }
  // The first frame, in index order, with that source frame; false for another block number
  // or when none has it.
  bool FindBySourceFrame(int16_t blockNumber, int32_t sourceFrame, ConvFno& out) const;
  // Adds to `target` (which takes this block's number) every frame, in index order, whose
  // source frame lies in [first, last]; true when the target holds a frame.
  bool ExtractRange(int32_t first, int32_t last, ConvFnoBlock& target) const;

  int16_t blockNumber = 0;
  int32_t frameCount = 0;
  std::vector<int32_t> firstMarks;
  std::vector<int32_t> secondMarks;
  std::vector<ConvFnoParam> runs;
  std::string outputText;  // output numbers of the block's marked frames, "%ld " each
  std::string sourceText;  // their source frames

 private:
  size_t RunIndexOf(int32_t index) const;
  // Adds a frame of another block, starting a run from `run` when the frame comes from a run
  // other than the previous frame's.
  void AddFrameFrom(const ConvFno& frame, const ConvFnoParam& run, const void*& lastRun);
  friend class ConvFnoAllBlock;
  friend struct ConversionListBuilder;
};

class ConvFnoAllBlock {
 public:
  void Clear() { blocks_.clear(); }
  // Stores a copy of a block without its texts.
  void Add(const ConvFnoBlock& block);
  size_t GetCount() const { return blocks_.size(); }
  bool GetBlock(size_t i, ConvFnoBlock& out) const;
  bool GetBlockByNumber(int16_t number, ConvFnoBlock& out) const;
  bool FindBlock(int16_t number, ConvFnoBlock& out) const { return GetBlockByNumber(number, out); }
  const std::vector<ConvFnoBlock>& Blocks() const { return blocks_; }

 private:
  std::vector<ConvFnoBlock> blocks_;
};

// One conversion range of the document.
struct ConversionRange {
  int16_t block = 0;
  int32_t start = 0;
  int32_t end = -1;
};

// What the frame list asks of the recorded-file document.
class ConversionFrameSource {
 public:
  virtual ~ConversionFrameSource() = default;
  // The block list of the conversion (kind 0 single-block, 1 burst, 2 multi-block).
  virtual SBILIST GetConversionBlockList() = 0;
  // The ranges to convert; returns the number of frames they hold.
  virtual int64_t GetConversionRanges(std::vector<ConversionRange>& out) = 0;
  virtual std::vector<int32_t> GetEventFrames() = 0;
  // The trigger frame of a block (0 when none).
  virtual int32_t GetBlockTriggerFrame(int16_t block) = 0;
  // The frame of the automatic white balance; kNoFrameLow or kNoFrameHigh for none.
  virtual int32_t GetAwbFrame() = 0;
  // The conversion frame-rate setting (0: the recording's rate) and the recording's rate.
  virtual int32_t GetConvFrameRate() = 0;
  virtual int32_t GetRecordingFrameRate() = 0;
  // First and last frame of a burst recording.
  virtual int32_t GetFirstFrame() = 0;
  virtual int32_t GetLastFrame() = 0;
  // Output numbers of the trigger frames when frames are thinned.
  virtual std::vector<int32_t>& ThinnedTriggers() = 0;
  // JD recordings can be read at two time accuracies: the value now, false when it cannot be
  // read; setting it rebuilds the document's block lists.
  virtual bool GetTimeAccuracy(int& accuracy) = 0;
  virtual void SetTimeAccuracy(int accuracy) = 0;
};

// What a build leaves for the writer.
struct ConversionFrameLists {
  ConvFnoAllBlock conversion;          // the frames to convert, block by block
  SBILIST wholeRanges;                 // output-number ranges of the whole blocks
  SBILIST conversionRanges;            // output-number ranges of the conversion
  SBILIST otherAccuracyRanges;         // whole-block ranges at the other time accuracy (JD)
  std::string firstMarkedText;         // output numbers of the marked frames
  std::string secondMarkedText;        // their source frames
  int32_t awbOutput = kNoFrameHigh;    // output number of the white-balance frame
};

// Builds the lists and returns the number of frames to convert. When no frame is left, the
// user is told that the thinned frames miss the conversion ranges.
int64_t BuildConversionList(ConversionFrameSource& document, ConversionFrameLists& out);

}  // namespace pelmora
