// The recorded-file document: construction, opening a recording (split files, retries with
// other settings, the camera family, orientation and frame buffer), the texts of open failures
// and closing.
#include "pelmora/pkvddoc/doc/DocOptions.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvddoc/doc/PkvdChildFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "pelmora/conversion/CodecChoice.h"
#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/pkvdfiles/ConvFcOpenErr2Str.h"
#include "pelmora/pkvdfiles/PkvdTexts.h"
#include "pelmora/pkvdinfo/RecordingTexts.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/com/dispatch_driver.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/PathUtil.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

namespace com = platform::com;
namespace pw = platform::window;

namespace {

// The files held open by all recorded-file documents together.
int g_openFileCount = 0;

std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Text(int id) { return PkvdText(id); }

// The mark of a recording whose frames do not match their checksums, in its window's title.
constexpr int kStringFramesDamaged = 5949;

int Show(const std::string& text, pw::UINT style = pw::MB_OK) { return pw::messageBox(text, LoadString(120), style); }

// Process memory in use, in bytes (resident set), for the debug output.
int64_t MemoryInUse() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return int64_t{resident} * 4096;
}

// A conversion class the recording's family cannot use (family × 1000 + class).
int ClassAfterRefusal(int code, int current) {
  switch (code) {
    case 1003: case 1004: case 1007: case 1008: {
      const AppOptions* o = PkvdDocOptions();
      return o && o->conversion.ciOpenA != 0 ? 1 : 2;
    }
    case 2004: case 2007: case 2008: case 3003: case 3004: case 3007: case 3008: case 4003: case 5003:
    case 6001: case 6003: case 6004: case 6007: case 6008: case 7003: case 7004: case 7007: case 7008:
      return 2;
    default:
      return current;
  }
}

// The server's graphics-card failures.
constexpr int kCudaNoMemory = 220;
constexpr int kCudaRuntimeError = 221;

// The interpolation type chosen in the options dialog (1 until chosen).
int g_interpolateType = 1;

}  // namespace

CPkvdDoc::CPkvdDoc() : client_(std::make_unique<CPkvdFcClient>(this)), scratch_(8192, 0) {
  extensionNoDot = "pkv";
  if (const AppOptions* o = PkvdDocOptions()) {
    conversionClass_ = o->option.convertType;
    canvasColour_ = o->conversion.spiBkColor;
    superimposeType_ = o->conversion.siType;
    commentDisplay_ = o->conversion.siRecComment;
    customSuperimpose_ = o->conversion.spi;
    frameDisplayType_ = o->conversion.siFrameType;
    convFrameRateLimit_ = o->conversion.convPps;
    // The AVI output as the options last left it; the codec's name follows its code.
    const pelmora::ConversionSettings& c = o->conversion;
    conversion.aviScale = c.aviFpsScale;
    conversion.aviRate = c.aviFpsRate;
    conversion.fourcc = static_cast<uint32_t>(c.fcc);
    conversion.quality = c.quality;
    conversion.keyFrames = c.compKeyFrm;
    conversion.dataRate = c.compBps;
    conversion.codecText = c.compStr;
    conversion.codecState = c.compState;
    conversion.avi2 = c.applyAvi2 != 0;
    conversion.motionJpeg = c.applyMjpeg != 0;
  }
  int mjpeg = conversion.motionJpeg ? 1 : 0;
  ResolveAviCodec(mjpeg, conversion.fourcc, conversion.codecText, false);
  conversion.motionJpeg = mjpeg != 0;
}

CPkvdDoc::~CPkvdDoc() {
  try {
    CloseRecording();
  } catch (...) {
    ulvo::DebugOutput("CPkvdDoc: the recording could not be closed while the document went\n");
  }
  client_.reset();
  ReleaseFrameDibs();
}

// --- the open-file count ---

bool CPkvdDoc::CanOpenMore() {
  const AppOptions* o = PkvdDocOptions();
  const int maximum = o ? o->maxOpenCount : 0;
  return maximum <= 0 || g_openFileCount < maximum;
}

void CPkvdDoc::AddOpenFileCount(int n) { g_openFileCount += n; }

int CPkvdDoc::GetOpenFileCount() { return g_openFileCount; }

// --- opening ---

