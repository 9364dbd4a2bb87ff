#pragma once
// The download channel "IMC": it moves a recording from camera memory block by block through
// the transport "SIO", either into a recorded file (save method 0) or into buffers the container
// handed over (save method 1), and reports the start, the progress and the end to the API
// channel of the node that asked.
//
// States: Idle, Connect, Ready, FileOpen, PkvdSave, FileClose, Disconnect, Term, Error, and the
// conversion states FcOpen, FcRdHead, FcFrames, FcClose.
//
// A file save checks the free space of the folder before anything is created, writes under a
// temporary name in the same folder and gives the file its name only once every byte of the
// recording has been written; a save that ends short (camera closed, write failure, disconnect)
// leaves no file behind; one that brought every byte announced but not a whole recording that
// matches its own check values (its tag, checksums, length or trailer damaged on the way, a
// total that came smaller or larger than the file) is reported and kept as "<name>-damaged.pkv".
// Block requests the transport still holds when the ring is emptied are kept until they come
// back or the channel goes, so the transport never writes into freed memory. While a file save transfers, the transport's receiving thread takes each block as it
// arrives (BlockArrived): it sends the requests of the free buffers, writes the block into the
// file and reports it to the API channel, so that no block waits for this channel's thread,
// which keeps the start, the blocks that come back empty, the end and the failures. A conversion
// save (FcSave) runs through the conversion states of ImcFcStates.h, which convert the recording
// while it streams.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <set>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/StreamCheck.h"
#include "ulvolib/Utility/RingBuffer.h"
#include "zeloax3/FcDL/FcDlConverter.h"
#include "zeloax3/IMC/FcParams.h"
#include "zeloax3/IMC/ImcFcStates.h"
#include "zeloax3/Threads/VeyTTThread.h"
#include "zeloax3/Threads/ZeloBdpParam.h"

namespace zeloax3 {

class CImc;
class CSio;
class CZeloThreadManager;

inline constexpr int kImcOsError = 201;
inline constexpr int kImcDiskFull = 202;
inline constexpr int kImcNoApiQueue = 203;
inline constexpr int kImcNoConverter = 204;
inline constexpr const char* kImcSource = "zeloax3/IMC/imc";

class CImcState : public CVeyTTStateBase {
 public:
  enum Kind { Connect, Ready, FileOpen, PkvdSave, FileClose, Disconnect, Term, Error };
  CImcState(Kind kind, const char* name, CThreadManager* owner);
  void OnEnter(void* data) override;
  void OnExit(void* data) override;
  void OnEvent(std::int32_t event, void* data) override;
  CImc& Imc() const;
  template <class Op>
  void Guard(Op&& operation, const char* label = "");
  const Kind kind;
};

// Each state of the channel as the class that names it (the kind tells them apart).
class CImcStateConnect : public CImcState {
 public:
  using CImcState::CImcState;
};
class CImcStateReady : public CImcState {
 public:
  using CImcState::CImcState;
};
class CImcStateFileOpen : public CImcState {
 public:
  using CImcState::CImcState;
};
class CImcStatePkvdSave : public CImcState {
 public:
  using CImcState::CImcState;
};
class CImcStateFileClose : public CImcState {
 public:
  using CImcState::CImcState;
};
class CImcStateDisconnect : public CImcState {
 public:
  using CImcState::CImcState;
};
class CImcStateTerm : public CImcState {
 public:
  using CImcState::CImcState;
};
class CImcStateError : public CImcState {
 public:
  using CImcState::CImcState;
};

class CImcHandler : public CVeyTTHandler {
 public:
  CImcHandler(const char* name, CThreadManager* owner);
  CImcStateConnect connect;
  CImcStateReady ready;
  CImcStateFileOpen fileOpen;
  CImcStatePkvdSave pkvdSave;
  CImcStateFileClose fileClose;
  CImcStateDisconnect disconnect;
  CImcStateTerm term;
  CImcStateError error;
  StFcOpen fcOpen;
  StFcClose fcClose;
  StFcRdHead fcRdHead;
  StFcFrames fcFrames;
};

class CImc : public CVeyTTThread {
 public:
  static constexpr std::uint32_t kDefaultBlockSize = 3932200;
  static constexpr std::uint32_t kDefaultBufferCount = 3;
  static constexpr std::uint32_t kEmptyBlockRetryMs = 200;  // a block that came back empty
  static constexpr std::uint32_t kCloseRetryMs = 100;       // a close waiting for a request
  // A close waits this many retries for requests the transport still holds, then closes
  // without them (they are kept until they come back).
  static constexpr int kCloseRetryLimit = 100;
  static constexpr std::int32_t kReasonCreate = 12;
  static constexpr std::int32_t kReasonDiskFull = 20;
  static constexpr std::uint16_t kMemorySave = 1;
  // A file save's progress reports (one a block) wake the API channel with the first block,
  // every this many blocks, with the block that completes the total and whenever the transfer
  // waits (the receiving thread waits for the camera, a block comes back empty, the transfer
  // ends); the reports between go into its queue in their order without a wake of their own,
  // and the channel takes them all when it wakes.
  static constexpr int kProgressWakeEvery = 8;

