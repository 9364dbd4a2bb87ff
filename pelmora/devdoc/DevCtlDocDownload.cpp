// Download file names, the save start and opening the downloaded file.

#include "pelmora/devdoc/DownloadNames.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "common/DebugLog.h"
#include "common/FrameTime.h"
#include "pelmora/conversion/OutputFormats.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/QuarterTurn.h"
#include "pelmora/devdoc/SceneParam.h"
#include "platform/window/MessageBox.h"
#include "pelmora/shell/StringTable.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

namespace {
// Highest number a numbered download name may carry.
constexpr long long kMaxDownloadNumber = 99999999;
constexpr const char* kBadNameMessage =
    "The camera name \"%s\" cannot be used as a file name; the recording was not saved.";
constexpr const char* kNoTempFileMessage =
    "No free temporary file for camera \"%s\"; the recording was not saved.";
constexpr int kStringSetSaveRange = 4363;  // "The save range is set as %s..."

// The first and last position of a save range of seconds: the first and last valid block of
// the scene, an open end the open frame.
void SceneSavePositions(const SceneParam& scene, int rate, double start, double end, FramePos& begin,
                        FramePos& last) {
  const SBIITEM* first = scene.blocks.FirstValidBlock();
  const SBIITEM* final = scene.blocks.LastValidBlock();
  begin.block = first ? first->blockNo : int16_t{0};
  last.block = final ? final->blockNo : int16_t{0};
  begin.frame = start == kRangeOpenStart ? INT32_MIN : SecondsToFrame(scene.blocks, rate, start);
  last.frame = end == kRangeOpenEnd ? INT32_MAX : SecondsToFrame(scene.blocks, rate, end);
}
}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool IsSafeNamePrefix(const std::string& prefix) {
  if (prefix.empty() || !ulvo::IsValidBaseName(prefix)) return false;
  if (prefix.find("..") != std::string::npos) return false;
  for (unsigned char c : prefix)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

bool IsFileBusy(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;  // absent: free
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!locked) ::flock(fd, LOCK_UN);
  ::close(fd);
  return locked;
}

std::string CDevCtlDoc::GetNamePrefix() {
  std::string prefix = GetNicknameText();
  if (HasHeadNumber(m_tableEntry)) prefix += "-" + m_tableEntry.camNoText;
  if (!IsSafeNamePrefix(prefix)) {
    platform::window::messageBox(FormatText(kBadNameMessage, GetDisplayName().c_str()), {},
                                 platform::window::MB_OK | platform::window::MB_ICONWARNING);
    return {};
  }
  return prefix;
}

void CDevCtlDoc::BuildDownloadNames(const std::string& base, const std::string& folder,
                                    const std::string& suffix, std::string& name,
                                    std::string& path) {
  if (!IsSafeNamePrefix(base)) {
    // A camera name that would leave the folder or is no file name: no name, the save refuses.
    name.clear();
    path.clear();
    return;
  }
  name = base + "_" + suffix + ".pkv";
  path = JoinPath(folder, name);
}

void CDevCtlDoc::BuildDownloadPathForKind(int kind, const std::string& base,
                                          const std::string& folder, const std::string& suffix,
                                          std::string& name, std::string& path) {
  if (kind == kDownloadKindRecordedFile) {
    BuildDownloadNames(base, folder, suffix, name, path);
    return;
  }
  if (!IsSafeNamePrefix(base)) {
    name.clear();
    path.clear();
    return;
  }
  std::string stem = suffix;
  if (stem.size() >= 4 && stem.compare(stem.size() - 4, 4, ".pkv") == 0)
    stem.erase(stem.size() - 4);
  const bool avi = kind == 1 || kind == 11;
  name = base + "_" + stem + (avi ? ".avi" : "");
  path = JoinPath(folder, name);
  if (!avi) path = JoinPath(path, name);  // a folder per download holds the image sequence
}

