#pragma once
// The download with conversion (FcSave) as states of the recording-data channel (IMC): FcConnect
// opens the recording, FcRdHead collects its header, FcFrames converts the frames while the data
// replies arrive, FcClose closes the recording and the writer, FcDisconnecct drops the
// connection. Each state's OnEvent answers the event code the transition table applies: the
// incoming code to stay, another one to move on.
//
// The frames are walked here, not by the converter: the block list's save ranges in order,
// each frame asked whether it is selected, developed and written, a preview picture after
// every preview-interval written frames. A frame whose bytes straddle two data replies is kept
// until its rest arrives; bytes past the recording's save total are ignored.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelov56/FcDL/FcFrameFeed.h"
#include "zelov56/Threads/VeyTTThread.h"

namespace zelov56 {

class CImc;
class CGnBlks;
class IImcConverter;
class ZeloBdpParam;
class StFcQVstandard;

// The open request: "OPEN", followed by the node number and three zero bytes when the number
// names a camera (1 to 254); 0 and 255 mean none and send the tag alone.
struct CCmdFcOpen {
  explicit CCmdFcOpen(int32_t nodeNumber);
  uint8_t body[8] = {'O', 'P', 'E', 'N', 0, 0, 0, 0};
  uint32_t length = 4;
};

// The close request: "CLOS".
struct CCmdFcClose {
  uint8_t body[4] = {'C', 'L', 'O', 'S'};
  uint32_t length = 4;
};

// The frame walk of one download (the FcFrames state's record).
struct FcFramesRecord {
  // Sets the walk up after the converter's Prepare: the first block that holds save frames,
  // its range, the save total; `previewInterval` 0 sends no previews.
  void Start(IImcConverter& converter, uint32_t previewInterval);
  bool Done() const { return processed >= total; }

  uint64_t bytesWritten = 0;  // what the converter reported for written frames
  int32_t processed = 0;      // frames taken in order (written or skipped)
  int32_t written = 0;        // frames converted and written
  int32_t total = 0;          // the block list's save-frame total
  int32_t blockCount = 0;
  int32_t framesInBlock = 0;
  int32_t currentBlock = -1;
  int32_t currentFrame = 0;
  int32_t blockStart = 0, blockEnd = -1;
  uint32_t previewInterval = 0;
  uint32_t frameBytes = 0;
  const CGnBlks* blocks = nullptr;
  IImcConverter* converter = nullptr;
  StFcQVstandard* strategy = nullptr;
  // The whole frames out of replies of any size (keeps a straddling frame's first bytes).
  std::unique_ptr<CFcFrameFeed> feed;
  int32_t previews = 0;        // preview pictures made
  void* lastPreview = nullptr;  // the converter's preview buffer after the last one
  std::string outputName;      // the output base name, for the timing trace
  bool timingTrace = false;
};

// The per-reply conversion routine of the FcFrames state.
class StFcQVstandard {
 public:
  virtual ~StFcQVstandard() = default;
  // Converts the whole frames of one data reply (N = `length` bytes at `data`), with a frame
  // begun by the previous reply completed first; the frames written from this reply. With a
  // channel, each preview picture is reported to the API thread and the reply's buffer goes
  // back to the channel's ring at the end (also when a conversion fails).
  virtual int32_t ConvertPacket(CImc* imc, FcFramesRecord& frames, ZeloBdpParam* reply, const uint8_t* data,
                                size_t length);

 private:
  void Frame(CImc* imc, FcFramesRecord& frames, const uint8_t* data, int32_t& result);
};

// The states' base: entry, exit and event run guarded; a failure is reported through the
// channel's error report, which posts event 8 to the channel. Starts that arrive while a
// download runs wait until the channel is idle again; frame-access calls are refused.
class StFcBase : public CVeyTTStateBase {
 public:
  StFcBase(const char* stateName, CThreadManager* manager);

  // The machine's hooks.
  void OnEnter(void* data) final { Enter(data); }
  void OnExit(void* data) final { Exit(data); }
  int32_t TranslateEvent(int32_t event, void* data) final { return Event(event, data); }
  // An event code without a transition: the state stays.
  void OnEvent(int32_t event, void* data) final {}

  // Trace line, then the state's OnEnter.
  void Enter(void* data);
  void Exit(void* data);
  // The state's OnEvent; the event code to apply.
  int32_t Event(int32_t event, void* data);

 protected:
  virtual void OnEnter(CImc& imc, CMsgObject& message) {}
  virtual void OnExit(CImc& imc, CMsgObject& message) {}
  virtual int32_t OnEvent(CImc& imc, int32_t event, CMsgObject& message) { return event; }

 private:
  CImc& Imc() const;
};

class StFcConnecct : public StFcBase {
 public:
  explicit StFcConnecct(CThreadManager* m) : StFcBase("FcConnect", m) {}

 protected:
  void OnEnter(CImc& imc, CMsgObject& message) override;
  int32_t OnEvent(CImc& imc, int32_t event, CMsgObject& message) override;
};

class StFcRdHead : public StFcBase {
 public:
  explicit StFcRdHead(CThreadManager* m) : StFcBase("FcRdHead", m) {}

 protected:
  void OnEnter(CImc& imc, CMsgObject& message) override;
  int32_t OnEvent(CImc& imc, int32_t event, CMsgObject& message) override;
};

class StFcFrames : public StFcBase {
 public:
  explicit StFcFrames(CThreadManager* m) : StFcBase("FcFrames", m) {}

  FcFramesRecord record;
  StFcQVstandard standard;

 protected:
  void OnEnter(CImc& imc, CMsgObject& message) override;
  // The bytes kept of a frame that never completed go with the frame walk.
  void OnExit(CImc& imc, CMsgObject& message) override { record.feed.reset(); }
  int32_t OnEvent(CImc& imc, int32_t event, CMsgObject& message) override;

 private:
  // Sends the next data request when the frames of `pendingBytes` more bytes leave some to come.
  bool RequestMore(CImc& imc, size_t pendingBytes);
};

class StFcClose : public StFcBase {
 public:
  explicit StFcClose(CThreadManager* m) : StFcBase("FcClose", m) {}

 protected:
  void OnEnter(CImc& imc, CMsgObject& message) override;
  int32_t OnEvent(CImc& imc, int32_t event, CMsgObject& message) override;
};

class StFcDisconnecct : public StFcBase {
 public:
  explicit StFcDisconnecct(CThreadManager* m) : StFcBase("FcDisconnecct", m) {}

 protected:
  void OnEnter(CImc& imc, CMsgObject& message) override;
  void OnExit(CImc& imc, CMsgObject& message) override;
};

}  // namespace zelov56
