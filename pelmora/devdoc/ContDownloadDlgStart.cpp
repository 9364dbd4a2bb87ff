// "Download" (or "OK" in the automatic-download settings) of the Auto Download dialog: the
// questions and checks of the plan, the settings remembered, the automatic conversion and the
// hand-over to the control bar.

#include <QCheckBox>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "common/FrameTime.h"
#include "common/ui/DialogControls.h"
#include "common/ui/PathFunctions.h"
#include "common/ui/UiHooks.h"
#include "pelmora/conversion/FcParam.h"
#include "pelmora/conversion/OutputTypes.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/ContDownloadDlgShared.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/FcParams.h"
#include "pelmora/devdoc/SceneFileNames.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace pw = platform::window;

std::string CdlLowerName(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string CdlNumber(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  return buffer;
}

bool CdlPathExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error);
}

}  // namespace

bool CContDownloadDlg::AllScenesFollowCollective() const {
  for (const SceneParam& s : plan_->scenes)
    if (s.checked != 0 && (s.startMark != 0 || s.endMark != 0)) return false;
  return true;
}

void CContDownloadDlg::ShowRangeWarning(bool& goOn) {
  goOn = true;
  const bool times = RangesAsTimes();
  const AppOptions& options = CdlOptions(frame_);
  warningDialog_.reset();
  warningDialog_ = std::make_unique<CContDownLoadWarningDlg>(this, times);
  bool any = false;
  for (int i = 0; i < plan_->GetSceneCount(); ++i) {
    const SceneParam& s = plan_->GetScene(i);
    if (!list_->GetCheck(i + 1)) continue;
    if (!(s.recordedRange.start > s.saveRange.start || s.recordedRange.end < s.saveRange.end)) continue;
    const int count = s.blocks.GetCount();
    for (int j = 0; j < count; ++j) {
      // A block's download frames: its stored range where one is set, else its recorded frames.
      const SBIITEM& block = s.blocks.GetBlock(j);
      std::vector<std::string> row{s.sceneName, std::to_string(s.cameraNumber), std::to_string(s.segment),
                                   std::to_string(j + 1)};
      if (times) {
        row.push_back(FormatText("%.6f", FrameToSeconds(s.recordRate, block.recStart)));
        row.push_back(FormatText("%.6f", FrameToSeconds(s.recordRate, block.recEnd)));
        row.push_back(j == 0 ? UiFormatSeconds(s.saveRange.start)
                             : FormatText("%.6f", FrameToSeconds(s.recordRate, block.GetStartFrame())));
        row.push_back(j == count - 1 ? UiFormatSeconds(s.saveRange.end)
                                     : FormatText("%.6f", FrameToSeconds(s.recordRate, block.GetEndFrame())));
      } else {
        row.push_back(std::to_string(block.recStart));
        row.push_back(std::to_string(block.recEnd));
        auto optionFrame = [&](const std::string& text, int32_t fallback) {
          if (text.empty()) return fallback;
          return SecondsToFrame(s.blocks, s.recordRate, std::strtod(text.c_str(), nullptr));
        };
        row.push_back(std::to_string(j == 0 ? optionFrame(options.zelo.dloadRangeBeg, block.GetStartFrame())
                                            : block.GetStartFrame()));
        row.push_back(
            std::to_string(j == count - 1 ? optionFrame(options.zelo.dloadRangeEnd, block.GetEndFrame()) : block.GetEndFrame()));
      }
      row.push_back("xxx");
      warningDialog_->AddRow(row);
      any = true;
    }
  }
  if (any) goOn = UiRunModal(*warningDialog_) == QDialog::Accepted;
  warningDialog_.reset();
}