bool CPkvdDoc::OnOpenDocument(const std::string& path) {
  QElapsedTimer timer;
  timer.start();
  // A file of a recording that another document shows already opens nothing.
  if (CDocManager* manager = CDocManager::Get()) {
    std::vector<CLuvexDoc*> open;
    manager->GetDocumentsOfType(kTmplPkvd, open);
    for (CLuvexDoc* doc : open) {
      const auto* pkvd = dynamic_cast<const CPkvdDoc*>(doc);
      if (pkvd && pkvd != this && pkvd->IsOpened() && pkvd->client_ &&
          CPkvdFcClient::IsSameRecording(pkvd->client_->GetPrimaryPath(), path))
        return false;
    }
  }
  memoryMark_ = MemoryInUse();
  fileOpened = 0;
  SetFileName(path, false);
  if (!ulvo::FileExistsByPattern(path)) {
    ReportMissingFile(path);
    return false;
  }
  std::string errorText;
  const int opened = OpenRecording(path, errorText, 1);
  if (opened) {
    geometry_.CentreCanvasOffset();
    fileOpened = 1;
    ResetPositions();
    ApplyApplicationParams(GetFirstPos());
    UpdateSuperimposeContent(GetCurrentPos(), false, false);
    WarnIfNoFrameTimes();
    WarnIfNoTimeStamps();
    WarnIfCutShort(path);
    memoryMark_ = MemoryInUse() - memoryMark_;
    ulvo::DebugOutput("file[%s]---->MemoryUsage[%lld]\n", path.c_str(), static_cast<long long>(memoryMark_));
  } else if (!errorText.empty()) {
    if (CDocManager* manager = CDocManager::Get()) manager->AddOpenErrorMessage(errorText);
  }
  ulvo::DebugOutput("CPkvdDoc::OnOpenDocument  [%lld]msec\n", static_cast<long long>(timer.elapsed()));
  return opened != 0;
}

void CPkvdDoc::SetPathName(const std::string& path) {
  const std::string primary = opened_ && client_ ? client_->GetPrimaryPath() : std::string();
  CAviDoc::SetPathName(primary.empty() ? path : primary);
}

void CPkvdDoc::ClassifyDeviceType(const std::string& type) {
  if (type == "vi" || type == "ZR2") {
    viFile_ = true;
  } else if (type == "voka") {
    vokaFile_ = true;
    cameraTimeFormat_ = 1;
  } else if (type.rfind("qv", 0) == 0) {
    qvFile_ = true;
    cameraTimeFormat_ = 1;
  } else if (type.rfind("wk", 0) == 0) {
    wkFile_ = true;
    cameraTimeFormat_ = 1;
  }
}

