#pragma once
// The WK-1 download converter: the recording header collected while it arrives (Wk1PkvHed),
// then the conversion steps of the frame conversion base (CPkvFcBase) for the download's
// conversion states. The same object converts a recording held in memory, fed in pieces of any
// size (AddHeader, AddFrames, End), through the same frame walk as a download. A recording of
// another header type takes its own header and time stamps in a class derived from it
// (CQvFcDlConverter); the walk, the frame steps and the end are this class's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelov56/FcDL/FcDlState.h"
#include "zelov56/FcDL/PkvFcBase.h"
#include "zelov56/IMC/ImcConverter.h"

namespace zelov56 {

class CFcDlConverter : public IImcConverter {
 public:
  CFcDlConverter(std::unique_ptr<CPkvFcBase> base, const ServerConfig& config = ServerConfig::V6());
  ~CFcDlConverter() override;
  CFcDlConverter(const CFcDlConverter&) = delete;
  CFcDlConverter& operator=(const CFcDlConverter&) = delete;

  // ---- the download's steps ----
  size_t AddHeader(const uint8_t* data, size_t size) override;
  bool HeaderComplete() const override;
  // The header in the recording's byte order.
  void SaveHeader(const std::string& path) override;
  void Prepare() override;
  const CGnBlks* BlockList() const override;
  // Each block's set from the first three records of the first list and the first two of the
  // second list that name the block (a record without data is no stamp), in host byte order;
  // block 0's further records are the event stamps of event recordings. Only when the
  // recording has time stamps.
  void TakeTimeStamps(const std::vector<CWkTmsData>& first, const std::vector<CWkTmsData>& second) override;
  void Begin() override;
  uint32_t GetRawFrameSize() const override { return base_->GetRawFrameSize(); }
  bool IsFrameSelected(int32_t block, int32_t frame, bool& forceEvent) const override;
  int64_t ConvertFrame(int32_t block, int32_t frame, const uint8_t* data, bool firstFrame, bool forceEvent) override;
  void* CopyPreview() override { return base_->CopyPreview(); }
  // The information text and the final AVI text; an AVI text that cannot be replaced leaves
  // the first one in the file and is reported as a warning.
  void Finish() override;
  void Close() override { base_->Close(); }

  // ---- a recording in memory ----
  // The time-stamp records AddHeader hands to TakeTimeStamps.
  void SetStampRecords(std::vector<CWkTmsData> first, std::vector<CWkTmsData> second);
  // The next header bytes (`used` of them taken); once the header is complete: Prepare, time
  // stamps, Begin. True when complete.
  bool AddHeader(const uint8_t* data, size_t size, size_t& used);
  // The next frame bytes; the frames processed so far.
  int32_t AddFrames(const uint8_t* data, size_t size);
  bool Done() const { return started_ && frames_.Done(); }
  // The preview buffer when a preview was made since the last call, else null.
  void* TakeInfo();
  // Finish when every frame was processed, then Close.
  void End();

  int32_t Total() const { return frames_.total; }
  int32_t Processed() const { return frames_.processed; }
  int32_t Written() const { return frames_.written; }
  uint64_t BytesWritten() const { return frames_.bytesWritten; }
  CPkvFcBase& Base() { return *base_; }
  // False when the AVI text could not be replaced at the end.
  bool TextReplaced() const { return textReplaced_; }

 protected:
  // For a derived class that collects a header of its own type: no WK-1 header.
  struct OwnHeader {};
  CFcDlConverter(std::unique_ptr<CPkvFcBase> base, OwnHeader);

 private:
  std::unique_ptr<CPkvFcBase> base_;
  std::unique_ptr<Wk1PkvHed> header_;
  bool started_ = false;
  std::vector<CWkTmsData> stamps1_, stamps2_;
  FcFramesRecord frames_;
  StFcQVstandard standard_;
  int32_t previewsTaken_ = 0;
  bool textReplaced_ = true;
};

// The factory of the V6 server: the WK-1 converter for the classes "Wk1FcSDC" and "Wk1FcGPU",
// no converter for any other class.
ImcConverterFactory FcDlConverterFactory(const ServerConfig& config = ServerConfig::V6());

}  // namespace zelov56
