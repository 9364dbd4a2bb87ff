#pragma once
// The recorded-file copy job: the conversion server copies a frame range of the open recording
// into a new recorded file in one call (WritePkvd) on the job's worker thread.
//
// The range counts frames from T0_OFFSET like every job: BEGIN_FRAME to END_FRAME when both
// are set and in order, else the whole recording; each end is kept within the recording.

#include "pkvdconv/ConverterBase.h"

namespace pkvdconv {

class ConverterPkvd : public ConverterBase {
 public:
  using ConverterBase::ConverterBase;
  ~ConverterPkvd() override;

  // Prepares the range and gives it to the destination; true.
  bool SetParameters() override;
  // Starts the worker that makes the copy; false when one exists already or cannot be made.
  bool Start() override;

  // The range to copy in the recording's own numbering (valid after SetParameters).
  int32_t FirstToCopy() const { return first_; }
  int32_t LastToCopy() const { return last_; }

 private:
  void CopyWorker();

  int32_t first_ = 0, last_ = 0;
};

}  // namespace pkvdconv