int CPkvdDoc::OpenRecording(const std::string& path, std::string& errorText, int notice) {
  opened_ = 0;
  AppOptions* o = PkvdDocOptions();
  if (!CanOpenMore()) {
    // A format-conversion job window tells of the limit once its conversion has ended; without
    // one the user is told here.
    CDocManager* manager = CDocManager::Get();
    auto* frame = manager ? dynamic_cast<CMainFrameCommands*>(manager->MainFrameCommands()) : nullptr;
    if (!(frame && frame->markOpenLimitReached && frame->markOpenLimitReached(1)))
      Show(FormatText(Text(kIdsOpenLimit).c_str(), o ? o->maxOpenCount : 0));
    return 0;
  }
  frameBuffer_.clear();
  frameBufferSize_ = 0;

  // The frame sections of a recording may hold many GB: they are checked once the window shows.
  int crcCheck = jd_pkvd_fc::kCrcCheckAllButFrames;
  int cls = conversionClass_;
  const int16_t frameTime = static_cast<int16_t>(o ? o->option.frameTime : 0);
  int attempts = 2;
  bool done = false;
  int setCode = kFileSetOk;
  const CConvFcOpenErr2Str errors;
  const int maxOpen = o ? o->maxOpenCount : -1;

  while (attempts > 0 && !done) {
    try {
      [&] {
        if (!client_->Connect(path, false, g_openFileCount, maxOpen)) return;
        const std::string primary = client_->GetPrimaryPath();
        client_->SetEnableCRCCheck(crcCheck);
        client_->SetConversionClass(static_cast<int16_t>(cls));
        client_->SetFrameTime(frameTime);
        client_->OpenAll(path);
        std::string listed;
        setCode = client_->CheckFileSet(listed);
        if (setCode == kFileSetDiscontinuous || setCode == kFileSetDifferentSource ||
            setCode == kFileSetBlocksUnreadable) {
          // Files that do not make one recording: the given file alone.
          client_->Disconnect();
          client_->ConnectSingle(path);
          client_->OpenAll(path);
        } else if (!primary.empty()) {
          SetFileName(primary, false);
        }
        if (o && o->debug.debug) client_->SetInterpolateType(g_interpolateType);
        if (crcCheck == 0) Show(FormatText(Text(kIdsCrcDetected).c_str(), path.c_str()));

        const std::string type = TrimBlanks(client_->GetDrpType());
        viFile_ = qvFile_ = wkFile_ = vokaFile_ = qva0File_ = jdFile_ = false;
        lpfSwitchable_ = true;
        ClassifyDeviceType(type);
        if ((qvFile_ || wkFile_) && cls == 1 && IsDresMode()) {
          errorText = path + ", " + Text(kIdsDresMethodA);
          attempts = 0;  // no retry: this is the answer
          throw std::logic_error("DRES");
        }
        if (type == "qva0") {
          qvFile_ = false;
          qva0File_ = true;
        }
        if (viFile_ || type == "jdp5" || type == "jhp5") lpfSwitchable_ = false;
        if (type.rfind("jd", 0) == 0 || type.rfind("jh", 0) == 0) jdFile_ = true;
        if (viFile_ && o && o->conversion.ciOpenA == 1 && cls != 1) {
          cls = 1;
          client_->CloseAll();
          return;
        }
        // Time accuracy of the frame times.
        if (qvFile_ || wkFile_ || vokaFile_ || qva0File_) {
          fineTime_ = 1;
          SetTimeAccuracy(1);
        } else if (jdFile_) {
          int accuracy = 0;
          if (GetTimeAccuracy(accuracy)) {
            fineTime_ = 1;
            SetTimeAccuracy(1);
          } else {
            fineTime_ = 0;
          }
        }
        // The frame buffer: one 24-bit packed bitmap of the frame, rows and columns rounded up
        // to multiples of 4.
        const int64_t w4 = (int64_t{GetFrameWidth()} + 3) / 4 * 4;
        const int64_t h4 = (int64_t{GetFrameHeight()} + 3) / 4 * 4;
        const int64_t size = 40 + 3 * w4 * h4;
        if (size > (int64_t{1} << 31) - 1) throw ulvo::ulvoException(__FILE__, __LINE__, 224, 0, "frame too large");
        frameBuffer_.assign(static_cast<size_t>(size), 0);
        frameBufferSize_ = static_cast<int32_t>(size);
        geometry_.SetDeveloped(client_->GetDispPixcels());
        if (jdFile_ && o) client_->SetRGBMatrixCorrect(o->conversion.rgbMatrix);
        BuildBlockLists();
        CheckTriggerTimes();
        sensorType = client_->GetSensorType();
        estMode = client_->GetESTMode();
        done = true;
        conversionClass_ = cls;
        client_->ResetConvertedFlags();
        recordMode = client_->GetRecMethod();
        if (sensorType == "BW" || cls == 1) client_->SetEnableLPF(1);
        // Orientation recorded with the file.
        const uint16_t rotate = client_->GetLiveRotate();
        const uint16_t flip = client_->GetLiveFlip();
        SetOrientation(rotate, (flip & 1) != 0, (flip & 2) != 0);
      }();
    } catch (const std::logic_error&) {
      // The DRES refusal: the files stay open, the document is not.
      return 0;
    } catch (const ulvo::ulvoExceptionEx& e) {
      errorText = errors.ErrorTextEx(path, e);
      client_->CloseAll();
    } catch (const ulvo::ulvoException& e) {
      if (e.code == kCudaNoMemory || e.code == kCudaRuntimeError) {
        // The graphics-card path failed: the files stay as they are and the warning names it.
        errorText = path;
        char text[512];
        std::snprintf(text, sizeof text, Text(kIdsMethodDUnusable).c_str(), e.code, std::strerror(e.code), e.osError,
                      e.message.c_str());
        ShowWarningText(text);
        --attempts;
        continue;
      }
      errorText = errors.ErrorText(path, e);
      try {
        client_->CloseAll();
      } catch (...) {
      }
      if (e.code == 4)
        crcCheck = jd_pkvd_fc::kCrcCheckOff;
      else
        cls = ClassAfterRefusal(e.code, cls);
    } catch (const com::ComException&) {
      errorText = path;
      try {
        client_->CloseAll();
      } catch (...) {
      }
    } catch (...) {
      errorText = path;
    }
    --attempts;
  }
  if (!done) return 0;
  errorText.clear();
  opened_ = 1;
  CheckFileStatus();
  conversionClass_ = client_->GetConversionClass();
  numberOfFiles_ = client_->GetFileCount();
  AddOpenFileCount(numberOfFiles_);
  if (notice) ShowFileSetNotice(path, setCode);
  // A file told damaged at open is not checked again.
  if (crcCheck == jd_pkvd_fc::kCrcCheckAllButFrames) StartFrameCheck();
  return 1;
}