std::string CDevCtlDoc::GetTempDownloadPath(const std::string& folder) {
  auto candidate = [&](int n) { return folder + FormatText("TMP_%08d.pkv", n); };
  auto take = [](const std::string& path) {
    // Only the chosen file is emptied.
    if (::truncate(path.c_str(), 0) != 0 && errno != ENOENT) return std::string();
    return path;
  };
  const std::string first = candidate(m_nNode);
  if (!IsFileBusy(first)) return take(first);
  std::vector<std::string> names;
  const int k = ulvo::FindFilesByPattern(folder + "TMP*.pkv", names);
  for (int n = 1; n <= k; ++n) {
    const std::string path = candidate(n);
    if (!IsFileBusy(path)) return take(path);
  }
  return {};
}

std::string CDevCtlDoc::GetDownloadBaseName(const std::string& folder) {
  if (MapImageKind(m_nLoopImageKind).fileType == kDownloadKindRecordedFile)
    return GetTempDownloadPath(folder);
  const std::string prefix = GetNamePrefix();
  return prefix.empty() ? std::string() : folder + prefix;
}

std::string CDevCtlDoc::GetNextDownloadPath(const std::string& folder,
                                            const std::string& extension) {
  const std::string prefix = GetNamePrefix();
  if (prefix.empty()) return {};
  std::vector<std::string> names;
  ulvo::FindFilesByPattern(folder + prefix + "_*" + extension, names);
  long long next = 0;
  for (const std::string& name : names) {
    if (name.size() < extension.size()) continue;
    const std::string stem = name.substr(0, name.size() - extension.size());
    std::string lead, number;
    SplitNameAndNumber(stem, lead, number, false);
    if (lead != prefix + "_" || number.empty() || number.size() > 18) continue;
    const long long value = std::strtoll(number.c_str(), nullptr, 10);
    if (value < kMaxDownloadNumber) next = std::max(next, value + 1);
  }
  return folder + FormatText("%s_%08lld%s", prefix.c_str(), next, extension.c_str());
}

bool CDevCtlDoc::PrepareLoopDownload(const std::string& folder, int kind, int quality) {
  const LoopImageKind image = MapImageKind(kind);
  m_nLoopImageKind = kind;
  m_tumbleVox.kind = image.imageType;
  m_tumbleVox.quality = quality;
  m_tumbleVox.rotation = GetRotation();
  m_tumbleVox.flip1 = flipTopBottom;
  m_tumbleVox.flip2 = flipLeftRight;
  m_tumbleVox.document = nullptr;
  m_tumbleVox.tempFile = GetDownloadBaseName(folder);
  m_tumbleVox.text6 = GetNextDownloadPath(folder, image.extension);
  return !m_tumbleVox.tempFile.empty() && !m_tumbleVox.text6.empty();
}

