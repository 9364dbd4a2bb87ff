#pragma once
// Frame access: single frames of the recording in camera memory, developed, without a download.
// The control's calls (open, block, frames, queries, close) post a request to the recording-data
// channel and wait for its frame-access states to run the exchange with the camera; every wait
// ends at the latest after the command time-out (result 5), and a request whose caller gave up
// writes nothing more into the caller's buffer and closes frame access.
//
// Results: 0 done; 5 an error or the loss of the connection, no connection, a reply without
// data, a reply larger than a slot or a time-out, or (QV cameras) a camera model and head that
// no frame reader serves; 26 memory, or a largest frame beyond the frame
// buffer; 27 a frame that does not fit the output or work buffer; 29 frames whose header does
// not match the prepared block; 100 accepted without data; 100 + c refused with camera code c;
// 333 the engine does not produce the output kind; -9999 an error while idle.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "zelov56/FcDL/WkPkvdHedBuf.h"
#include "zelov56/MCL/MclFc.h"

namespace zelov56 {

class CImc;
class ZeloBdpParam;

// Messages to the recording-data channel and their events there.
enum MclMessage : int32_t {
  kMclConnect = 1041, kMclDisconnect = 1042, kMclBlock = 1043, kMclFrames = 1044,
  kMclMaxSize = 1045, kMclCurrentSize = 1046, kMclStraddling = 1047,
};

class CMclAccess {
 public:
  explicit CMclAccess(CImc& imc);
  ~CMclAccess();

  // ---- the control's calls (its thread); each returns the result ----
  int32_t OpenFrameAccess();
  int32_t CloseFrameAccess();
  int32_t SetFrameBlock(int32_t block);
  int32_t ReadFrames(int kind, int32_t block, int64_t frame, int32_t count, void* buffer, int32_t size,
                     int32_t* length);
  int32_t QueryCurrentFrameSize(int32_t block, int64_t frame, int32_t* width, int32_t* height);
  int32_t QueryStraddlingType(int32_t block, int64_t frame, int32_t* type);
  int32_t GetMaxFrameSize(int32_t* width, int32_t* height);
  bool IsOpen() const { return open_; }
  bool IsPrepared() const { return prepared_; }

  // ---- the channel's side (its thread) ----
  // Which done event a request waits for.
  enum Done { kConnectDone, kOperationDone, kDisconnectDone };
  // The request a message carries (its number) becomes the one served.
  void Serve(const void* data) { serving_ = reinterpret_cast<intptr_t>(data); }
  // Whether the request a message carries is still waited for (a caller that timed out has
  // gone, or asked again since).
  bool Waited(const void* data) const;
  // Sets a done event of the request served (with a result, or leaving it).
  void Finish(Done which);
  void SetResult(int32_t result);
  int32_t Result() const;
  // A request that arrives where frame access cannot take it ends at once with result 5.
  void Refuse(int32_t message, const void* data);
  // Slots, converter and work buffer for an open; false (result 26) when the slots cannot be had,
  // or the no-reader result when no frame converter serves the camera.
  bool PrepareFrameAccess();
  // The frame converter of the node's conversion settings (for QV cameras the reader of its
  // model and head); false when none serves it.
  bool CreateFrameConverter();
  // Everything of an open let go; the open flag cleared.
  void ReleaseFrameAccess();
  void MarkClosed() { open_ = false; }
  void MarkOpen() { open_ = true; }

  // A data request into a free slot while bytes remain; whether one went out.
  bool RequestData();
  // One recording-data reply taken apart. kData: `data` and `count` are the reply's data bytes;
  // kTooLarge: the reply did not fit its slot (the rest is still on the connection).
  enum class Reply { kForeign, kEmpty, kData, kTooLarge, kInconsistent };
  Reply TakeReply(ZeloBdpParam& reply, const uint8_t*& data, uint32_t& count);
  void ReleaseSlot(ZeloBdpParam& reply);
  void ClearRequests();

  // The header being read (a block's, or the one ahead of frames).
  CPkvHedBuf& Incoming() { return *incoming_; }
  // Installs the block header just read and prepares the converter from it.
  void PrepareBlock();
  // Frames: the enter step, one reply's data, and the end.
  void BeginFrames();
  // Converts whole frames of the data (completing a frame split over replies); false when a frame
  // did not fit (result 27) or the engine refused (result 333).
  bool ConvertFrames(const uint8_t* data, uint32_t count);
  bool FramesComplete() const { return converted_ >= toConvert_; }
  bool MoreFramesWanted(uint32_t count) const;
  void EndFrames();
  // Bytes after a header inside the same reply: frame data, kept for the frames state.
  void KeepAfterHeader(const uint8_t* data, uint32_t count);
  // Reads the query reply into the kept values; false for another tag.
  bool TakeQueryReply(int code, const ZeloBdpParam& reply);

  // The request fields the states read.
  int32_t block = 0;
  int64_t frame = 0;
  int32_t count = 0;
  int kind = 0;
  int64_t total = 0;     // bytes the accepted MCLP or MCLI announced
  int64_t received = 0;  // data bytes of the replies so far
  int32_t cameraHead = 0;

 private:
  int32_t Call(int32_t message, Done which, const std::function<void()>& setUp = {});
  void Timeout(int64_t request);

  CImc& imc_;
  mutable std::mutex lock_;
  std::condition_variable done_;
  int64_t nextRequest_ = 0;
  int64_t serving_ = 0;
  int64_t doneOf_[3] = {0, 0, 0};
  int32_t result_ = 0;
  std::atomic<bool> open_{false};
  std::atomic<bool> prepared_{false};
  // The caller's output (only written under the lock, and only for a request still waited for).
  uint8_t* out_ = nullptr;
  size_t outSize_ = 0;
  int64_t outRequest_ = 0;
  int32_t written_ = 0;
  // Kept values.
  int32_t maxWidth_ = 0, maxHeight_ = 0, curWidth_ = 0, curHeight_ = 0, straddling_ = 0;

  // The header form of the camera's recordings.
  std::unique_ptr<CPkvHedBuf> NewHeader() const;
  void PrepareQvBlock();
  bool BeginQvFrames();
  // The frame size of the prepared block; frame bytes that came with the header converted.
  void TakeFirstFrames();
  static const CGnBlks& BlocksOf(const CPkvHedBuf& h);

  std::unique_ptr<CMclFc> fc_;
  std::unique_ptr<CPkvHedBuf> incoming_;
  std::vector<uint8_t> work_;
  // The frame loop.
  int32_t loopBlock_ = 0, loopFirst_ = 0, loopLast_ = 0, loopFrame_ = 0;
  int32_t toConvert_ = 0, converted_ = 0;
  uint32_t rawFrameBytes_ = 0;
  uint32_t partial_ = 0;  // bytes of a frame split over replies, in the frame buffer
  std::vector<uint8_t> afterHeader_;
  bool framesFailed_ = false;
};

}  // namespace zelov56
