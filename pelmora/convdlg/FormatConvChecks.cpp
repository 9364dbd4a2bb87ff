// The start checks of the job window, in the order "Conversion start" runs them, and the batch
// registration of the ticked jobs.
#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "pelmora/conversion/OutputTypes.h"
#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "pelmora/convdlg/FormatConvDlg.h"
#include "pelmora/convdlg/WaveNames.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/LocalTime.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {
namespace {

namespace mb = platform::window;

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool IsHighDepth(int type) { return type == 8 || type == 9 || type == 10; }
int16_t BitmapKind(int type) { return type == 8 ? 0 : type == 9 ? 4 : 6; }

// The file of output frame 0.
std::string FirstOutputFile(const FCParam& job) {
  if (job.IsSequenceType()) return job.GetFrameFileName(0);
  std::string path = job.GetOutputPath();
  if (job.GetSaveName().find('.') == std::string::npos) path += "." + job.GetExtension();
  return path;
}

// Output paths of ticked jobs that equal, without case, the path of any later job.
std::vector<std::string> DuplicateOutputs(const ContFCParams& jobs) {
  std::vector<std::string> duplicates;
  for (size_t i = 0; i < jobs.jobs.size(); ++i) {
    if (!jobs.jobs[i].ticked) continue;
    const std::string path = jobs.jobs[i].GetOutputPath();
    for (size_t k = i + 1; k < jobs.jobs.size(); ++k)
      if (EqualNoCase(path, jobs.jobs[k].GetOutputPath())) {
        duplicates.push_back(path);
        break;
      }
  }
  return duplicates;
}

std::string Lines(const std::vector<std::string>& items, const char* before, const char* after) {
  std::string text;
  for (const std::string& item : items) text += before + item + after;
  return text;
}

}  // namespace

bool CFormatConvDlg::RunStartChecks() {
  if (!settingsOnly && !CheckHighDepthTypes()) return false;
  return CheckAppliedRange() && CheckRangesInBlocks() && CheckOutputTargets() && CheckOutputSizes() &&
         CheckExistingOutputs() && CheckBurstRecordings() && CheckSplitToPkvd();
}

bool CFormatConvDlg::CheckHighDepthTypes() {
  std::vector<std::string> noImage, older;
  for (const FCParam& job : jobs_->jobs) {
    if (!job.ticked || !IsHighDepth(job.type.type)) continue;
    FcJobDocument* doc = JobDocument(job);
    if (!doc) continue;
    if (doc->IsOlderRecorder())
      older.push_back(job.sourcePath);
    else if (doc->GetConvImageSize(BitmapKind(job.type.type)) < 1)
      noImage.push_back(job.sourcePath);
  }
  if (noImage.empty() && older.empty()) return true;
  std::string text;
  if (!noImage.empty()) text = ConvDlgText(4110) + Lines(noImage, "\n\t", "");
  if (!older.empty()) text += (text.empty() ? "" : "\n") + ConvDlgText(4111) + Lines(older, "\n\t", "");
  mb::messageBox(text, {}, mb::MB_OK, this);
  return false;
}

bool CFormatConvDlg::CheckAppliedRange() {
  if (!jobs_->rangeApplied) return true;
  const bool differs = std::any_of(jobs_->jobs.begin(), jobs_->jobs.end(), [](const FCParam& j) {
    return j.ticked && (j.beginStatus != 0 || j.endStatus != 0);
  });
  if (!differs) return true;
  return mb::messageBox(ConvDlgText(691), {}, mb::MB_OKCANCEL, this) != mb::IDCANCEL;
}

bool CFormatConvDlg::CheckRangesInBlocks() {
  std::vector<std::string> names;
  for (const FCParam& job : jobs_->jobs)
    if (!job.RangeInsideBlocks()) names.push_back(job.GetSaveName());
  if (names.empty()) return true;
  const std::string list = ConvDlgText(287) + "\n\n" + Lines(names, "", "\n");
  mb::messageBox(ConvDlgFormat(286, list.c_str()), {}, mb::MB_OK, this);
  return false;
}

