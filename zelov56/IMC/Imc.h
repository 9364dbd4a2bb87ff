#pragma once
// The IMC thread of a camera node: the recording-data channel. It downloads a recording from
// camera memory over the recording-data connection, either into a file or into the buffers the
// container registered (Save), or hands it to a converter while it arrives (FcSave), and reports
// start, progress and end to the API thread.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ulvolib/image/ReplacingFile.h"
#include "zelov56/FcDL/FcDlState.h"
#include "zelov56/IMC/BdpParam.h"
#include "zelov56/IMC/ImcConverter.h"
#include "zelov56/MCL/MclAccess.h"
#include "zelov56/MCL/MclStates.h"
#include "ulvolib/Utility/RingBuffer.h"
#include "zelov56/Threads/VeyTTThread.h"

namespace zelov56 {

class CZeloThreadManager;
class CImc;

// Called on the recording-data thread once a conversion's frame total is in the node's store and
// before its start is reported (tests let another writer of that parameter in there); empty
// removes it.
void SetImcFrameTotalStoredProbe(std::function<void()> probe);

// The errors of the recording-data channel (source "IMC\Imc").
class ImcOSException : public ulvoException {
 public:
  ImcOSException(int line, const std::string& text);
};
class ImcDiskSpaceException : public ulvoException {
 public:
  ImcDiskSpaceException(int line, const std::string& text);
};
class ImcFindNotSaveDir : public ulvoException {
 public:
  ImcFindNotSaveDir(int line, const std::string& text);
};

// Status words of the channel's internal events.
enum ImcStatus : int32_t {
  kImcOk = 0,
  kImcDamagedReply = 10,  // a reply whose lengths disagree (the status of an illegal format)
  kImcDamagedData = 11,   // every announced byte came, but not a whole recording matching its own check values
  kImcSetupFailed = 12,
  kImcUserStop = 16,
  kImcEmptyReply = 17,
  kImcDiskFull = 20,
  kImcEmptyRecording = 25,
  kImcNoMemory = 26,
  kImcRefused = 100,
};

class CImcState : public CVeyTTStateBase {
 public:
  enum Kind { Connect, Save, Close, Disconnect, Error, Term };
  CImcState(Kind kind, const char* name, CZeloThreadManager* manager);
  void OnEnter(void* data) override;
  void OnExit(void* data) override;
  void OnEvent(int32_t event, void* data) override;

  Kind kind;

 private:
  CImc& Imc() const;
  void Guard(const std::function<void(CImc&)>& body);
};

// Each state of a save as the class that names it (the kind tells them apart).
class CImcStateConnect : public CImcState {
 public:
  using CImcState::CImcState;
};
class CImcStateSave : public CImcState {
 public:
  using CImcState::CImcState;
};
class CImcStateClose : public CImcState {
 public:
  using CImcState::CImcState;
};
class CImcStateDisconnect : public CImcState {
 public:
  using CImcState::CImcState;
};
class CImcStateError : public CImcState {
 public:
  using CImcState::CImcState;
};
class CImcStateTerm : public CImcState {
 public:
  using CImcState::CImcState;
};

// The channel's handler base: the map from message id to event number (a message id that is
// not in the map is its own event number).
class CImcBaseHandler : public CVeyTTHandler {
 public:
  using CVeyTTHandler::CVeyTTHandler;
  int32_t EventOf(const CMsgObject& message) override;
};

// The handler: every state of the channel and the transitions between them.
class CImcHandler : public CImcBaseHandler {
 public:
  explicit CImcHandler(CZeloThreadManager* manager);