bool CContDownloadDlg::ValidatePlan(std::string& message) {
  message.clear();
  overwriteAgreed_.clear();
  const bool times = RangesAsTimes();
  // 1. Something to download.
  if (plan_->CountCheckedScenes() == 0) {
    message = LoadString(823);
    return false;
  }
  // 2. Existing folders.
  for (const SceneParam& s : plan_->scenes) {
    if (s.checked == 0) continue;
    if (!IsFolderPath(s.targetFolder)) {
      message = FormatText(LoadString(509).c_str(), s.targetFolder.c_str());
      return false;
    }
  }
  // 3. Files shown by an open document.
  for (const SceneParam& s : plan_->scenes) {
    if (s.checked == 0 || frame_ == nullptr) continue;
    const std::string extension = GetFileExtension(s.convType);
    if (!frame_->IsDocumentOpen(s.filePath, extension)) continue;
    std::string base = s.fileName;
    if (base.size() > extension.size() + 1 &&
        CdlLowerName(base.substr(base.size() - extension.size() - 1)) == "." + CdlLowerName(extension))
      base.resize(base.size() - extension.size() - 1);
    message = FormatText(LoadString(66).c_str(), base.c_str(), extension.c_str()) + LoadString(638);
    return false;
  }
  // 4. One target per name. Letter case is ignored: a drive that ignores it would let one
  // scene overwrite the other.
  for (int i = 0; i < plan_->GetSceneCount(); ++i) {
    const SceneParam& a = plan_->GetScene(i);
    if (a.checked == 0) continue;
    for (int j = i + 1; j < plan_->GetSceneCount(); ++j) {
      const SceneParam& b = plan_->GetScene(j);
      if (b.checked != 0 && CdlLowerName(a.fileName) == CdlLowerName(b.fileName)) {
        message = FormatText(LoadString(640).c_str(), b.fileName.c_str());
        return false;
      }
    }
  }
  // 5. Save ranges that meet their recordings.
  if (!settingsMode_) {
    std::string lines;
    for (int i = 0; i < plan_->GetSceneCount(); ++i) {
      const SceneParam& s = plan_->GetScene(i);
      if (s.checked == 0) continue;
      std::string sceneLines;
      int failed = 0;
      for (int j = 0; j < s.blockCount; ++j) {
        TimeRange range;
        if (plan_->GetSceneRange(i, j, times, range)) continue;
        ++failed;
        // The block's recorded range: a time text, or its frames.
        TimeRange block;
        if (!s.GetRecordedRange(j, block)) block = s.recordedRange;
        auto text = [&](double seconds) {
          return times ? UiFormatSeconds(seconds)
                       : std::to_string(static_cast<long>(SecondsToFrame(s.blocks, s.recordRate, seconds)));
        };
        const std::string from = text(block.start), to = text(block.end);
        sceneLines += FormatText("%s（%s）： %s TO %s\n", s.sceneName.c_str(), s.fileName.c_str(), from.c_str(),
                                 to.c_str());
      }
      if (failed > 0 && failed == s.blockCount) lines += sceneLines;
    }
    if (!lines.empty()) {
      message = LoadString(641) + lines + LoadString(times ? 642 : 886);
      return false;
    }
  }
  // 6. Files that exist already.
  std::string existing;
  std::vector<int> existingScenes;
  for (int i = 0; i < plan_->GetSceneCount(); ++i) {
    const SceneParam& s = plan_->GetScene(i);
    if (s.checked == 0) continue;
    const std::string path = s.GetFirstImagePath("." + GetFileExtension(s.convType));
    if (!CdlPathExists(path)) continue;
    existing += path + "\n";
    existingScenes.push_back(i);
  }
  if (!existingScenes.empty()) {
    if (settingsMode_) return true;
    if (pw::messageBox(LoadString(643) + existing + LoadString(644), {}, pw::MB_YESNO, this) != pw::IDYES) {
      message.clear();
      return false;
    }
    overwriteAgreed_ = existingScenes;
  }
  // 7. The wave-data file beside the downloads.
  if (bar_ && !bar_->HasNoWaveform()) {
    const int first = FirstCheckedIndex();
    const std::string folder = first >= 0 ? plan_->GetScene(first).targetFolder : std::string();
    if (!bar_->CheckWaveFileName(folder + "/" + wavePrefix_)) {
      message.clear();
      return false;
    }
    if (!settingsMode_ && !CheckWavePlaces()) {
      message.clear();
      return false;
    }
  }
  return true;
}