bool CFormatConvDlg::CheckOutputTargets() {
  auto refuse = [this](const std::string& text) {
    mb::messageBox(text, {}, mb::MB_OK, this);
    return false;
  };
  for (const FCParam& job : jobs_->jobs)
    if (job.ticked && !ulvo::IsFolderPath(job.GetOutputFolder()))
      return refuse(ConvDlgFormat(509, job.GetOutputFolder().c_str()));
  if (!AnyJobTicked()) return refuse(ConvDlgText(608));
  ConvDlgEnvironment& env = ConvDlgEnv();
  const AppOptions& options = env.Options();
  if (options.program.cnvedFopen && !options.option.closeConvPkvd) {
    const int limit = options.maxOpenCount > 0 ? options.maxOpenCount : 16;
    int recordedOutputs = 0;
    for (const FCParam& job : jobs_->jobs) recordedOutputs += job.ticked && job.type.type == 5 ? 1 : 0;
    if (recordedOutputs + env.OpenRecordingCount() > limit) return refuse(ConvDlgFormat(514, limit));
  }
  const std::vector<std::string> duplicates = DuplicateOutputs(*jobs_);
  if (!duplicates.empty()) return refuse(ConvDlgFormat(609, Lines(duplicates, "", "\n").c_str()));
  for (const FCParam& job : jobs_->jobs)
    if (job.ticked && job.type.type == 5 && EqualNoCase(job.GetOutputPath(), job.sourcePath))
      return refuse(ConvDlgFormat(610, job.GetOutputPath().c_str()));
  return true;
}

bool CFormatConvDlg::CheckOutputSizes() {
  const std::vector<FileSizeChkParam> entries = OutputEntries();
  std::unique_ptr<CConvFileSizeChk> check = MakeSizeCheck();
  CFileSizeChk::Lists lists;
  if (check->Check(RatioInEdit(), entries, lists) == 0) return true;
  std::string text;
  if (!lists.drives.empty() || !lists.folders.empty()) {
    text += ConvDlgText(4350);
    for (const FCParam& job : jobs_->jobs) {
      if (!job.ticked) continue;
      const std::string path = job.GetOutputPath();
      auto contains = [&](const std::string& key) { return path.find(key) != std::string::npos; };
      if (std::any_of(lists.drives.begin(), lists.drives.end(), contains) ||
          std::any_of(lists.folders.begin(), lists.folders.end(), contains))
        text += "\t" + path + "\n";
    }
    text += "\n";
  }
  if (!lists.avi10.empty()) text += ConvDlgText(4361) + "\n" + Lines(lists.avi10, "\t", "\n") + "\n";
  if (!lists.fileSystem.empty()) text += ConvDlgText(4351) + Lines(lists.fileSystem, "\t", "\n") + "\n";
  text += "\n" + ConvDlgText(4360);
  return mb::messageBox(text, {}, mb::MB_YESNO | mb::MB_ICONWARNING, this) == mb::IDYES;
}