  CImcStateConnect connect;
  CImcStateSave save;
  CImcStateClose close;
  CImcStateDisconnect disconnect;
  CImcStateError error;
  CImcStateTerm term;
  // The download with conversion.
  StFcConnecct fcConnect;
  StFcRdHead fcRdHead;
  StFcFrames fcFrames;
  StFcClose fcClose;
  StFcDisconnecct fcDisconnect;
  MclStates mcl;  // frame access
};

// The channel's thread base: its run-start hook registers the peer threads (API, IMC, SIO).
class CImcBase : public CVeyTTThread {
 public:
  using CVeyTTThread::CVeyTTThread;
  void ConnectChannels() override;
};

class CImc : public CImcBase {
 public:
  static constexpr uint32_t kSlotCount = 3;
  static constexpr uint32_t kSlotBytes = 15177256;  // the WK cameras' (the server's downloadChunkBytes)
  static constexpr uint32_t kRequestBytes = 256;
  // PKVD requests a download into a file keeps out ahead of their replies.
  static constexpr uint32_t kStreamRequestsOut = 8;

  explicit CImc(CZeloThreadManager* manager);
  ~CImc() override;

  // ---- services for other threads ----
  // The container's buffers for downloads into buffers (SaveMethod 1).
  void AddSaveBuffer(void* buffer, uint32_t size);
  void ClearSaveBuffers();
  // Sends the next data request when bytes remain and a slot is free; whether one went out.
  bool RequestNextData();
  // A free slot (now in use), under the ring's lock; null, with a line to the debugger output,
  // when every slot is in use.
  ZeloBdpParam* GetRequest();
  // Gives a slot back.
  void ReleaseBuffer(const ZeloBdpParam* record);
  // The camera was told to stop (its mode READY, L_STOP) while a download runs: the camera
  // ends the download it serves, and its end is that stop, not a failure.
  void NoteCameraStop() { cameraStopAsked = true; }
  // Whether a reply record is one of this channel's (its slots, its own record, the stream's
  // progress and end): a record of an earlier job that arrives late is left alone.
  bool KnowsRecord(const ZeloBdpParam* record) const;

  // ---- Save ----
  void PrepareSave(CMsgObject& message);
  // OPEN (with the camera head byte when it has one) or CLOS in the channel's own record.
  void SendOwnRequest(const char* tag, bool withHead);
  // A request body of at most 8 bytes in the channel's own record.
  void SendOwnBody(const uint8_t* body, uint32_t length);
  // An accepted OPEN reply and the recording's total size in it.
  static bool OpenAccepted(const ZeloBdpParam& reply, int64_t& total);
  void OnOpenReply(ZeloBdpParam& reply);
  void BeginSave();
  // File mode: the recording-data socket thread streams the replies into the file.
  void BeginStream();
  void StopStream();
  // The stream's progress (Saving) or its end.
  void OnStreamedData(ZeloBdpParam& record);
  // A stream that brought every announced byte: a recording that is not whole (its tag, its
  // length, its trailer) or whose checksums do not match is this save's failure
  // (kImcDamagedData, reported), and its file is kept under the damaged name.
  void EndCompleteStream();
  void PostSaveProgress(int64_t received);
  // Buffer mode: one reply chunk handed to the container.
  void OnSaveData(ZeloBdpParam& reply);
  void OnCloseReply(ZeloBdpParam& reply);
  void EndSave(const CMsgObject& message);
  // Connect's exit: the pending Save request goes to the API thread with the status.
  void PostSaveStarted(const CMsgObject& message);
  void AbortConnect() { Post("SIO", 1022); }
  // A stop that arrives before the download is complete is what ends it.
  void NoteStop(const CMsgObject& message);
  // A job that arrives while the previous one is still closing waits until the channel is idle
  // again (the API thread may end a job a moment before this thread does).
  void DeferStart(const CMsgObject& message) { deferredStarts.push_back(message); }
  void RepostDeferredStarts();