  explicit CImc(CZeloThreadManager* owner);
  ~CImc() override;
  void BindChannels() override;
  // Also ends the counting in of blocks on the receiving thread (BlockArrived).
  void SignalStop() override;

  // ---- what the recorded-data receiving thread calls ----
  // A block that came back from the transport. While a file save transfers, a block with data
  // is taken on the calling thread: the requests of the free buffers go out, the block is
  // written and reported (1022), and its request goes out again or back to the ring; true then.
  // A write failure ends the transfer as the channel's own failures do. False for anything else
  // (an empty block, a memory save, no transfer running): the block goes to the channel as 1053.
  bool BlockArrived(ZeloBdpParam* request);
  // The receiving thread is about to wait for the camera: progress reports posted without
  // waking the API channel (see kProgressWakeEvery) wake it now.
  void WakeForHeldProgress();

  // ---- what the node manager calls (any thread) ----
  void AddSaveBuffer(std::uintptr_t address, std::uint32_t size);
  void ClearSaveBuffers();
  std::size_t SaveBufferCount() const;
  // Posts a block request when one is free and the block size is not 0.
  bool PostBlockRequest(std::uint32_t argument);
  // Gives a request back to the ring (a block the container has consumed).
  void ReleaseBuffer(ZeloBdpParam* request);
  std::uint32_t BlockSize() const { return blockSize_; }
  std::uint32_t BufferCount() const { return bufferCount_; }
  bool PkvSaveMode() const { return pkvSaveMode_; }

  // ---- state operations (the channel's thread) ----
  void BeginConnect(CMsgObject* message);
  void RegisterNode(CMsgObject* message);
  void OpenFile(CMsgObject* message);
  void ReplyOpenFailed(CMsgObject* message);
  void ReplyConversionEnded();
  void StartSave();
  void SaveBlock(CMsgObject* message);
  // The transfer of a file save ends here (the channel leaves PkvdSave): the blocks that come
  // after are the channel's alone.
  void EndArrivedBlocks();
  void CloseFile(CMsgObject* message);
  void DiscardBlock(CMsgObject* message);
  void ReplySaveEnded();
  void SkipBlock(CMsgObject* message);
  void DisconnectNode(CMsgObject* message);
  // Files the error with notice to the API channel and posts 12 to the channel itself.
  void ReportFailure(const ulvoException& error);

