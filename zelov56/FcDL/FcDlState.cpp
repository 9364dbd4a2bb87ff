#include "zelov56/FcDL/FcDlState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/TickCount.h"
#include "zelov56/IF2TT/BlockInfo.h"
#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/IMC/Imc.h"
#include "zelov56/MCL/MclAccess.h"
#include "zelov56/Threads/ZeloThManage.h"

namespace zelov56 {

namespace {

constexpr const char* kFcStateSource = "FcDL\\FcDlState";
// The code an event routine answers when it handled the message itself: no transition has it.
constexpr int32_t kFcStay = -1;

CMsgObject& FcMessage(void* data) { return *static_cast<CMsgObject*>(data); }

bool FcReplyTagged(const ZeloBdpParam& r, const char* tag) {
  return r.receivedLength >= 4 && r.bufferSize >= 4 && std::memcmp(r.buffer, tag, 4) == 0;
}

// Gives a reply's buffer back to the channel's ring when it goes out of scope.
class FcReplyRelease {
 public:
  FcReplyRelease(CImc* imc, ZeloBdpParam* reply) : imc_(imc), reply_(reply) {}
  ~FcReplyRelease() {
    if (imc_ && reply_) imc_->ReleaseBuffer(reply_);
  }
  FcReplyRelease(const FcReplyRelease&) = delete;
  FcReplyRelease& operator=(const FcReplyRelease&) = delete;

