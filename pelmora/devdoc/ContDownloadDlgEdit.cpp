// The edits of the download plan in the Auto Download dialog: save ranges, output types,
// folders, file names in place, the name prefix and the save of all wave data.

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/FrameTime.h"
#include "pelmora/conversion/OutputTypes.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/ContDownloadDlgShared.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/SceneFileNames.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {
namespace {

std::string CdlLower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// folder + "/" + name, without doubling a folder's own final '/'.
std::string CdlJoin(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// A time as a frame in settings mode: by the rate alone, rounded to the nearest frame.
double CdlFrameByRate(double seconds, int rate) { return std::floor(seconds * rate + 0.5); }

}  // namespace

bool ParseNumberText(const std::string& text, double& value, std::string& message) {
  if (text == "---") {
    value = kOpenEndTime;
    return true;
  }
  if (text.find_first_not_of("+-.0123456789") != std::string::npos) {
    message = LoadString(595);
    return false;
  }
  if (text.size() > 1 && text.find('+', 1) != std::string::npos) {
    message = LoadString(596);
    return false;
  }
  if (text.size() > 1 && text.find('-', 1) != std::string::npos) {
    message = LoadString(597);
    return false;
  }
  if (std::count(text.begin(), text.end(), '.') >= 2) {
    message = LoadString(598);
    return false;
  }
  value = std::strtod(text.c_str(), nullptr);
  return true;
}

// ---- what the range and target cells show ----

void CContDownloadDlg::ShowSceneRange(int index) {
  if (!IsScene(index)) return;
  const SceneParam& s = plan_->GetScene(index);
  const int row = index + 1;
  if (RangesAsTimes()) {
    list_->SetSaveStartTime(row, s.saveRange.start);
    list_->SetSaveEndTime(row, s.saveRange.end);
    return;
  }
  auto frameOf = [&](double seconds) -> double {
    if (CdlIsOpenStart(seconds) || CdlIsOpenEnd(seconds)) return seconds;
    if (settingsMode_) return CdlFrameByRate(seconds, s.recordRate);
    return SecondsToFrame(s.blocks, s.recordRate, seconds);
  };
  list_->SetSaveStartTime(row, frameOf(s.saveRange.start));
  list_->SetSaveEndTime(row, frameOf(s.saveRange.end));
}

void CContDownloadDlg::ShowAllRanges() {
  double start = 0, end = 0;
  if (plan_->GetCollectiveRange(start, end)) {
    if (!RangesAsTimes() && referenceRate_ > 0) {
      if (!CdlIsOpenStart(start)) start = CdlFrameByRate(start, referenceRate_);
      if (!CdlIsOpenEnd(end)) end = CdlFrameByRate(end, referenceRate_);
    }
    list_->SetSaveStartTime(0, start);
    list_->SetSaveEndTime(0, end);
  }
  for (int i = 0; i < plan_->GetSceneCount(); ++i) ShowSceneRange(i);
}

void CContDownloadDlg::ShowNameAndFolder(int index) {
  if (!IsScene(index)) return;
  const SceneParam& s = plan_->GetScene(index);
  list_->SetFileNameText(index + 1, s.fileName);
  list_->SetSaveFolderText(index + 1, s.targetFolder);
}

void CContDownloadDlg::ShowFolders() {
  list_->SetSaveFolderText(0, plan_->folderName);
  for (int i = 0; i < plan_->GetSceneCount(); ++i) list_->SetSaveFolderText(i + 1, plan_->GetScene(i).targetFolder);
}

void CContDownloadDlg::RefreshFileNames(int row) {
  for (int i = 0; i < plan_->GetSceneCount(); ++i) {
    if (row != 0 && i != row - 1) continue;
    SceneParam& s = plan_->GetScene(i);
    if (s.checked == 0) continue;
    s.AssignNextFileName(wavePrefix_);
  }
  // A fresh name is made from the scene's title, camera number and segment, which the heads of
  // one camera share.
  plan_->ResolveDuplicateNames();
  for (int i = 0; i < plan_->GetSceneCount(); ++i) ShowNameAndFolder(i);
}

// ---- save range ----

void CContDownloadDlg::OnEditRange(int row, int) {
  if (frame_ == nullptr || (row != 0 && !IsScene(row - 1))) return;
  const bool times = RangesAsTimes();
  ContDownloadRangeRequest request;
  request.rangesAsTimes = times;
  if (row != 0) {
    const SceneParam& s = plan_->GetScene(row - 1);
    request.start = s.saveRange.start;
    request.end = s.saveRange.end;
    request.lower = s.recordedRange.start;
    request.upper = s.recordedRange.end;
    // The row's own range is what the editor starts from.
    request.fill = true;
    if (!times) {
      for (double* v : {&request.start, &request.end, &request.lower, &request.upper})
        if (!CdlIsOpenStart(*v) && !CdlIsOpenEnd(*v)) *v = SecondsToFrame(s.blocks, s.recordRate, *v);
    }
  } else {
    if (!plan_->GetCollectiveRange(request.start, request.end)) request.start = request.end = 0;
    plan_->GetUnionRange(times, request.lower, request.upper);
    request.fill = collectiveRangeSet_;
    if (!times) {
      for (const SceneParam& s : plan_->scenes)
        if (std::find(request.referenceRates.begin(), request.referenceRates.end(), s.recordRate) ==
            request.referenceRates.end())
          request.referenceRates.push_back(s.recordRate);
      request.referenceRate = referenceRate_;
    }
  }
  if (!frame_->EditRange(request, this)) return;

  double start = request.start, end = request.end;
  if (row != 0) {
    SceneParam& s = plan_->GetScene(row - 1);
    if (!times) {
      auto toSeconds = [&](double frame) {
        const auto whole = static_cast<int32_t>(frame);
        return settingsMode_ ? FrameToSeconds(s.recordRate, whole) : FrameToSecondsInList(s.blocks, s.recordRate, whole);
      };
      if (!CdlIsOpenStart(start)) start = toSeconds(start);
      if (!CdlIsOpenEnd(end)) end = toSeconds(end);
    }
    s.SetSaveStart(start, 0);
    s.SetSaveEnd(end, 0);
    ShowSceneRange(row - 1);
  } else {
    referenceRate_ = request.referenceRate;
    collectiveRangeEdited_ = true;
    plan_->SetCollectiveRange(start, end, referenceRate_, settingsMode_, times);
    collectiveStartOpen_ = CdlIsOpenStart(start);
    collectiveEndOpen_ = CdlIsOpenEnd(end);
    auto stored = [&](double value) {
      return times ? value : FrameToSeconds(referenceRate_, static_cast<int32_t>(value));
    };
    collectiveStart_ = collectiveStartOpen_ ? kOpenStartTime : stored(start);
    collectiveEnd_ = collectiveEndOpen_ ? kOpenEndTime : stored(end);
    collectiveRangeSet_ = true;
    ShowAllRanges();
  }
  UpdateTotalSize();
}

// ---- output type ----

void CContDownloadDlg::OnEditConversionType(int row, int) {
  if (frame_ == nullptr || (row != 0 && !IsScene(row - 1))) return;
  FCTypeParam type;
  int rate = 0;
  if (row != 0) {
    const SceneParam& s = plan_->GetScene(row - 1);
    if (!SceneCanConvert(s)) return;
    type = s.convType;
    rate = RecordRateOf(s);
  } else {
    bool found = false;
    int outputRate = 0;
    for (const SceneParam& s : plan_->scenes) {
      const int r = RecordRateOf(s);
      rate = rate == 0 ? r : std::min(rate, r);
      outputRate = outputRate == 0 ? s.convType.convFrameRate : std::min(outputRate, s.convType.convFrameRate);
      if (SceneCanConvert(s)) {
        type = s.convType;
        type.convFrameRate = outputRate;
        found = true;
        break;
      }
    }
    if (!found) return;
  }
  if (rate < type.convFrameRate) type.convFrameRate = 0;
  if (!frame_->ChooseConversionType(type, rate, settingsCaption_, this)) return;

  const std::string extension = GetFileExtension(type);
  std::vector<int> changed;
  for (int i = 0; i < plan_->GetSceneCount(); ++i) {
    if (row != 0 && i != row - 1) continue;
    SceneParam& s = plan_->GetScene(i);
    if (s.checked == 0 || !SceneCanConvert(s)) continue;
    s.SetConvType(type);
    list_->SetSaveTypeText(i + 1, GetFileExtension(s.convType));
    changed.push_back(i);
  }
  if (row == 0) list_->SetSaveTypeText(0, extension);
  UpdateAutoConversionCheck();
  for (int i : changed) RefreshFileNames(i + 1);
  UpdateCompressionRatioField();
  UpdateTotalSize();
}

// ---- target folder ----

void CContDownloadDlg::OnChangeFolder(int row, int) {
  if (frame_ == nullptr || (row != 0 && !IsScene(row - 1))) return;
  const std::string start = row != 0 ? plan_->GetScene(row - 1).targetFolder : plan_->downloadFolder;
  std::string chosen;
  if (!frame_->BrowseFolder(start, chosen, this) || chosen.empty()) return;
  auto uniqueName = [&](SceneParam& s) {
    const std::string name = MakeSceneFileName(s, chosen, std::string(), false, true);
    s.fileName = name;
    s.filePath = CdlJoin(chosen, name);
  };
  if (row != 0) {
    const int index = row - 1;
    SceneParam& s = plan_->GetScene(index);
    if (chosen != s.targetFolder) {
      s.filePath = CdlJoin(chosen, s.fileName);
      s.SetSaveFolder(chosen);
      RefreshFileNames(row);
      ShowNameAndFolder(index);
      s.downloadableFramesText = ComputeDownloadableFrames(s);
      ShowDownloadableFrames(index);
      if (settingsMode_) {
        uniqueName(s);
        list_->SetFileNameText(row, s.fileName);
      }
    }
  } else {
    if (settingsMode_)
      for (SceneParam& s : plan_->scenes) uniqueName(s);
    std::string folder = chosen;
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    plan_->downloadFolder = folder;
    const size_t slash = folder.rfind('/');
    plan_->folderName = slash == std::string::npos ? folder : folder.substr(slash + 1);
    for (SceneParam& s : plan_->scenes) {
      s.filePath = CdlJoin(chosen, s.fileName);
      s.SetSaveFolder(chosen);
    }
    RefreshFileNames(0);
    for (int i = 0; i < plan_->GetSceneCount(); ++i) ShowNameAndFolder(i);
    ShowFolders();
    prefixField_->setText(QString::fromStdString(wavePrefix_));
    ShowAllDownloadableFrames();
  }
  UpdateTotalSize();
}

// ---- file name in place ----

void CContDownloadDlg::OnBeginLabelEdit(int row, int column) {
  if (!ListEditingAllowed()) return;
  // The cell the list reports, not wherever the pointer is now (a window system need not tell
  // the pointer's place).
  const QTableWidgetItem* item = list_->item(row, column);
  if (item == nullptr) return;
  const QPoint at = list_->visualItemRect(item).center();
  int cell = column;
  if (list_->CanEditCell(row, cell, &at)) list_->BeginCellEdit(row, cell);
}

bool CContDownloadDlg::IsFileNameUnique(int row, const std::string& name) const {
  const std::string wanted = CdlLower(TrimFileNameSuffixes(name));
  for (int i = 0; i < plan_->GetSceneCount(); ++i) {
    if (i + 1 == row) continue;
    if (CdlLower(TrimFileNameSuffixes(plan_->GetScene(i).fileName)) == wanted) return false;
  }
  return true;
}

bool CContDownloadDlg::OnEndLabelEdit(int row, const std::string& text) {
  if (text.empty() || !IsScene(row - 1) || frame_ == nullptr) return false;
  SceneParam& s = plan_->GetScene(row - 1);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string name;
  const bool accepted = frame_->ValidateEditedFileName(text, name, GetFileExtension(s.convType));
  QApplication::restoreOverrideCursor();
  if (!accepted) return false;
  if (!IsFileNameUnique(row, name)) {
    platform::window::messageBox(LoadString(4300), {}, platform::window::MB_OK, this);
    return false;
  }
  s.SetFileName(name);
  list_->SetFileNameText(row, name);
  return true;
}

// ---- prefix and wave data ----

bool CContDownloadDlg::ValidatePrefix(const std::string& text, std::string& message) const {
  if (text.empty()) {
    message = LoadString(917);
    return false;
  }
  if (text.find_first_of("_.") != std::string::npos) {
    message = LoadString(918);
    return false;
  }
  if (ulvo::IsValidBaseName(text) == 0) {
    message = LoadString(25);
    return false;
  }
  const int first = FirstCheckedIndex();
  if (first >= 0) {
    const std::string& folder = plan_->GetScene(first).targetFolder;
    if (FileExistsIn(folder, text, waveExtension_)) {
      message = FormatText(LoadString(919).c_str(), MakeFilePath(folder, text, waveExtension_).c_str());
      return false;
    }
  }
  return true;
}

void CContDownloadDlg::OnChangePrefix() {
  std::string text = wavePrefix_;
  if (frame_ == nullptr || !frame_->EditPrefix(*this, text)) return;
  wavePrefix_ = text;
  prefixField_->setText(QString::fromStdString(wavePrefix_));
  for (int i = 0; i < plan_->GetSceneCount(); ++i) {
    SceneParam& s = plan_->GetScene(i);
    s.SetNamePrefix(wavePrefix_);
    list_->SetFileNameText(i + 1, s.fileName);
  }
}

void CContDownloadDlg::OnSaveAllWaveData() {
  if (wavePrefix_.empty()) {
    platform::window::messageBox(LoadString(959), {}, platform::window::MB_OK, this);
    return;
  }
  if (frame_ == nullptr) return;
  std::string folder;
  if (const int first = FirstCheckedIndex(); first >= 0)
    folder = plan_->GetScene(first).targetFolder;
  else if (plan_->GetSceneCount() > 0)
    folder = plan_->GetScene(0).targetFolder;
  else
    folder = frame_->DefaultDownloadFolder();
  std::string path;
  if (!frame_->AskSaveFile(wavePrefix_ + "_all", folder, path, this)) return;
  if (bar_ == nullptr || !bar_->SaveWholeWave(path))
    platform::window::messageBox(LoadString(986), {}, platform::window::MB_OK, this);
}

}  // namespace pelmora
