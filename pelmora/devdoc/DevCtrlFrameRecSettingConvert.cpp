// The camera child frame's question before a single camera's download that converts
// afterwards: the conversion save-as dialog with the document's range and the settings of the
// application's conversion parameter set, and the job it gives to the main frame.

#include <algorithm>
#include <climits>
#include <memory>

#include "pelmora/camparam/DeviceTypeLimit.h"
#include "pelmora/convdlg/ConvFileSave.h"
#include "pelmora/conversion/ConvParam.h"
#include "pelmora/conversion/FcParam.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlFrameRecSetting.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/devdoc/DevCtrlFrameSaveRules.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

std::string ConvertTrimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool ConvertPosAfter(const FramePos& a, const FramePos& b) {
  return a.block != b.block ? a.block > b.block : a.frame > b.frame;
}

}  // namespace

std::function<int(CAutoConvFileSaveDlg&)>& AutoConvertDialogRunner() {
  static std::function<int(CAutoConvFileSaveDlg&)> runner = [](CAutoConvFileSaveDlg& dialog) {
    return dialog.DoModal();
  };
  return runner;
}

bool ConvParamBlockRange(const CConvParam& params, FramePos& start, FramePos& end) {
  bool haveStart = false, haveEnd = false;
  for (int block = 0; block < CConvParam::kBlockCount; ++block) {
    int32_t frame = 0;
    if (params.GetBlockBeginFrame(block, frame)) {
      start = FramePos{static_cast<int16_t>(block), frame};
      haveStart = true;
    }
    if (params.GetBlockEndFrame(block, frame)) {
      end = FramePos{static_cast<int16_t>(block), frame};
      haveEnd = true;
    }
  }
  return haveStart && haveEnd && !ConvertPosAfter(start, end);
}

