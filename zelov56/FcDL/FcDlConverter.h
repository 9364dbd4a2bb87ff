#pragma once
// The WK-1 download converter the recording-data channel drives during FcSave: it collects the
// recording header, prepares the conversion base once the header is complete, then walks the
// frames of every block's save range as they arrive and hands each selected one to the base.
//
// Data replies need not hold whole frames: the bytes of a frame that straddles two replies are
// kept until the rest arrives, and a reply that holds the end of the header and the first
// frames hands those frames on. Frames past the recording's save total are ignored.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelov56/FcDL/FcFrameFeed.h"
#include "zelov56/FcDL/PkvFcBase.h"
#include "zelov56/IMC/ImcConverter.h"

namespace zelov56 {

class CFcDlConverter : public IImcConverter {
 public:
  CFcDlConverter(std::unique_ptr<CPkvFcBase> base, const ServerConfig& config = ServerConfig::V6());
  ~CFcDlConverter() override;

  bool AddHeader(const uint8_t* data, size_t size, size_t& used) override;
  // Writes the header in file byte order; the path's name loses the output's own extension
  // ("run.avi.pkh" becomes "run.pkh").
  void WriteHeaderFile(const std::string& path) override;
  // Returns the frames processed so far (converted or skipped by the frame selection).
  int32_t AddFrames(const uint8_t* data, size_t size) override;
  bool Done() const override;
  // The information text when every frame was processed, then closes the writer.
  void Finish() override;
  // The preview buffer after every PT_Rate written frames (never for types 6 to 8).
  void* TakeInfo() override;

  // The time-stamp records the node gathered for this download (the first and the second
  // list); each block's set is taken from them once the header is in, when the recording has
  // time stamps.
  void SetStampRecords(std::vector<CWkTmsData> first, std::vector<CWkTmsData> second);

  int32_t Total() const { return total_; }
  int32_t Processed() const { return processed_; }
  int32_t Written() const { return written_; }
  uint64_t BytesWritten() const { return bytesWritten_; }
  CPkvFcBase& Base() { return *base_; }
  // False when the AVI text could not be replaced at the end.
  bool TextReplaced() const { return textReplaced_; }

 private:
  void Start();
  void FillStampSets();
  void Frame(const uint8_t* data);

  std::unique_ptr<CPkvFcBase> base_;
  std::unique_ptr<Wk1PkvHed> header_;
  bool started_ = false;
  std::unique_ptr<CFcFrameFeed> feed_;
  std::vector<CWkTmsData> stamps1_, stamps2_;
  int32_t total_ = 0, processed_ = 0, written_ = 0;
  int32_t block_ = 0, frame_ = 0, blockEnd_ = -1;
  uint64_t bytesWritten_ = 0;
  uint32_t previewInterval_ = 0;
  bool previewReady_ = false;
  bool textReplaced_ = true;
};

// The factory of the V6 server: the WK-1 converter for the classes "Wk1FcSDC" and "Wk1FcGPU",
// no converter for any other class.
ImcConverterFactory FcDlConverterFactory(const ServerConfig& config = ServerConfig::V6());

}  // namespace zelov56