bool CContDownloadDlg::CheckWavePlaces() {
  if (bar_ == nullptr || !bar_->IsWaveAcqInUse() || bar_->HasNoWaveform()) return true;
  const int first = FirstCheckedIndex();
  if (first < 0) return true;
  const std::string reference = plan_->GetScene(first).targetFolder;
  const std::string waveFile = reference + "/" + wavePrefix_ + "." + waveExtension_;
  std::vector<std::string> elsewhere, otherPrefix;
  for (const SceneParam& s : plan_->scenes) {
    if (s.checked == 0) continue;
    if (CdlLowerName(s.targetFolder) != CdlLowerName(reference)) elsewhere.push_back(s.filePath);
    const size_t underscore = s.fileName.find('_');
    if (underscore == std::string::npos || underscore == 0 ||
        CdlLowerName(s.fileName.substr(0, underscore)) != CdlLowerName(wavePrefix_))
      otherPrefix.push_back(s.fileName);
  }
  auto joined = [](const std::vector<std::string>& entries) {
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i) text += (i ? "\n\t" : "") + entries[i];
    return text;
  };
  std::string text;
  if (!elsewhere.empty())
    text = LoadString(920) + LoadString(903) + waveFile + LoadString(921) + joined(elsewhere);
  else if (!otherPrefix.empty())
    text = LoadString(922) + LoadString(903) + waveFile + LoadString(923) + joined(otherPrefix);
  if (text.empty()) return true;
  return pw::messageBox(text + LoadString(924), {}, pw::MB_YESNO, this) == pw::IDYES;
}

int CContDownloadDlg::CheckStraddlingStart() {
  std::string lines;
  for (const SceneParam& s : plan_->scenes) {
    if (s.checked == 0 || s.document == nullptr || frame_ == nullptr || !frame_->IsStraddlingOn(*s.document)) continue;
    const int parity = s.blocks.GetCount() > 0 ? s.blocks.GetBlock(0).attribute : 2;
    if (parity != 0 && parity != 1) continue;
    if ((s.saveFrames.start & 1) == parity) continue;
    lines += FormatText("\t%s \tSegment(%d) \tBegFrame:%ld\n", s.document->GetTitle().c_str(), s.segment,
                        static_cast<long>(s.saveFrames.start));
  }
  if (lines.empty()) return -1;
  return pw::messageBox(LoadString(4204) + lines + LoadString(4206), {}, pw::MB_YESNO, this);
}

bool CContDownloadDlg::CheckDownloadSizes(std::vector<std::string>& a, std::vector<std::string>& b,
                                          std::vector<std::string>& c, std::vector<std::string>& d) {
  const AppOptions& options = CdlOptions(frame_);
  CDLFileSizeChk check(options.zelo.dloadMargin, options.zelo.fileSystemMrgn, options.pkvSaveMode);
  const CdlSizeEntries entries = BuildSizeEntries(*plan_, false);
  CFileSizeChk::Lists lists;
  const int flags = check.Check(CompressionRatio(), entries.params, lists);
  a = lists.fileSystem;
  b = lists.avi10;
  c = lists.folders;
  c.insert(c.end(), lists.drives.begin(), lists.drives.end());
  d = lists.drives;
  return flags == 0;
}

void CContDownloadDlg::CheckConversionSizes(SizeMap& files, SizeMap& folders, SizeMap& drives, SizeMap& avi10) {
  CDLFileSizeChk check(0, 0, CdlOptions(frame_).pkvSaveMode);
  const CdlSizeEntries entries = BuildSizeEntries(*plan_, true);
  check.SumSizes(1, entries.params, files, folders, drives, avi10);
}