  // ---- conversion saves (ImcConversion.cpp; the conversion states call them) ----
  // Settings copy, total size, save buffers and converter for the request a message carries.
  void OpenFcSave(CMsgObject* message);
  void OpenConversion(CMsgObject* message) { OpenFcSave(message); }
  void PostOpened();
  // Save buffers of the block size; "Memory Allocate Error." when they cannot be had.
  void AllocateRequests();
  // The converter of the node's device type and the conversion type (FcType 2 for the pen
  // models on the graphics card); none for a device type without one.
  std::unique_ptr<CFcDlConverter> CreateConverter();
  void DeleteConverter();
  CFcDlConverter* Converter() const { return converter_.get(); }
  const CFcParams& ConversionSettings() const { return fcParams_; }
  // A block that came back from the transport for this save; null for anything else.
  ZeloBdpParam* ArrivedBlock(CMsgObject* message);
  // Adds a block's bytes to the bytes read and logs the sum.
  void CountBlock(const ZeloBdpParam& block);
  // A counted block of a conversion save: its bytes up to the total go through the recording's
  // check values, and a head that is not a recording's or does not match its checksum fails the
  // conversion at once (thrown).
  void CheckFcBlock(const ZeloBdpParam& block);
  // Once every byte is read: whether they are the whole recording, matching its check values,
  // as announced; otherwise the conversion came damaged (reported) and its files are kept under
  // the output's damaged name when it ends.
  bool FcStreamWhole();
  bool AllBytesRead() const { return bytesRead_ >= totalSize_; }
  std::int64_t TotalSize() const { return totalSize_; }
  // Puts stream bytes into the converter's header buffer; true once the header is complete.
  // Bytes behind the header are kept for the frames (TakeFrameBytes).
  bool GatherHeader(const std::uint8_t* data, std::size_t length);
  std::vector<std::uint8_t> TakeFrameBytes() { return std::move(frameBytes_); }
  // The header file beside the output when PkvSaveMode is on; a failure is reported and the
  // transfer goes on.
  void SaveHeaderFile();
  // Sends an answered request out again for the next block (after 200 ms when it came back
  // empty).
  void ReturnBlock(ZeloBdpParam* request);
  void RepostRequest(ZeloBdpParam* request) { ReturnBlock(request); }
  void PostToSio(std::int32_t id, void* value, std::int32_t priority = kNormalPriority);
  void LogReadBytes();
  void PostFcStarted();
  void ReplyFcStarted() { PostFcStarted(); }
  void PostFcProgress(std::int32_t frames, std::uint64_t bytes);
  void ReplyFcProgress(std::int32_t frames, std::uint64_t bytes) { PostFcProgress(frames, bytes); }
  void PostFcClosed(std::int32_t value);
  void ReplyFcEnded(std::int32_t value) { PostFcClosed(value); }
  // The preview picture (header and pixels) as a copy the container's event carries.
  void PostFcPreview(std::span<const std::uint8_t> picture);
  void ReplyFcData(std::span<const std::uint8_t> picture) { PostFcPreview(picture); }
  // Parameter 1049 of the node's catalogue as a 64-bit value.
  void SetTransferFrames(std::uint32_t low, std::uint32_t high);
  void SetTotalSizeParam(std::uint32_t low, std::uint32_t high) { SetTransferFrames(low, high); }
  // The end of a conversion save: 1065 to SIO (with `endTransfer`), the output ended, the
  // converter deleted, the buffers freed; with `reply` 1075 to the API channel.
  void EndConversion(bool reply, bool endTransfer = true);
  // The end before the close state (the API channel's close, with `reply`, or a disconnect): a
  // transfer that ends short of its total is reported as an error first.
  void EndConversionBefore(bool reply);
  // Asks the API channel to abort the camera's transfer (a conversion that cannot go on).
  void AbortTransfer();
  // " What the conversion wrote is kept under the name <stem>-damaged ".
  std::string FcKeptText() const;

 private:
  // The converter deleted, the buffers freed, a damaged conversion's files kept as such; with
  // `reply` 1075 to the API channel.
  void EndConverter(bool reply);
  // A request with a buffer of its own (file saves) or none (memory saves).
  struct OwnedRequest : ZeloBdpParam {
    std::unique_ptr<std::uint8_t[]> storage;
  };