 private:
  CImc* imc_;
  ZeloBdpParam* reply_;
};

}  // namespace

// ---- requests ----

CCmdFcOpen::CCmdFcOpen(int32_t nodeNumber) {
  if (nodeNumber >= 1 && nodeNumber <= 254) {
    body[4] = static_cast<uint8_t>(nodeNumber);
    length = 8;
  }
}

// ---- the frame walk ----

void FcFramesRecord::Start(IImcConverter& c, uint32_t interval) {
  converter = &c;
  blocks = c.BlockList();
  bytesWritten = 0;
  processed = written = previews = 0;
  lastPreview = nullptr;
  previewInterval = interval;
  frameBytes = c.GetRawFrameSize();
  blockCount = blocks ? blocks->GetBlockCount() : 0;
  total = blocks ? std::max(blocks->GetSaveFrameTotal(), 0) : 0;
  currentBlock = blocks ? blocks->NextSaveBlock(0) : -1;
  if (currentBlock < 0) {
    total = 0;  // no block holds frames to save
    framesInBlock = 0;
    blockStart = 0, blockEnd = -1;
  } else {
    framesInBlock = blocks->GetSaveFrameCount(currentBlock);
    std::tie(blockStart, blockEnd) = blocks->GetSaveRange(currentBlock);
  }
  currentFrame = blockStart;
  feed = std::make_unique<CFcFrameFeed>(frameBytes, total, nullptr);
}

void StFcQVstandard::Frame(CImc* imc, FcFramesRecord& f, const uint8_t* data, int32_t& result) {
  const uint32_t start = ulvo::GetTickCount();
  bool forceEvent = false;
  if (f.converter->IsFrameSelected(f.currentBlock, f.currentFrame, forceEvent)) {
    const int64_t bytes = f.converter->ConvertFrame(f.currentBlock, f.currentFrame, data, f.processed == 0, forceEvent);
    f.bytesWritten += static_cast<uint64_t>(std::max<int64_t>(bytes, 0));
    ++f.written;
    ++result;
    if (f.previewInterval != 0 && f.written % f.previewInterval == 0) {
      f.lastPreview = f.converter->CopyPreview();
      ++f.previews;
      if (imc && f.lastPreview) imc->PostFcInfo(f.lastPreview);
    }
  }
  ++f.currentFrame;
  ++f.processed;
  auto trace = [&] {
    if (!f.timingTrace) return;
    char text[300];
    std::snprintf(text, sizeof text, "%.200s ConvFrmNo[%d].", f.outputName.c_str(), f.currentFrame - 1);
    ulvo::DebugOutput("@TGetTime,%s,%dms\n", text, static_cast<int>(ulvo::GetTickCount() - start));
  };
  if (f.processed >= f.total) {
    trace();
    return;
  }
  if (f.currentFrame > f.blockEnd) {
    f.currentBlock = f.blocks->NextSaveBlock(f.currentBlock + 1);
    if (f.currentBlock < 0) {
      // The block list holds fewer frames than its total: nothing further is converted.
      f.total = f.processed;
      f.feed->SetTotal(f.total);
    } else {
      f.framesInBlock = f.blocks->GetSaveFrameCount(f.currentBlock);
      std::tie(f.blockStart, f.blockEnd) = f.blocks->GetSaveRange(f.currentBlock);
      f.currentFrame = f.blockStart;
    }
  }
  trace();
}

int32_t StFcQVstandard::ConvertPacket(CImc* imc, FcFramesRecord& f, ZeloBdpParam* reply, const uint8_t* data,
                                      size_t length) {
  FcReplyRelease release(imc, reply);
  int32_t result = 0;
  if (!f.converter || !f.feed || data == nullptr) return 0;
  f.feed->Add(data, length, [&](const uint8_t* frame) { Frame(imc, f, frame, result); });
  return result;
}

// ---- the states' base ----

StFcBase::StFcBase(const char* stateName, CThreadManager* manager) : CVeyTTStateBase("IMC", manager, stateName) {}

CImc& StFcBase::Imc() const { return *static_cast<CImc*>(GetThread()); }

void StFcBase::Enter(void* data) {
  CVeyTTStateBase::OnEnter(data);
  CImc& imc = Imc();
  RunGuarded(LogPrefix(), 201, kFcStateSource, "os error occurred.", [&] { OnEnter(imc, FcMessage(data)); },
             [&](const ulvoException& e) { imc.ReportAndFail(e); });
}

void StFcBase::Exit(void* data) {
  CImc& imc = Imc();
  RunGuarded(LogPrefix(), 201, kFcStateSource, "os error occurred.", [&] { OnExit(imc, FcMessage(data)); },
             [&](const ulvoException& e) { imc.ReportAndFail(e); });
}

int32_t StFcBase::Event(int32_t event, void* data) {
  CMsgObject& m = FcMessage(data);
  CImc& imc = Imc();
  // A frame-access call while a download runs is answered at once.
  if (m.id >= kMclConnect && m.id <= kMclStraddling) {
    imc.mcl->Refuse(m.id, m.data);
    return kFcStay;
  }
  int32_t code = kFcStay;
  RunGuarded(
      LogPrefix(), 201, kFcStateSource, "os error occurred.",
      [&] {
        if (event == 1 || event == 11) {
          imc.DeferStart(m);  // the next job waits until this one has ended
          return;
        }
        if (event == 4) {
          auto* reply = static_cast<ZeloBdpParam*>(m.data);
          if (!reply || !imc.KnowsRecord(reply)) return;  // a late reply of an earlier job
        }
        code = OnEvent(imc, event, m);
      },
      [&](const ulvoException& e) { imc.ReportAndFail(e); });
  return code;
}

// ---- FcConnect ----

void StFcConnecct::OnEnter(CImc& imc, CMsgObject& m) {
  imc.PrepareFcSave(m);
  imc.Post("SIO", 1001, m.data);
}

int32_t StFcConnecct::OnEvent(CImc& imc, int32_t event, CMsgObject& m) {
  switch (event) {
    case 2: {
      const CCmdFcOpen open(imc.cameraHead);
      imc.SendOwnBody(open.body, open.length);
      return event;
    }
    case 4: {
      auto& reply = *static_cast<ZeloBdpParam*>(m.data);
      if (!FcReplyTagged(reply, "OPEN")) return imc.OnFcForeignReply() ? kFcStay : 5;
      return imc.OnFcOpenReply(reply);
    }
    case 8:
      if (imc.fcNoConverter)
        imc.PostFcNoConverter();
      else
        imc.PostFcError();
      imc.fcAborted = true;
      return 7;
    default: return event;
  }
}

// ---- FcRdHead ----

void StFcRdHead::OnEnter(CImc& imc, CMsgObject&) { imc.RequestNextData(); }

int32_t StFcRdHead::OnEvent(CImc& imc, int32_t event, CMsgObject& m) {
  if (event == 8) return 5;  // a header that fails closes the recording, as the frames do
  if (event != 4) return event;
  auto& r = *static_cast<ZeloBdpParam*>(m.data);
  const CImc::Chunk c = imc.NextChunk(r);
  {
    FcReplyRelease release(&imc, &r);
    if (c.damaged && c.pkvd) throw ImcOSException(__LINE__, "PKVD reply length error.");
    if (!c.pkvd) {
      imc.RequestNextData();  // a foreign reply answered the request
      return kFcStay;
    }
    if (c.announced == 0) return 5;
    imc.FeedFcCheck(c.data, c.count);
    IImcConverter& conv = *imc.converter;
    const size_t used = conv.AddHeader(c.data, c.count);
    if (!conv.HeaderComplete()) {
      if (!imc.RequestNextData()) {
        imc.FcEndedEarly();  // the recording ended inside its header
        return 5;
      }
      return kFcStay;
    }
    // The end of the header and the first frames in one reply: the frames wait for FcFrames.
    if (used < c.count) imc.headerTail.assign(c.data + used, c.data + c.count);
  }
  if (imc.pkvSaveMode) imc.SaveFcHeader();
  return 12;
}

// ---- FcFrames ----

bool StFcFrames::RequestMore(CImc& imc, size_t pendingBytes) {
  const size_t coming = record.frameBytes ? pendingBytes / record.frameBytes : 0;
  if (int64_t{record.processed} + static_cast<int64_t>(coming) >= record.total) return false;
  return imc.RequestNextData();
}

void StFcFrames::OnEnter(CImc& imc, CMsgObject&) {
  IImcConverter& conv = *imc.converter;
  conv.Prepare();
  const int32_t type = imc.fcParams.FcFileType;
  // No preview for the 16-bit and 48-bit outputs.
  const uint32_t interval = (type == 6 || type == 7 || type == 8) ? 0 : imc.fcParams.FcPRate;
  record.Start(conv, interval);
  record.strategy = &standard;
  if (StFcQVstandard* own = conv.FrameStrategy(record)) record.strategy = own;
  record.outputName = imc.fcParams.saveName;
  record.timingTrace = imc.timingTrace;
  const CDrpParameter* store = imc.node->HeadStore(imc.cameraHead > 0 ? imc.cameraHead : 1);
  conv.TakeTimeStamps(store->GetTimeStamps(), store->GetTimeStamps2());
  conv.Begin();
  imc.StoreFrameTotal(record.total);
  imc.PostFcStatus(0);

  std::vector<uint8_t> tail = std::move(imc.headerTail);
  imc.headerTail.clear();
  const bool requested = RequestMore(imc, tail.size());
  // The tail is a copy (no ring buffer to return); its previews are reported like any other.
  if (!tail.empty() && record.strategy->ConvertPacket(&imc, record, nullptr, tail.data(), tail.size()) > 0)
    imc.PostFcProgress(record.processed, record.bytesWritten);
  if (record.Done()) {
    conv.Finish();
    imc.fcCompleted = imc.FcStreamWhole();
    imc.PostSelf(5);
  } else if (!requested) {
    imc.FcEndedEarly();
    imc.PostSelf(5, kImcEmptyReply);  // the recording holds no more data
  }
}

int32_t StFcFrames::OnEvent(CImc& imc, int32_t event, CMsgObject& m) {
  if (event == 8) return 5;
  if (event != 4) return event;
  auto& r = *static_cast<ZeloBdpParam*>(m.data);
  const CImc::Chunk c = imc.NextChunk(r);
  if (c.damaged && c.pkvd) {
    imc.ReleaseBuffer(&r);
    throw ImcOSException(__LINE__, "PKVD reply length error.");
  }
  if (!c.pkvd) {
    imc.ReleaseBuffer(&r);
    RequestMore(imc, 0);  // a foreign reply answered the request
    return kFcStay;
  }
  if (c.announced == 0) {
    imc.ReleaseBuffer(&r);
    ulvo::DebugOutput("StFcFrames::on_event rcv_len = 0 ! \n");
    return 5;
  }
  try {
    imc.FeedFcCheck(c.data, c.count);
  } catch (...) {
    imc.ReleaseBuffer(&r);
    throw;
  }
  // The next data travel while these frames are converted.
  const bool requested = RequestMore(imc, c.count + (record.feed ? record.feed->Pending() : 0));
  const int32_t written = record.strategy->ConvertPacket(&imc, record, &r, c.data, c.count);
  if (written > 0 || record.Done()) imc.PostFcProgress(record.processed, record.bytesWritten);
  if (record.Done()) {
    imc.converter->Finish();
    imc.fcCompleted = imc.FcStreamWhole();
    return 5;
  }
  // The request made before these frames is under way; else ask for the rest of a reply
  // continued in the next read, or for the next reply while bytes remain.
  if (requested || imc.RequestNextData()) return kFcStay;
  imc.FcEndedEarly();
  return 5;  // the recording ended before its last frame
}

// ---- FcClose ----

void StFcClose::OnEnter(CImc& imc, CMsgObject&) {
  const CCmdFcClose close;
  imc.SendOwnBody(close.body, close.length);
  imc.CloseConverter();
}

int32_t StFcClose::OnEvent(CImc& imc, int32_t event, CMsgObject& m) {
  if (event != 4) return event;
  auto& r = *static_cast<ZeloBdpParam*>(m.data);
  imc.ReleaseBuffer(&r);
  return FcReplyTagged(r, "CLOS") ? 6 : kFcStay;
}

// ---- FcDisconnecct ----

void StFcDisconnecct::OnEnter(CImc& imc, CMsgObject&) {
  imc.Post("SIO", 1022);
  imc.CloseConverter();
  imc.DiscardFcOutputs();
  imc.converter.reset();  // the next download makes its own
}

void StFcDisconnecct::OnExit(CImc& imc, CMsgObject&) {
  imc.PostFcEnd(0);
  imc.FreeSaveBuffers();
}

}  // namespace zelov56