bool CContDownloadDlg::SetUpAutoConversion(bool on) {
  if (frame_ == nullptr || bar_ == nullptr) return false;
  if (!on) {
    frame_->ClearAutoConv();
    return true;
  }
  ContFCParams jobs;
  FcJobSettings settings;
  settings.conversion = CdlOptions(frame_).conversion;
  settings.rangesAsTimes = RangesAsTimes();
  jobs.rangesAsTimes = settings.rangesAsTimes;
  for (const SceneParam& s : plan_->scenes) {
    if (s.checked == 0 || GetFileExtension(s.convType) != "pkv") continue;
    settings.outputFolder = s.targetFolder;
    FCParam job;
    job.InitFromScene(s.ConversionSource(nullptr), settings);
    jobs.jobs.push_back(job);
  }
  std::string waveFile;
  if (!bar_->HasNoWaveform()) {
    const int first = FirstCheckedIndex();
    if (first >= 0) waveFile = plan_->GetScene(first).targetFolder + "/" + wavePrefix_ + "." + waveExtension_;
  }
  SizeMap files, folders, drives, avi10;
  CheckConversionSizes(files, folders, drives, avi10);
  if (!frame_->RunAutoConversionDialog(jobs, folders, drives, waveFile, settingsCaption_, this)) return false;
  frame_->SetAutoConvPlan(jobs);
  return true;
}

bool CContDownloadDlg::StoreCollectiveRangeOptions() {
  AppOptions* options = frame_ ? frame_->Options() : nullptr;
  if (options == nullptr || !collectiveRangeEdited_) return false;
  if (settingsMode_) {
    options->zelo.autoDloadRangeBeg = collectiveStartOpen_ ? "---" : CdlNumber(collectiveStart_);
    options->zelo.autoDloadRangeEnd = collectiveEndOpen_ ? "---" : CdlNumber(collectiveEnd_);
  } else if (options->option.pkvdDownloadRange != 0) {
    options->zelo.dloadRangeBeg = collectiveStartOpen_ ? std::string() : CdlNumber(collectiveStart_);
    options->zelo.dloadRangeEnd = collectiveEndOpen_ ? std::string() : CdlNumber(collectiveEnd_);
    options->zelo.invalidDloadRangeBeg = collectiveStartOpen_ ? 1 : 0;
    options->zelo.invalidDloadRangeEnd = collectiveEndOpen_ ? 1 : 0;
  }
  return true;
}

void CContDownloadDlg::MarkOverwrittenScenes(const std::vector<int>& indices) {
  for (int i = 0; i < plan_->GetSceneCount(); ++i) {
    SceneParam& s = plan_->GetScene(i);
    if (s.checked == 0) continue;
    s.overwrite = std::find(indices.begin(), indices.end(), i) != indices.end() ? 1 : 0;
  }
}

void CContDownloadDlg::PrepareScenesForDownload() {
  for (SceneParam& s : plan_->scenes) {
    const std::string path = s.targetFolder + "/" + s.fileName;
    const size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash + 1);
    std::string base = path.substr(slash + 1);
    std::string extension;
    if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) {
      extension = base.substr(dot + 1);
      base.resize(dot);
    }
    const std::string typeExtension = GetFileExtension(s.convType);
    if (typeExtension != "pkv" && typeExtension != "avi") {
      s.fileName = base;
      s.filePath = folder + base + "/" + base;
      s.SetSaveFolder(folder);
      if (s.document) s.document->SetSaveFolder(folder + base + "/" + base);
    } else {
      const std::string name = extension.empty() ? base : base + "." + extension;
      s.fileName = name;
      s.filePath = folder + name;
      s.SetSaveFolder(folder);
      if (s.document) s.document->SetSaveFolder(folder + name);
    }
    if (s.checked != 0) s.saveRangeSet = 1;
  }
}