bool CFormatConvDlg::CheckExistingOutputs() {
  std::vector<std::string> existing;
  std::string folderPairs, prefixPairs;
  bool overlay = false;
  for (const FCParam& job : jobs_->jobs) {
    FcJobDocument* doc = JobDocument(job);
    if (job.type.waveformOverlay && doc && doc->HasWaveData()) overlay = true;
  }
  for (const FCParam& job : jobs_->jobs) {
    if (!job.ticked) continue;
    const std::string first = FirstOutputFile(job);
    if (ulvo::FileExistsByPattern(first)) existing.push_back(first);
    std::string wave;
    if (settingsOnly && waveFileFlag && !waveFileName.empty())
      wave = waveFileName;
    else if (FcJobDocument* doc = JobDocument(job))
      wave = doc->GetWaveFilePath();
    if (wave.empty()) continue;
    std::string extension;
    const size_t dot = wave.rfind('.');
    if (dot != std::string::npos) extension = wave.substr(dot + 1);
    std::vector<std::string> names;
    MakeWaveOutputNames(job.IsSequenceType() ? 0 : 1, job.GetOutputPath(), extension, names);
    const std::string pair = wave + "\t" + first + "\n";
    WaveFileParts waveParts, imageParts;
    SplitWaveFilePath(wave, waveParts);
    SplitWaveFilePath(names.front(), imageParts);
    if (!EqualNoCase(waveParts.folder, imageParts.folder))
      folderPairs += pair;
    else if (!HasWaveFileName(names, waveParts))
      prefixPairs += pair;
  }
  if (!overlay && (!folderPairs.empty() || !prefixPairs.empty())) {
    const std::string text = folderPairs.empty()
                                 ? ConvDlgText(907) + ConvDlgText(908) + prefixPairs + ConvDlgText(905)
                                 : ConvDlgText(906) + ConvDlgText(908) + folderPairs + ConvDlgText(905);
    if (mb::messageBox(text, {}, mb::MB_YESNO, this) == mb::IDNO) return false;
  }
  if (existing.empty()) return true;
  if (mb::messageBox(ConvDlgFormat(614, Lines(existing, "", "\n").c_str()), {}, mb::MB_YESNO, this) == mb::IDNO)
    return false;
  CloseOverwrittenDocuments();
  return true;
}

void CFormatConvDlg::CloseOverwrittenDocuments() {
  ConvDlgEnvironment& env = ConvDlgEnv();
  for (const FCParam& job : jobs_->jobs) {
    if (!job.ticked) continue;
    const std::string name = job.IsSequenceType() ? job.GetSaveName() + "_" : std::filesystem::path(job.GetSaveName()).stem().string();
    if (CLuvexDoc* doc = env.FindDocument(name, job.GetExtension())) env.CloseDocument(doc);
  }
}

bool CFormatConvDlg::CheckBurstRecordings() {
  if (downloadJobs || ConvDlgEnv().Options().conversion.burstWritePkv) return true;
  std::vector<std::string> sources;
  for (const FCParam& job : jobs_->jobs)
    if (job.ticked && job.type.type == 5 && job.triggerText.find("BURST") != std::string::npos)
      sources.push_back(job.sourcePath);
  if (sources.empty()) return true;
  mb::messageBox(ConvDlgFormat(284, Lines(sources, "", "\n").c_str()), {}, mb::MB_OK | mb::MB_ICONERROR, this);
  return false;
}

bool CFormatConvDlg::CheckSplitToPkvd() {
  std::vector<std::string> names;
  for (const FCParam& job : jobs_->jobs) {
    FcJobDocument* doc = JobDocument(job);
    if (job.ticked && job.GetExtension() == "pkv" && doc && doc->GetFileCount() > 1) names.push_back(job.GetSaveName());
  }
  if (names.empty()) return true;
  mb::messageBox(ConvDlgText(4011) + "\n\n" + Lines(names, "\t", "\n"), {}, mb::MB_OK, this);
  return false;
}

// --- batch registration ------------------------------------------------------------------------------

namespace {

int DestinationType(int type) {
  switch (type) {
    case 1:
    case 11: return 12;
    case 3:
    case 6: return 14;
    case 4: return 16;
    case 5: return 11;
    case 2: case 7: case 8: case 9: case 10: return 15;
    default: return 20;
  }
}

}  // namespace