  // ---- FcSave ----
  // FcConnect's preparation: parameters, folder check, counters, slots, node number, converter.
  void PrepareFcSave(CMsgObject& message);
  // The OPEN reply: 3 to read the header, 5 to close (refused or empty, reported as such).
  int32_t OnFcOpenReply(ZeloBdpParam& reply);
  // A reply other than OPEN while a download with conversion opens: ignored, OPEN sent again;
  // false (start status 100) once the camera has answered so too often.
  bool OnFcForeignReply();
  // The complete header beside the output as "<output name without extension>.pkh"; a failure
  // is logged and the download goes on.
  void SaveFcHeader();
  // The node's parameter 1505 takes the save's frame total (the value a client reads there);
  // the start report (status 0) carries the total itself, since a camera's answer for 1505
  // (its byte size) can land in the store before the API thread reads it.
  void StoreFrameTotal(int32_t frames);
  void PostFcStatus(int32_t status);
  void PostFcError();
  // A save that no converter serves: the save request ends with the set-up failure (12) and the
  // end report follows in the same message, so the API thread answers both at once and nothing
  // of this job can reach a later one.
  void PostFcNoConverter();
  void PostFcProgress(int32_t count, uint64_t bytes);
  // The converter's preview record to the API thread (1035); it stays the converter's.
  void PostFcInfo(void* record) { Post("API", 1035, record); }
  // With the timing trace on: "<first>,<second>,<ms>ms" to the debugger output.
  void LogTiming(const char* first, const char* second, int milliseconds) const;
  // PkvSaveMode of the AVI download key: on when the value is 1.
  void ReadRegistry();
  void PostFcEnd(int32_t value);
  // A converter's warning: the node's error log and DrpWarning.
  void PostFcWarning(const ulvoException& warning);
  // The converter's writer closed, once per download.
  void CloseConverter();
  // Every data reply of an FcSave goes through `fcCheck` as it arrives: a head that is not a
  // recording's, or does not match its checksum, ends the conversion at once (reported, thrown).
  void FeedFcCheck(const uint8_t* data, size_t size);
  // After the last frame: whether the recording's sections came whole and matching their
  // checksums in a download announced as large as the file; otherwise the conversion failed
  // (kImcDamagedData, reported) and its outputs are kept under the damaged name.
  bool FcStreamWhole();
  // The data ended before the last frame: when the download announced less than the file's
  // header says it holds, the announcement came damaged (reported as FcStreamWhole does).
  void FcEndedEarly();
  // " What the conversion wrote is kept under the name <stem>-damaged ".
  std::string FcKeptText() const;
  // The end of an FcSave that did not pass through its own close (the connection was lost):
  // writer closed, converter dropped, FcEnd with the value, slots freed.
  void EndFcSave(int32_t value);
  // A conversion that did not complete leaves nothing: the files of its output name that it
  // made in the output folder (the AVI, the frames of a sequence, the information text, the
  // header file) go once the writer is closed.
  void DiscardFcOutputs();
  // Output folder check: not empty, existing, a directory, no ? * < > " \ | in it. Throws
  // ImcFindNotSaveDir, whose text names the folder in the form of `format` (one %s).
  static void CheckSaveFolder(const std::string& folder,
                              const char* format = "Not Found Save Directry %.512s ");

  // ---- common ----
  // The status a message that ends a job carries: the data of the channel's own events, 16 for
  // the API's stop, the data of the others.
  static int32_t StatusOf(const CMsgObject& message);
  // The name of a frame kind of frame access (Raw ... DIB), as the thread manager gives it.
  static const char* FrameTypeName(int kind);
  void PostSelf(int32_t event, int32_t status = 0, int32_t priority = kNormalPriority) {
    Post("IMC", event, IntData(status), priority);
  }
  // Reports an error (error ring, error log, 1025 to the API) without an event.
  void Report(const ulvoException& error);
  // Reports and posts event 8 with the error's system error at priority 1.
  void ReportAndFail(const ulvoException& error);
  int32_t GetCameraHead(int index) const;
  uint64_t RemainingBytes() const;
  void StoreTotalSize(int64_t size);
  void ResetRing();
  bool AllocSaveBuffers();
  void FreeSaveBuffers();