void CPkvdDoc::StartFrameCheck() {
  frameCheck_.reset();
  frameCheckDone_ = false;
  // The check reports from its own thread; the report is taken on the user-interface thread,
  // and only while this document has not gone or opened its recording again.
  frameCheckOwner_ = std::make_shared<CPkvdDoc*>(this);
  std::weak_ptr<CPkvdDoc*> owner = frameCheckOwner_;
  QObject* context = QCoreApplication::instance();
  frameCheck_ = std::make_unique<FrameSectionCheck>(
      client_->GetFilePaths(), [owner, context](const FrameSectionCheck::Damage* damage) {
        std::optional<FrameSectionCheck::Damage> found;
        if (damage) found = *damage;
        if (context == nullptr) return;
        QMetaObject::invokeMethod(context, [owner, found] {
          if (const std::shared_ptr<CPkvdDoc*> doc = owner.lock()) (*doc)->TakeFrameCheck(found ? &*found : nullptr);
        }, Qt::QueuedConnection);
      });
}

void CPkvdDoc::TakeFrameCheck(const FrameSectionCheck::Damage* damage) {
  frameCheckDone_ = true;
  if (damage == nullptr) return;
  ulvo::DebugOutput("CPkvdDoc: %s: %s\n", damage->path.c_str(), damage->text.c_str());
  framesDamaged_ = true;
  titleSuffix = LoadString(kStringFramesDamaged);
  UpdateTitle();
  // The box stands in front of the recording's window, which shows the frames it is about.
  QWidget* window = GetViewFrame();
  pw::messageBox(FormatText(Text(kIdsCrcDetected).c_str(), damage->path.c_str()), LoadString(120), pw::MB_OK, window);
}

int CPkvdDoc::TriggerTimesValid() const {
  const SBILIST& info = fileBlockList;
  if (!info.HasBlocks()) return 0;
  for (const SBIITEM& b : info.blocks)
    if (!b.t0Time.HasDate()) return 0;
  return 1;
}

bool CPkvdDoc::IsDresMode() {
  try {
    const std::string mode = client_->GetDresMode();
    return !mode.empty() && mode != "OFF";
  } catch (...) {
    return false;
  }
}

void CPkvdDoc::CheckFileStatus() {
  if (client_->GetPKVDVersion() <= 0x10000) return;
  const uint16_t status = client_->GetPkvdFileStatus();
  if (status & 1)
    ShowWarningText(Text(kIdsLinearityBreakPoint));
  else if (status & 2)
    ShowWarningText(Text(kIdsLinearityChannel));
}

void CPkvdDoc::ShowFileSetNotice(const std::string& path, int code) {
  std::string text;
  const AppOptions* o = PkvdDocOptions();
  switch (code) {
    case kFileSetCutToLimit:
      text = FormatText(Text(kIdsOpenLimitCut).c_str(), o ? o->maxOpenCount : 0) + "\n\t" + path;
      break;
    case kFileSetDiscontinuous:
      text = Text(kIdsDiscontinuous) + "\n\t" + path;
      break;
    case kFileSetDifferentSource:
      text = Text(kIdsDifferentSource) + "\n\t" + path;
      break;
    case kFileSetBlocksUnreadable:
      text = Text(kIdsBlocksUnreadable) + "\n\t" + path;
      break;
    default:
      break;
  }
  if (!text.empty()) Show(text);
}

void CPkvdDoc::ShowWarningText(const std::string& text) {
  // The main frame's warning display comes with the camera bars; the text is kept and traced.
  if (text != warningText_) {
    warningText_ = text;
    ulvo::DebugOutput("CPkvdDoc warning: %s\n", text.c_str());
  }
}

void CPkvdDoc::WarnIfNoFrameTimes() {
  if (!(qvFile_ || wkFile_) || estMode >= 1) return;
  try {
    if (client_->GetAEMode() == "ON" && client_->GetFlags_TimeStamp() == 0) Show(Text(kIdsNoFrameTimes));
  } catch (...) {
    // Without the values there is nothing to warn about.
  }
}

void CPkvdDoc::WarnIfCutShort(const std::string& path) {
  // A file that ends inside its frames opens with the whole frames it holds: the user learns
  // which those are and that the others are missing.
  const long frames = client_->GetNumFrames();
  const long inHeader = client_->GetFramesInHeader();
  if (inHeader <= frames) return;
  // The range the document opened with: the frames the file holds.
  const FramePos first = GetRangeStart(), last = GetRangeEnd();
  Show(FormatText(PkvdText(kIdsRecordingCutShort).c_str(), path.c_str(), frames, inHeader, static_cast<long>(first.frame),
                  static_cast<long>(last.frame)),
       pw::MB_OK | pw::MB_ICONWARNING);
}

