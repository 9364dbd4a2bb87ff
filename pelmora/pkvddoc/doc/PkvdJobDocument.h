#pragma once
// The recorded-file document as the conversion dialogs see it: the source of a conversion job,
// the answers the save dialog's checks ask for (image kinds the recording holds, its files,
// its trigger mode) and the figures of the output size estimate (frame length, device type).

#include <cstdint>
#include <string>

#include "pelmora/conversion/FcParam.h"
#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/FileSizeChk.h"

namespace pelmora {

class CPkvdDoc;
class ConvertingHost;

class PkvdJobDocument : public FcSourceDocument, public FcJobDocument, public SizeCheckDocument {
 public:
  explicit PkvdJobDocument(CPkvdDoc& doc) : doc_(doc) {}

  // --- FcSourceDocument ---
  std::string GetPathName() const override;
  int GetFrameRate() const override;
  SBILIST GetBlockList() const override;
  FramePos GetFirstPos() const override;
  FramePos GetLastPos() const override;
  FramePos GetRangeStartPos() const override;
  FramePos GetRangeEndPos() const override;
  std::string GetTriggerText() const override;

  // --- FcJobDocument ---
  void GetOutputImageSize(int32_t& width, int32_t& height) override;
  bool IsOlderRecorder() override;
  int32_t GetConvImageSize(int16_t kind) override;
  int GetFileCount() override;
  bool HasWaveData() override { return false; }
  std::string GetWaveFilePath() override { return {}; }
  std::string GetTriggerModeText() override { return GetTriggerText(); }
  // Writes the job's parameter file: the document's settings with the job's range, type and
  // codec (the document keeps its own); false when the file is not written.
  bool SaveJobConvParam(const FCParam& job, const std::string& path) override;
  SizeCheckDocument* GetSizeCheckDocument() override { return this; }

  // Converts the recording with the job's range, output type, codec and output name through
  // the writers (their notifications go to the host); the document keeps its own settings.
  // 1 when the conversion succeeded.
  int ConvertJob(const FCParam& job, ConvertingHost& host);
  // The recording takes the job's range, conversion-type settings and output path (a sequence's
  // folder is made); ConvertJob puts the recording's own back when it ends.
  void PrepareJobDocument(const FCParam& job);
  CPkvdDoc& Document() const { return doc_; }
  // The document's position of a frame of a job's range: its begin (end false) or its end.
  FramePos JobPos(int32_t frame, bool end) const;

  // --- SizeCheckDocument ---
  int GetDocType() const override { return 7; }
  int64_t GetFrameLength() override;
  std::string GetDeviceTypeText() override;
  bool GetHeadVariant() override;
  std::string GetCameraInfoText() override;

 private:
  // The recording's ranges become the job's: with range mode 1 every block converts the job's
  // range times, otherwise the job's range runs from its begin to its end frame.
  void ApplyJobRange(const FCParam& job);

  CPkvdDoc& doc_;
};

}  // namespace pelmora