int CDevCtrlChildFrame::AskAutoConvertSettings(int mode, bool secondJob, const std::map<std::string, int64_t>& sizesA,
                                               const std::map<std::string, int64_t>& sizesB) {
  CDevCtlDoc* doc = GetDevDoc();
  IDevFrameSaveApp* app = CurrentDevFrameSaveHosts().app;
  if (doc == nullptr || app == nullptr) return platform::window::IDCANCEL;
  AppOptions& options = FrameSaveOptions();
  const CConvParam& params = app->ConversionParams();

  // The document's defaults.
  const int64_t overhead = DeviceTypeLimit(ConvertTrimmed(doc->GetModelCodeText()));
  const int32_t headerSize = static_cast<int32_t>(std::clamp<int64_t>(overhead, 0, INT32_MAX));
  const SceneParam scene(doc, false);
  FCParam job;
  job.InitFromScene(scene.ConversionSource(nullptr), FcJobSettings{options.conversion, scene.targetFolder, false});
  job.SetSourcePath(doc->GetSavePath());
  int width = 0, height = 0;
  doc->GetDisplaySize(width, height, false);
  const int rate = doc->GetRecordRateNumber();

  // The range the dialog starts from replaces the document's download range until it closes.
  const FramePos start = mode == 1 ? doc->GetConvertStartPos(rate, false) : doc->GetDownloadStartPos(rate);
  const FramePos end = mode == 1 ? doc->GetConvertEndPos(rate, false) : doc->GetDownloadEndPos(rate);
  const FramePos savedStart = doc->GetDownloadRangeStart();
  const FramePos savedEnd = doc->GetDownloadRangeEnd();
  doc->SetDownloadRangeStart(start);
  doc->SetDownloadRangeEnd(end);

  CAutoConvFileSaveDlg dialog(this, headerSize, job, sizesA, sizesB);
  dialog.width = width;
  dialog.height = height;
  dialog.recordingRate = rate;
  dialog.SetBounds(start.block, start.frame, end.block, end.frame);
  dialog.initialDir = job.GetOutputFolder();
  dialog.selectFile(QString::fromStdString(job.GetSaveName()));
  dialog.SetBlockList(scene.blocks);
  FramePos convertStart = doc->GetDownloadRangeStart(), convertEnd = doc->GetDownloadRangeEnd();
  FramePos fromFile, toFile;
  if (ConvParamBlockRange(params, fromFile, toFile)) convertStart = fromFile, convertEnd = toFile;
  dialog.SetRange(convertStart.block, convertStart.frame, convertEnd.block, convertEnd.frame);

  // Compression: the conversion parameter set where it holds a value, else the document's own.
  const CFcParams& own = doc->m_fcParams;
  std::string codec = job.type.codecName, state = own.aviCompState;
  int32_t quality = own.aviQuality, keyFrames = own.aviKeyFrame, bytesPerSecond = own.aviBytesPerSecond;
  uint32_t fourcc = own.aviFourcc;
  params.GetVideoCodec(codec);
  params.GetQuality(quality);
  params.GetFccHandler(fourcc);
  params.GetCompKeyfrm(keyFrames);
  params.GetCompBps(bytesPerSecond);
  params.GetCompState(state);
  dialog.SetCodec(codec, quality, fourcc, keyFrames, bytesPerSecond, state);
  int32_t softMjpeg = options.conversion.applyMjpeg;
  params.GetSoftMjpeg(softMjpeg);
  int16_t aviConvType = 0;
  const int avi2 = params.GetAviConvType(aviConvType) ? aviConvType - 1 : options.conversion.applyAvi2;
  dialog.mjpeg = softMjpeg;
  dialog.avi2 = avi2;
  int32_t fpsScale = 0, fpsRate = 0;
  if (params.GetAviFpsScale(fpsScale) && params.GetAviFpsRate(fpsRate))
    dialog.SetPlaybackRate(fpsScale, fpsRate);
  else
    dialog.SetPlaybackRate(options.conversion.aviFpsScale, options.conversion.aviFpsRate);
  dialog.SetDefaultType();
  dialog.SetConvFrameRate(rate < options.conversion.convPps ? 0 : options.conversion.convPps);

  // The waveform data saved with the conversion when the cameras are linked with waveforms.
  IDevFrameSaveBar* bar = CurrentDevFrameSaveHosts().bar;
  if (IDevFrameBar* frameBar = CurrentDevFrameHosts().bar; frameBar && bar) {
    for (CDevCtlDoc* camera : frameBar->GetCameraDocs()) {
      if (camera == nullptr || !camera->IsCameraConnected()) continue;
      if (bar->IsInWaveformGroup(camera))
        dialog.SetWaveFile(1, job.GetSaveName() + "." + bar->WaveDataExtension());
      break;
    }
  }

  const int result = AutoConvertDialogRunner()(dialog);
  if (result != platform::window::IDOK) {
    doc->SetDownloadRangeStart(savedStart);
    doc->SetDownloadRangeEnd(savedEnd);
    return result;
  }

  const std::string path = dialog.GetPathName();
  FramePos chosenStart, chosenEnd;
  dialog.GetRange(chosenStart.block, chosenStart.frame, chosenEnd.block, chosenEnd.frame);
  if (doc->IsMemoryEmpty()) {
    chosenStart.block = start.block;
    chosenEnd.block = end.block;
  }
  doc->SetDownloadRangeStart(chosenStart);
  doc->SetDownloadRangeEnd(chosenEnd);
  const int outputType = dialog.GetSelectedType();
  doc->m_fcParams.fileType = FileTypeCodeOfKind(outputType);

  auto jobs = std::make_unique<ContFCParams>();
  FCParam converted;
  converted.SetSourcePath(doc->GetSavePath());
  converted.frameRate = rate;
  const size_t slash = path.find_last_of('/');
  converted.SetOutputFolder(slash == std::string::npos ? std::string() : path.substr(0, slash));
  // A movie keeps its file name with the extension; an image sequence goes into a folder of the
  // name without it.
  converted.type.type = outputType;
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const size_t dot = name.find_last_of('.'); converted.IsSequenceType() && dot != std::string::npos && dot > 0)
    name.resize(dot);
  converted.SetSaveName(name);
  converted.sourceText1 = doc->GetCidText();
  converted.sourceText2 = doc->GetDeviceIdText();
  converted.sourceValue = doc->GetCurrentSegment();
  converted.type.codecName = dialog.codecName;
  converted.type.codecCode = dialog.fourcc;
  converted.type.quality = dialog.quality;
  converted.type.keyFrameInterval = dialog.keyFrames;
  converted.type.dataRate = dialog.dataRate;
  converted.type.codecState = dialog.codecState;
  dialog.GetPlaybackRate(converted.type.aviRateScale, converted.type.aviRate);
  converted.type.softwareMjpeg = softMjpeg;
  converted.type.secondAviFormat = avi2;
  converted.type.convFrameRate = std::max(0, dialog.GetConvFrameRate());
  converted.type.waveformOverlay = options.option.convImgWave ? 1 : 0;
  jobs->jobs.push_back(converted);

  // The job the second-job flag names is emptied; the new job takes the first slot, or the
  // second for a plain download asked as the second job.
  app->SetAutoConvertJob(secondJob ? 1 : 0, nullptr);
  app->SetAutoConvertJob(mode == 0 && secondJob ? 1 : 0, std::move(jobs));
  return result;
}

}  // namespace pelmora