void CPkvdDoc::WarnIfNoTimeStamps() {
  const AppOptions* o = PkvdDocOptions();
  if (!o || !o->zelo.irigLockEvent2 || !(qvFile_ || wkFile_) || HasTimeStamps()) return;
  ShowWarningText(FormatText(Text(kIdsNoTimeStamps).c_str(), baseName.c_str()));
}

void CPkvdDoc::BuildBlockLists() {
  const std::string mode = client_->Files().empty() ? std::string() : client_->Files().front().GetRecordModeText();
  const int kind = mode.find("BURST") != std::string::npos   ? SBILIST::kBurst
                   : mode.find("MULTI") != std::string::npos ? SBILIST::kMultiTrigger
                                                             : SBILIST::kSingle;
  blockTextUnit = fineTime_;
  blockList = SBILIST();
  const std::string text = client_->GetMergedBlockText();
  if (!text.empty()) blockList.Parse(kind, text, fineTime_);
  if (!blockList.HasBlocks()) {
    const int32_t first = client_->GetFirstPlayFrame();
    const int32_t last = client_->GetLastPlayFrame();
    if (first <= last && last >= 0) {
      SBILIST single;
      const std::string time = client_->GetRecordedTime();
      try {
        single.SetSingleBlock(first, last, time, 1);
      } catch (...) {
        single.SetSingleBlock(first, last, "", 0);
      }
      blockList = single;
    }
  }
  fileBlockList = SBILIST();
  fileBlockList.Parse(blockList.kind, client_->GetBlockInfo(), fineTime_);
  ownBlockList_ = SBILIST();
  ReadTimeLists();
}

void CPkvdDoc::CheckTriggerTimes() {
  if (TriggerTimesValid()) return;
  Show(Text(kIdsTriggerTimeIllegal), pw::MB_OK | pw::MB_ICONERROR);
  SetFrameDisplayMode(0);
  if (AppOptions* o = PkvdDocOptions()) o->conversion.siFrameType = 0;
  frameDisplayType_ = 0;
}

void CPkvdDoc::ResetPositions() {
  // The type the information and the camera list show: the recording's camera model.
  try {
    SetTypeText(GetCameraModelText(*client_));
  } catch (const std::exception&) {
    SetTypeText(std::string());
  }
  SetSensorFilterText(sensorType);
  SetFrameRate(client_->GetFrameRate() > 0 ? client_->GetFrameRate() : GetFrameRate());
  ShowDefaultRange();
}

int CPkvdDoc::CloseRecording() {
  // The check of the frames goes with the recording; a report on its way is no longer taken.
  frameCheckOwner_.reset();
  frameCheck_.reset();
  if (opened_) {
    AddOpenFileCount(-numberOfFiles_);
    numberOfFiles_ = 0;
    client_->Disconnect();
  }
  opened_ = 0;
  return 1;
}

bool CPkvdDoc::CloseFile() { return CloseRecording() == 1; }

// --- small readers ---

int CPkvdDoc::GetFileStatus(int32_t& status) {
  if (!opened_) return 0;
  status = client_->GetPkvdFileStatus();
  return 1;
}

bool CPkvdDoc::GetTriggerPercent(int& percent) {
  try {
    const int32_t n = client_->GetRecNumFrames();
    const int32_t t = client_->GetTriggerValue();
    percent = n > 1 ? static_cast<int>(static_cast<double>(t) * 100.0 / (n - 1)) : 0;
    return true;
  } catch (...) {
    return false;
  }
}

void CPkvdDoc::SetInterpolateType(int32_t value) {
  g_interpolateType = value;
  client_->SetInterpolateType(value);
}

void CPkvdDoc::ApplyInterpolationType(int32_t type, int convertType) {
  if (!opened_ || !client_) return;
  SetInterpolateType(type);
  // Every display develops its frame again: no developed frame is kept to drop.
  if (convertType != 1 && client_->GetWhiteBalance() == 5) RetakeWhiteBalance();  // 5: automatic
  if (auto* frame = dynamic_cast<CPkvdChildFrame*>(GetViewFrame())) frame->RefillWhiteBalanceList();
}

int CPkvdDoc::HasNoImageData() const {
  for (const SBIITEM& b : blockList.blocks)
    if (b.IsRangeValid()) return 0;
  return 1;
}

void CPkvdDoc::GetStateCodes(std::vector<int32_t>& list) const {
  list.clear();
  if (IsPlayActive() || HasNoImageData()) list.push_back(3);
  if (!IsFileOpened()) list.push_back(1);
}

}  // namespace pelmora