bool CFormatConvDlg::MakeBatchJob(FCParam& job, CConvoyaData& batch, int position, const ulvo::LocalTime& now,
                                  const std::string& batchFolder) {
  FcJobDocument* doc = JobDocument(job);
  if (!doc) return false;
  const std::string save = job.GetSaveName();
  const std::filesystem::path source(job.sourcePath);
  // Each job keeps a parameter file of its own: another job of the same recording and save name
  // (an AVI and a TIFF sequence, or a second registration) must not rewrite it.
  const std::string fcv = MakeFreeFcvPath(source.parent_path().string(), save.substr(0, save.find('.')));
  if (!doc->SaveJobConvParam(job, fcv)) return false;
  batch.source = job.sourcePath;
  batch.destination = job.GetOutputPath();
  batch.fcvPath = fcv;
  batch.baseName = save;
  batch.sourceType = kBatchPkvd;
  batch.destinationType = DestinationType(job.type.type);
  const std::string name = MakeJobName(now);
  const int number = NextJobNumber(batchFolder, name) + 1 + position;
  char file[32];
  std::snprintf(file, sizeof file, "%04d.ini", number);
  batch.jobPath = ulvo::AddTrailingBackslash(batchFolder) + name + file;
  return true;
}

void CFormatConvDlg::OnRegister() {
  const AppOptions& options = ConvDlgEnv().Options();
  const std::string batchFolder = options.option.batchConvFolder.empty() ? options.dataFolder : options.option.batchConvFolder;
  auto refuse = [this](const std::string& text) { mb::messageBox(text, {}, mb::MB_OK, this); };
  if (!IsPrivateFolder(batchFolder)) return refuse(ConvDlgText(4098));
  if (!AnyJobTicked()) return refuse(ConvDlgText(608));
  // A job whose output folder is missing would only fail in the batch converter.
  for (const FCParam& job : jobs_->jobs)
    if (job.ticked && !ulvo::IsFolderPath(job.GetOutputFolder()))
      return refuse(ConvDlgFormat(509, job.GetOutputFolder().c_str()));
  const std::vector<std::string> duplicates = DuplicateOutputs(*jobs_);
  if (!duplicates.empty()) return refuse(ConvDlgFormat(609, Lines(duplicates, "", "\n").c_str()));

  static const char* kNormalModes[] = {"NORMAL", "NORMAL(A)", "NORMAL(L)", "EVENT", "EVENT(A)", "EVENT(L)"};
  std::vector<std::string> made, notNormal, unsupported, split;
  CConvoyaList list;
  const ulvo::LocalTime now = ulvo::currentLocalTime();
  for (int i = 0; i < jobs_->GetCount(); ++i) {
    FCParam& job = jobs_->JobAt(i);
    FcJobDocument* doc = JobDocument(job);
    if (!job.ticked || !doc) continue;
    const std::string mode = doc->GetTriggerModeText();
    if (std::none_of(std::begin(kNormalModes), std::end(kNormalModes), [&](const char* m) { return mode == m; })) {
      notNormal.push_back(job.sourcePath);
    } else if (IsHighDepth(job.type.type) && doc->IsOlderRecorder()) {
      unsupported.push_back(job.sourcePath);
    } else if (doc->GetFileCount() > 1) {
      split.push_back(job.sourcePath);
    } else if (IsHighDepth(job.type.type) && doc->GetConvImageSize(BitmapKind(job.type.type)) < 1) {
      unsupported.push_back(job.sourcePath);
    } else {
      CConvoyaData batch;
      if (MakeBatchJob(job, batch, i, now, batchFolder)) {
        list.jobs.push_back(batch);
        made.push_back(batch.destination);
      }
    }
  }
  if (!list.jobs.empty() && !list.WriteAll(batchFolder)) made.clear();
  std::string text;
  if (!made.empty()) text += ConvDlgText(4099) + "\n" + Lines(made, "", "\n");
  if (!notNormal.empty()) text += (text.empty() ? "" : "\n") + ConvDlgText(4100) + "\n" + Lines(notNormal, "", "\n");
  if (!unsupported.empty())
    text += (text.empty() ? "" : "\n") + ConvDlgText(4101) + "\n\n" + Lines(unsupported, "      ", "\n");
  if (!split.empty()) text += (text.empty() ? "" : "\n") + ConvDlgText(4104) + "\n\n" + Lines(split, "      ", "\n") + "\n";
  if (!text.empty()) mb::messageBox(text, {}, mb::MB_OK | mb::MB_ICONINFORMATION, this);
}

}  // namespace pelmora