void CContDownloadDlg::OnOK() {
  if (!idle_) return;
  const AppOptions& options = CdlOptions(frame_);
  // 1. The wave data needs a prefix.
  if (bar_ && !bar_->HasNoWaveform() && wavePrefix_.empty()) {
    pw::messageBox(LoadString(959), {}, pw::MB_OK, this);
    return;
  }
  // 2. Ranges beyond the recordings.
  if (options.option.pkvdDownloadRange != 0) {
    bool goOn = true;
    ShowRangeWarning(goOn);
    if (!goOn) return;
  }
  // 3.
  if (frame_) frame_->CloseAutoConvWindow();
  // 4. Scenes whose range was clipped.
  if (!AllScenesFollowCollective() && pw::messageBox(LoadString(692), {}, pw::MB_OKCANCEL, this) != pw::IDOK) return;
  // 5.
  std::string message;
  if (!ValidatePlan(message)) {
    if (!message.empty()) pw::messageBox(message, {}, pw::MB_OK, this);
    return;
  }
  if (!settingsMode_) {
    // 6. Frame straddling.
    if (CheckStraddlingStart() == pw::IDNO) return;
    // 7. Sizes.
    std::vector<std::string> a, b, c, d;
    if (!CheckDownloadSizes(a, b, c, d)) {
      std::string text;
      if (!c.empty()) {
        text += ConvDlgText(4350);
        for (const SceneParam& s : plan_->scenes) {
          if (s.checked == 0) continue;
          for (const std::string& place : c) {
            if (s.filePath.find(place) == std::string::npos) continue;
            text += "\t" + s.filePath + "\n";
            break;
          }
        }
        text += "\n";
      }
      if (!a.empty()) {
        text += ConvDlgText(4351);
        for (const std::string& entry : a) text += "\t" + entry + "\n";
        text += "\n";
      }
      text += "\n" + LoadString(4359);
      if (pw::messageBox(text, {}, pw::MB_YESNO | pw::MB_ICONEXCLAMATION, this) != pw::IDYES) return;
    }
  }
  // 8. and 9. What the user set is remembered.
  StoreCollectiveRangeOptions();
  // The field shows 1 while no checked scene is compressed; the ratio the user keeps is the one
  // it shows again when one is.
  if (AppOptions* stored = frame_ ? frame_->Options() : nullptr)
    stored->conversion.compRatio = static_cast<int16_t>(compRatioEnabled_ ? CompressionRatio() : keptCompRatio_);
  autoConversion_ = autoConversionBox_->isChecked() ? 1 : 0;
  // 10. Automatic conversion.
  const bool on = autoConversion_ != 0 && HasCheckedRecordedFileScene();
  if (!SetUpAutoConversion(on)) return;
  if (frame_) frame_->SetAutoConvChoice(on ? 1 : 0);
  // 11.
  interruptNow_ = false;
  if (bar_ && bar_->IsWaveAcqInUse() && !wavePrefix_.empty()) bar_->SetDownloadName(wavePrefix_);
  // 12. Cameras that convert while downloading take the scene's output type.
  for (SceneParam& s : plan_->scenes) {
    if (s.document == nullptr || !SceneCanConvert(s)) continue;
    s.document->ResetDownloadConversion();
    s.document->SetDownloadConversion(s.convType);
  }
  // The scenes whose existing files the user agreed to overwrite say so while they save.
  MarkOverwrittenScenes(overwriteAgreed_);
  // 13. The download.
  if (bar_ && !settingsMode_) {
    currentRow_ = -1;
    PrepareScenesForDownload();
    bar_->StartPlannedDownload(*plan_);
    ResetProgress();
    SetIdle(false);
    return;
  }
  // 14. Settings only.
  if (frame_ && frame_->IsAutoViewOn()) {
    const bool ok = pw::messageBox(LoadString(4370), {}, pw::MB_OKCANCEL, this) == pw::IDOK;
    QDialog::done(ok ? QDialog::Accepted : QDialog::Rejected);
    return;
  }
  QDialog::done(QDialog::Accepted);
}

}  // namespace pelmora