std::string CDevCtlDoc::GetDownloadFolder() {
  int kind = kDownloadKindRecordedFile;
  std::string folder;
  IDevDocControlBar* bar = CurrentDevDocHosts().controlBar;
  if (bar == nullptr || !bar->GetDownloadPlan(*this, kind, folder)) return {};
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

int CDevCtlDoc::GetDownloadKind() {
  int kind = kDownloadKindRecordedFile;
  std::string folder;
  IDevDocControlBar* bar = CurrentDevDocHosts().controlBar;
  if (bar == nullptr || !bar->GetDownloadPlan(*this, kind, folder))
    return kDownloadKindRecordedFile;
  return kind;
}

int CDevCtlDoc::SaveStart() {
  if (IDevDocMainFrame* frame = CurrentDevDocHosts().mainFrame)
    frame->WatchDownloadFolder(GetDownloadFolder());
  const int kind = GetDownloadKind();
  m_fcParams.fileType = FileTypeCodeOfKind(kind);
  if (kind == kDownloadKindRecordedFile) {
    if (m_strSaveName.empty()) {
      // No usable file name (every temporary name held, or a camera name unfit for a file).
      platform::window::messageBox(FormatText(kNoTempFileMessage, GetDisplayName().c_str()), {},
                                   platform::window::MB_OK | platform::window::MB_ICONWARNING);
      return 0;
    }
    SdbgLog::Instance().Write(FormatText("CDevCtlDoc::SaveStart()--->>Camera[%s]CID[%s]Time[%u]\n",
                                         GetModelCodeText().c_str(), GetCidText().c_str(),
                                         TickCount()));
    m_downloadedFile.Note(GetSavePath());
    return SaveAndWait(GetSavePath(), 0);
  }
  int width = 0, height = 0;
  std::sscanf(GetPlayFrameSizeText().c_str(), "%dx%d", &width, &height);
  m_nConvFrameBytes = static_cast<int64_t>(width) * height * 3;
  SetConversionProps();
  m_downloadedFile.Clear();
  return FCSaveStart();
}

CLuvexDoc* CDevCtlDoc::OpenDownloadedFile(const std::string& path, bool show) {
  DevDocHosts& hosts = CurrentDevDocHosts();
  const bool open = (hosts.mainFrame != nullptr && hosts.mainFrame->IsOpenAfterDownload()) ||
                    (hosts.app != nullptr && hosts.app->IsOpenAfterDownload());
  if (!open || hosts.app == nullptr) return nullptr;
  // The document keeps its rotation as the screen shows it (a quarter turn reads the other way
  // round under one mirror); the recording is given the camera's own angle, the one the file
  // records, and the recorded-file document turns its conversion under one mirror, as it does
  // for the same file opened on its own.
  RecordingOrientation orientation;
  orientation.topBottom = flipTopBottom != 0;
  orientation.leftRight = flipLeftRight != 0;
  orientation.angle = SwapQuarterTurn(GetRotation(), orientation.topBottom, orientation.leftRight);
  CLuvexDoc* doc = hosts.app->OpenRecordedFile(path, show, orientation);
  if (doc == nullptr) return nullptr;
  doc->SetSuperimposeFontSize(GetSuperimposeFontSize());
  m_tumbleVox.document = doc;
  if (hosts.controlBar != nullptr) hosts.controlBar->SetOpenedRecDoc(doc);
  return doc;
}

int CDevCtlDoc::SetCameraRangeFromScene(const SceneParam& scene, bool show) {
  if (!IsCameraConnected()) return 0;
  double start = scene.saveRange.start;
  double end = scene.saveRange.end;
  const DevDocHosts& hosts = CurrentDevDocHosts();
  if (hosts.controlBar != nullptr && hosts.controlBar->IsOneShotLoopRunning()) start = end = 0.0;
  const int rate = scene.recordRate > 0 ? scene.recordRate : GetRecordRateNumber();
  FramePos begin{0, 0}, last{0, -1};
  SceneSavePositions(scene, rate, start, end, begin, last);
  IDevDocMainFrame* frame = show ? hosts.mainFrame : nullptr;
  if (frame != nullptr)
    frame->ShowMessageWindow(FormatText(LoadString(kStringSetSaveRange).c_str(), scene.sceneName.c_str()));
  const int result = SetCameraDownloadRange(begin, last);
  if (frame != nullptr) frame->CloseMessageWindow();
  return result;
}

void CDevCtlDoc::ResetDownloadConversion() {
  const IDevDocApp* app = CurrentDevDocHosts().app;
  m_fcParams = CFcParams();
  m_fcParams.LoadFromOptions(app ? app->ConversionDefaults() : FcOptionSource(), GetSuperimposeFontSize());
  m_bDownloadConversionSet = 0;
}

void CDevCtlDoc::SetDownloadConversion(const FCTypeParam& type) {
  m_fcParams.LoadFromConversionType(type, m_fcParams.playRate);
  m_bDownloadConversionSet = 1;
}

}  // namespace pelmora