  // SaveBlock's work on a block, under saveLock_; true when the request is to go out again
  // after the wait for a camera that had no data (kEmptyBlockRetryMs).
  bool TakeBlock(ZeloBdpParam* request);
  // BlockArrived's work on a block of a file save, under saveLock_.
  void SaveArrivedBlock(ZeloBdpParam* request);
  // WakeForHeldProgress's work, under saveLock_.
  void WakeHeldProgress();
  // Adds a block's bytes to the bytes read and logs the sum.
  void CountIn(const ZeloBdpParam& request);
  ZeloBdpParam* TakeRequest();
  void SendRequest(ZeloBdpParam* request, std::uint32_t argument);
  // A request that came back from the transport: false for one no longer in the ring (kept
  // from an earlier save; it is deleted now).
  bool Returned(ZeloBdpParam* request);
  // Empties the ring; requests the transport still holds are kept aside until they return.
  void DropRequests();
  void ClearBuffers() { DropRequests(); }
  bool AllIdle();
  // Requests out with the transport.
  std::uint32_t RequestsOut();
  // A file save keeps requests out for all but one of its buffers (the pair's token count, one
  // token left for the command lists), so that the transport always holds the next block's
  // request, but no more than the bytes still missing of the total ask for; and always one.
  bool WantsAnotherRequest();
  void FillRequests();
  void PostApi(std::int32_t id, void* data = nullptr);
  CZeloThreadManager* TargetNode() const;
  ZeloFuncParam* PushProgress(ZeloBdpParam* block, std::int64_t bytes);
  // Gives the written file its name (complete) or the damaged name (damaged), else removes it.
  void CloseOutput(bool complete, bool damaged = false);
  // Writes a block of a file save; false (errno set) when fewer bytes were stored.
  bool WriteBlock(const ZeloBdpParam& request);

  CZeloThreadManager* node_;
  CSio* transport_ = nullptr;  // the node's "SIO", which may take block requests from here
  CImcHandler handler_;
  int file_ = -1;
  std::string path_;      // the name asked for
  std::string tempPath_;  // where the bytes go until the save is complete
  bool writeFailed_ = false;
  ulvo::CRingBuffer<ZeloBdpParam> ring_;
  std::vector<ZeloBdpParam*> strays_;  // out with the transport when the ring was emptied
  std::atomic<std::uint32_t> blockSize_{kDefaultBlockSize};
  std::atomic<std::uint32_t> bufferCount_{kDefaultBufferCount};
  std::map<std::uint16_t, ulvo::CMessageQueue*> nodeQueues_;
  std::uint16_t currentNode_ = 0;
  struct CallerBuffer {
    std::uintptr_t address;
    std::uint32_t size;
  };
  std::vector<CallerBuffer> callerBuffers_;
  std::int64_t totalSize_ = 0;
  std::int64_t bytesRead_ = 0;
  std::int64_t bytesWritten_ = 0;  // of a file save: what the file holds
  jd_pkvd_fc::PkvdStreamCheck check_;  // the check values of what a file or conversion save took
  std::mutex ringLock_;
  mutable std::mutex bufferListLock_;
  // Held while a save's block is taken (its write included) and while a file save's transfer
  // starts and ends.
  std::mutex saveLock_;
  bool arrivedBlocks_ = false;  // under saveLock_: the receiving thread takes the blocks
  // Under saveLock_: the API queue of the node whose file save transfers (set with
  // arrivedBlocks_), which the receiving thread reports the blocks to.
  ulvo::CMessageQueue* saveQueue_ = nullptr;
  // Progress reports in saveQueue_ that have not woken the API channel (written under
  // saveLock_; read without it to skip the lock when there are none).
  std::atomic<int> heldProgress_{0};
  bool memorySave_ = false;
  bool pkvSaveMode_ = false;
  int closeRetries_ = 0;
  std::int32_t progressSequence_ = 0;
  // The conversion save.
  CFcParams fcParams_;
  std::unique_ptr<CFcDlConverter> converter_;
  std::vector<std::uint8_t> headPrefix_;  // first bytes until the header's size is known
  std::vector<std::uint8_t> frameBytes_;  // stream bytes behind the header of the same block
  bool fcDamaged_ = false;                 // the recording came damaged
  std::set<std::string> fcFolderBefore_;   // the output folder's names of the output before it
};

}  // namespace zeloax3