  // One reply chunk taken apart: the reply's tag and announced length are remembered from its
  // first chunk; later chunks (continued reads) carry data only. Counts data bytes of PKVD
  // replies. Called with counterLock held.
  struct Chunk {
    bool pkvd = false;
    // A whole reply whose packet carried more bytes than it announced: damaged, none of it is
    // data (the caller ends the job with an error).
    bool damaged = false;
    uint8_t* data = nullptr;
    uint32_t count = 0;
    uint32_t announced = 0;
    int32_t offset = 0;
  };
  Chunk TakeChunk(ZeloBdpParam& reply);
  // The same under the lock, with the bytes received so far.
  Chunk NextChunk(ZeloBdpParam& reply, int64_t* received = nullptr);

  // Bytes free for this user on the volume of a folder; false when the system cannot tell.
  // Tests replace it.
  std::function<bool(const std::string& folder, uint64_t& bytes)> freeSpace;

  CImcHandler handlerObject;
  CZeloThreadManager* node;

  bool pkvSaveMode = false;
  bool saving = false;
  int32_t cameraHead = 0;
  bool userBuffers = false;  // this job downloads into the container's buffers
  std::string fileName;
  std::unique_ptr<ulvo::ReplacingFile> file;
  int32_t failStatus = 0;  // why an unfinished download ended
  std::atomic<bool> cameraStopAsked{false};  // see NoteCameraStop
  // Why an empty data reply ended the download: the camera's stop, or a recording shorter than
  // announced.
  int32_t EmptyReplyStatus() const;

  // Download counters, guarded by counterLock.
  mutable std::mutex counterLock;
  int64_t totalSize = 0;
  int64_t bytesReceived = 0;
  uint32_t replyInProgress = 0;
  uint32_t replyLength = 0;
  char replyTag[4] = {};

  // Request slots and the container's buffers; the memory of the slots of a download into a
  // file (the records of the container's buffers own nothing).
  struct FreeMemory {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  using SlotMemory = std::unique_ptr<uint8_t, FreeMemory>;
  mutable std::mutex ringLock;
  ulvo::CRingBuffer<ZeloBdpParam> ring;
  std::vector<SlotMemory> slotMemory;
  uint32_t bufferSize = 0;
  std::mutex saveBufferLock;
  std::vector<ZeloBdpParam> saveBuffers;

  // The OPEN and CLOS requests of Save and FcSave.
  ZeloBdpParam ownRecord{kRequestBytes};
  // The download into a file, streamed by the socket thread, and the bytes Saving has told.
  ZeloBdpStream stream;
  int64_t savingTold = 0;

  std::vector<CMsgObject> deferredStarts;

  // FcSave.
  CFcParams fcParams;
  std::string headType;  // the saved head's type text (P_CAMINFO), which chooses a DE-5 converter
  std::unique_ptr<IImcConverter> converter;
  bool converterClosed = false;
  bool fcAborted = false;            // opening the connection failed
  bool fcEndReported = false;        // the API thread has ended this job (or been told it ended)
  bool fcNoConverter = false;        // no converter serves the camera's model and head
  bool fcCompleted = false;          // every frame was converted and the output finished
  bool fcDamaged = false;            // the recording came damaged: its outputs are kept so named
  jd_pkvd_fc::PkvdStreamCheck fcCheck;
  // Replies other than OPEN that answered the OPEN of a download with conversion, and how many
  // are taken before the camera counts as refusing.
  int fcForeignReplies = 0;
  static constexpr int kFcForeignReplies = 3;
  int32_t fcFrameTotal = 0;          // the frames of this conversion, as its start reports them
  std::set<std::string> fcFolderBefore;  // the output folder's names before the conversion
  std::vector<uint8_t> headerTail;   // frame bytes that came with the header's end
  bool timingTrace = false;          // "@TGetTime" lines per converted frame

  // Frame access: the calls, the request fields and what an open holds; the request records of
  // its states.
  std::unique_ptr<CMclAccess> mcl;
  std::shared_ptr<void> mclRecords;
};

}  // namespace zelov56
