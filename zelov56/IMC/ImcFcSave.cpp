// The download with conversion (FcSave) of the recording-data channel: the recording header and
// then the frames go to a converter as they arrive.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "fcdl/ConversionOutputs.h"
#include "zelov56/API/ZeloResp.h"
#include "zelov56/FcDL/FcDstFile.h"
#include "zelov56/IMC/Imc.h"
#include "zelov56/Threads/ZeloThManage.h"

namespace zelov56 {

namespace {

using fcdl::ConversionOutputNames;
using fcdl::DamagedOutputName;
using fcdl::OutputStem;

std::string FolderPath(const std::string& folder) {
  return !folder.empty() && folder.back() != '/' ? folder + '/' : folder;
}

std::mutex factoryLock;
ImcConverterFactory& Factory() {
  static ImcConverterFactory factory;
  return factory;
}

std::mutex probeLock;
std::function<void()>& FrameTotalProbe() {
  static std::function<void()> probe;
  return probe;
}

}  // namespace

void SetImcFrameTotalStoredProbe(std::function<void()> probe) {
  std::lock_guard guard(probeLock);
  FrameTotalProbe() = std::move(probe);
}

void SetImcConverterFactory(ImcConverterFactory factory) {
  std::lock_guard guard(factoryLock);
  Factory() = std::move(factory);
}

ImcConverterFactory GetImcConverterFactory() {
  std::lock_guard guard(factoryLock);
  return Factory();
}

void CImc::CheckSaveFolder(const std::string& folder, const char* format) {
  auto fail = [&] {
    char text[600];
    std::snprintf(text, sizeof text, format, folder.c_str());
    throw ImcFindNotSaveDir(__LINE__, text);
  };
  if (folder.empty()) fail();
  std::string path = folder;
  if (!(path.size() >= 3 && path.back() == '/')) path += '/';
  struct stat s {};
  if (::stat(path.c_str(), &s) != 0 || !S_ISDIR(s.st_mode)) fail();
  if (path.find_first_of("?*<>\"\\|") != std::string::npos) {
    errno = EINVAL;
    fail();
  }
}

void CImc::PrepareFcSave(CMsgObject& m) {
  fcEndReported = false;
  fcNoConverter = false;
  fcParams = node->fcParams;
  CheckSaveFolder(fcParams.savePath, node->Config().saveFolderErrorFormat);
  // The name comes from the client: it names files in that folder only. The WK converter
  // checks it too; the channel does not rely on that, since it writes the header file itself.
  CheckOutputName(fcParams.saveName);
  fcCompleted = false;
  fcDamaged = false;
  fcCheck = {};
  fcForeignReplies = 0;
  fcFrameTotal = 0;
  fcFolderBefore = ConversionOutputNames(fcParams.savePath, fcParams.saveName);
  {
    std::lock_guard guard(counterLock);
    totalSize = bytesReceived = 0;
    replyInProgress = replyLength = 0;
  }
  ResetRing();
  saving = false;
  userBuffers = false;
  failStatus = 0;
  fcAborted = false;
  headerTail.clear();
  bufferSize = node->Config().downloadChunkBytes;
  if (!AllocSaveBuffers()) throw ImcOSException(__LINE__, "Memory Allocate Error.");
  auto* request = static_cast<ZeloFuncParam*>(m.data);
  fileName = request ? request->strValue : std::string();
  cameraHead = GetCameraHead(request ? request->nCamHead - 1 : 0);
  // The converter of the camera's model and of the saved head's type (P_CAMINFO).
  const int32_t head = cameraHead > 0 ? cameraHead : 1;
  headType = HeadTypeText(node->HeadStore(head)->Text(3073), head);
  const ImcConverterKind kind = ChooseImcConverter(node->Config(), node->deviceText, headType, fcParams.FcType);
  converterClosed = false;
  if (kind.className.empty()) {
    fcNoConverter = true;
    char text[200];
    std::snprintf(text, sizeof text, "No converter for camera model [%.40s] head [%.40s]. ", node->deviceText.c_str(),
                  headType.c_str());
    errno = ENOSYS;
    throw ImcOSException(__LINE__, text);
  }
  const ImcConverterFactory factory = GetImcConverterFactory();
  converter = factory ? factory(fcParams, fileName, kind) : nullptr;
  if (!converter) {
    fcNoConverter = true;
    errno = ENOSYS;
    throw ImcOSException(__LINE__, "No converter for the download. ");
  }
  converter->SetWarningSink([this](const ulvoException& warning) { PostFcWarning(warning); });
}

int32_t CImc::OnFcOpenReply(ZeloBdpParam& r) {
  int64_t total = 0;
  const bool accepted = OpenAccepted(r, total);
  if (accepted && total > 0) {
    std::lock_guard guard(counterLock);
    totalSize = total;
    return 3;
  }
  PostFcStatus(accepted ? kImcEmptyRecording : kImcRefused);
  return 5;
}

bool CImc::OnFcForeignReply() {
  // The reply took the place of the answer to OPEN: OPEN goes out again, a few times (a camera
  // that keeps answering with something else has refused the download).
  if (++fcForeignReplies > kFcForeignReplies) {
    PostFcStatus(kImcRefused);
    return false;
  }
  node->WriteActivityLog("IMC: a reply other than OPEN while opening: ignored, OPEN again");
  const CCmdFcOpen open(cameraHead);
  SendOwnBody(open.body, open.length);
  return true;
}

void CImc::SaveFcHeader() {
  try {
    converter->SaveHeader(FolderPath(fcParams.savePath) + OutputStem(fcParams.saveName) + ".pkh");
  } catch (const ulvoException& e) {
    node->LogError(e);
  }
}

void CImc::StoreFrameTotal(int32_t frames) {
  fcFrameTotal = frames;
  node->HeadStore(cameraHead)->Update(ZeloFuncParamS(1505, std::to_string(frames), 0));
  std::function<void()> probe;
  {
    std::lock_guard guard(probeLock);
    probe = FrameTotalProbe();
  }
  if (probe) probe();
}

void CImc::PostFcStatus(int32_t status) {
  // A start that failed makes the API thread end the job at once: no end report follows.
  if (status != 0) fcEndReported = true;
  ZeloFuncParam* request = node->FindRequestById(7000);
  if (!request) return;
  request->nStatus = status;
  // The start announces this save's frames, whatever the camera has answered for 1505 since.
  if (status == 0) request->lValue = fcFrameTotal;
  request->nCamHead = cameraHead;
  Post("API", 1032, request);
}

void CImc::PostFcError() {
  saving = true;
  fcEndReported = true;
  ZeloFuncParam* request = node->FindRequestById(7000);
  if (!request) return;
  request->nStatus = kImcSetupFailed;
  request->nCamHead = cameraHead;
  Post("API", 1036, request);
}

void CImc::PostFcNoConverter() {
  saving = true;
  if (ZeloFuncParam* request = node->FindRequestById(7000)) {
    request->nStatus = kImcSetupFailed;
    request->nCamHead = cameraHead;
  }
  PostFcEnd(kImcSetupFailed);
}

void CImc::PostFcProgress(int32_t count, uint64_t bytes) {
  char text[64];
  std::snprintf(text, sizeof text, "%ld %" PRIu64, static_cast<long>(count), bytes);
  ZeloFuncParamS progress(7002, text, 0);
  progress.nCamHead = cameraHead;
  Post("API", 1033, node->AddReply(progress));
}

void CImc::PostFcEnd(int32_t value) {
  // Once the API thread has ended the job, a late end report would end the next one.
  if (fcEndReported) return;
  fcEndReported = true;
  // A conversion that did not complete never ends as a success, whatever ended it.
  if (value == 0 && !fcCompleted) value = failStatus != 0 ? failStatus : kImcEmptyReply;
  ZeloFuncParamL end(7001, value, 0);
  end.nCamHead = cameraHead;
  Post("API", 1034, node->AddReply(end));
}

void CImc::PostFcWarning(const ulvoException& warning) {
  node->LogError(warning);
  ZeloFuncParamS notice(0, warning.message, kNoticeWarning);
  notice.nArg = static_cast<int16_t>(warning.code);
  notice.nCamHead = cameraHead;
  Post("API", 1009, node->AddReply(notice));
}

void CImc::CloseConverter() {
  if (converter && !converterClosed) {
    converterClosed = true;
    converter->Close();
  }
}

std::string CImc::FcKeptText() const {
  return " What the conversion wrote is kept under the name " + DamagedOutputName(fcParams.saveName, fcParams.saveName) +
         " ";
}

void CImc::FeedFcCheck(const uint8_t* data, size_t size) {
  using Verdict = jd_pkvd_fc::PkvdStreamCheck::Verdict;
  fcCheck.Feed(data, size);
  const Verdict verdict = fcCheck.Current();
  if (verdict != Verdict::kDamaged && verdict != Verdict::kNotRecordedFile) return;
  fcDamaged = true;
  failStatus = kImcDamagedData;
  errno = EBADMSG;
  throw ImcOSException(__LINE__, fcCheck.Finding(verdict) + FcKeptText());
}

bool CImc::FcStreamWhole() {
  using Verdict = jd_pkvd_fc::PkvdStreamCheck::Verdict;
  int64_t announced = 0;
  {
    std::lock_guard guard(counterLock);
    announced = totalSize;
  }
  const Verdict verdict = fcCheck.FinishSections(static_cast<uint64_t>(std::max<int64_t>(announced, 0)));
  if (verdict == Verdict::kIntact) return true;
  fcDamaged = true;
  failStatus = kImcDamagedData;
  errno = EBADMSG;
  Report(ImcOSException(__LINE__, fcCheck.Finding(verdict, static_cast<uint64_t>(announced)) + FcKeptText()));
  return false;
}

void CImc::FcEndedEarly() {
  int64_t announced = 0;
  {
    std::lock_guard guard(counterLock);
    announced = totalSize;
  }
  if (fcDamaged || announced <= 0 || static_cast<uint64_t>(announced) >= fcCheck.FileEnd()) return;
  FcStreamWhole();
}

void CImc::DiscardFcOutputs() {
  if (fcCompleted) return;
  // A conversion of a recording that came damaged is kept for the user to judge, never under
  // the names of a good one; any other that did not complete leaves nothing.
  const std::string folder = FolderPath(fcParams.savePath);
  int removed = 0, kept = 0;
  if (fcDamaged)
    kept = fcdl::KeepOutputsAsDamaged(folder, fcParams.saveName, fcFolderBefore);
  else
    for (const std::string& name : ConversionOutputNames(folder, fcParams.saveName))
      if (!fcFolderBefore.count(name)) removed += ::unlink((folder + name).c_str()) == 0;
  if (removed > 0 || kept > 0) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "IMC: the conversion did not complete: %d file(s) of it removed, %d kept as damaged", removed, kept);
    node->WriteActivityLog(text);
  }
}

void CImc::EndFcSave(int32_t value) {
  CloseConverter();
  DiscardFcOutputs();
  converter.reset();
  PostFcEnd(value);
  FreeSaveBuffers();
}

}  // namespace zelov56
