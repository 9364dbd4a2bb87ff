#pragma once
// Recordings as the job window sees them: a document that answers the job, the size estimate
// and the window's questions, and a job list built over such documents.

#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "pelmora/conversion/CodecChoice.h"
#include "pelmora/conversion/FcParam.h"
#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/FileSizeChk.h"

namespace pelmora::testing {

class JobDoc : public FcSourceDocument, public FcJobDocument, public SizeCheckDocument {
 public:
  explicit JobDoc(std::string path, int frames = 100, int rate = 500)
      : path_(std::move(path)), frames_(frames), rate_(rate) {}
  // FcSourceDocument
  std::string GetPathName() const override { return path_; }
  int GetFrameRate() const override { return rate_; }
  SBILIST GetBlockList() const override { return blocks; }
  FramePos GetFirstPos() const override { return {0, 0}; }
  FramePos GetLastPos() const override { return {0, frames_ - 1}; }
  FramePos GetRangeStartPos() const override { return {0, 0}; }
  FramePos GetRangeEndPos() const override { return {0, frames_ - 1}; }
  std::string GetTriggerText() const override { return trigger; }
  // FcJobDocument
  void GetOutputImageSize(int32_t& w, int32_t& h) override { w = width, h = height; }
  bool IsOlderRecorder() override { return older; }
  int32_t GetConvImageSize(int16_t kind) override { return kind == 6 && !deep ? 0 : width * height * 6; }
  int GetFileCount() override { return files; }
  bool HasWaveData() override { return !wavePath.empty(); }
  std::string GetWaveFilePath() override { return wavePath; }
  std::string GetTriggerModeText() override { return trigger; }
  // Writes the job's file type, as the document's parameter file names it.
  bool SaveJobConvParam(const FCParam& job, const std::string& path) override {
    saved.push_back(path);
    if (saveWorks) std::ofstream(path) << "[CONV_PARAM]\nFILE_TYPE=" << job.GetExtension() << "\n";
    return saveWorks;
  }
  SizeCheckDocument* GetSizeCheckDocument() override { return this; }
  // SizeCheckDocument
  int GetDocType() const override { return 7; }
  int64_t GetFrameLength() override { return int64_t{width} * height; }
  std::string GetDeviceTypeText() override { return "jd3"; }
  bool GetHeadVariant() override { return false; }
  std::string GetCameraInfoText() override { return {}; }

  int width = 640, height = 480;
  bool older = false, deep = false;
  int files = 1;
  std::string trigger = "NORMAL";
  std::string wavePath;
  SBILIST blocks;
  bool saveWorks = true;
  std::vector<std::string> saved;

 private:
  std::string path_;
  int frames_;
  int rate_;
};

// A job list of one job per document, output type `type` into `folder`.
inline void MakeJobs(ContFCParams& list, const std::vector<JobDoc*>& docs, int type, const std::string& folder) {
  FcJobSettings settings;
  settings.conversion.defConvType = type;
  settings.conversion.fcc = static_cast<int>(kFccDib);
  settings.conversion.compStr = "(uncompress)";
  settings.outputFolder = folder;
  for (JobDoc* doc : docs) {
    FCParam job(doc, 1, settings);
    job.SetOutputFolder(folder);
    job.type.codecName = "(uncompress)";
    job.MakeOutputName();
    list.jobs.push_back(job);
  }
}

}  // namespace pelmora::testing
