#include "zelov56/MCL/MclAccess.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/IMC/Imc.h"
#include "zelov56/FcDL/QvPlayValues.h"
#include "zelov56/IF2TT/QvTmsData.h"
#include "zelov56/IMC/ConverterChoice.h"
#include "zelov56/MCL/MclConv.h"
#include "zelov56/MCL/MclQvFc.h"
#include "zelov56/MCL/MclRequests.h"
#include "zelov56/Threads/ZeloThManage.h"
#include "zelov56/Util/LinkTimeouts.h"

namespace zelov56 {

namespace {

CMclAccess::Done DoneOf(int32_t message) {
  if (message == kMclConnect) return CMclAccess::kConnectDone;
  if (message == kMclDisconnect) return CMclAccess::kDisconnectDone;
  return CMclAccess::kOperationDone;
}

}  // namespace

CMclAccess::CMclAccess(CImc& imc) : imc_(imc) {}
CMclAccess::~CMclAccess() = default;

// ---- the control's calls ----

int32_t CMclAccess::Call(int32_t message, Done which, const std::function<void()>& setUp) {
  int64_t request;
  {
    std::lock_guard guard(lock_);
    request = ++nextRequest_;
    result_ = 0;
    if (setUp) setUp();
    if (message == kMclFrames) outRequest_ = request;
  }
  if (!imc_.Post("IMC", message, IntData(static_cast<intptr_t>(request)))) return 5;
  const auto limit = std::chrono::milliseconds(CommandTimeoutMs(imc_.node->Config()));
  std::unique_lock guard(lock_);
  if (done_.wait_for(guard, limit, [&] { return doneOf_[which] >= request; })) return result_;
  // The camera did not answer in time: the request writes nothing more, frame access closes.
  Timeout(request);
  guard.unlock();
  open_ = false;
  if (message != kMclDisconnect) imc_.Post("IMC", kMclDisconnect, IntData(0));
  return 5;
}

void CMclAccess::Timeout(int64_t request) {
  if (outRequest_ == request) {
    out_ = nullptr;
    outSize_ = 0;
    outRequest_ = 0;
    written_ = 0;
  }
}

int32_t CMclAccess::OpenFrameAccess() {
  int32_t r = Call(kMclConnect, kConnectDone);
  if (r != 0) return r;
  open_ = true;
  r = Call(kMclMaxSize, kOperationDone);
  if (r != 0 && open_) Call(kMclDisconnect, kDisconnectDone);
  return r;
}

int32_t CMclAccess::CloseFrameAccess() { return Call(kMclDisconnect, kDisconnectDone); }

int32_t CMclAccess::SetFrameBlock(int32_t b) {
  return Call(kMclBlock, kOperationDone, [&] { block = b; });
}

int32_t CMclAccess::ReadFrames(int k, int32_t b, int64_t f, int32_t n, void* buffer, int32_t size,
                               int32_t* length) {
  const int32_t r = Call(kMclFrames, kOperationDone, [&] {
    kind = k, block = b, frame = f, count = n;
    out_ = static_cast<uint8_t*>(buffer);
    outSize_ = size > 0 ? static_cast<size_t>(size) : 0;
    written_ = 0;
  });
  std::lock_guard guard(lock_);
  if (length) *length = r == 0 ? written_ : 0;
  out_ = nullptr;
  outSize_ = 0;
  outRequest_ = 0;
  return r;
}

int32_t CMclAccess::QueryCurrentFrameSize(int32_t b, int64_t f, int32_t* w, int32_t* h) {
  const int32_t r = Call(kMclCurrentSize, kOperationDone, [&] { block = b, frame = f; });
  if (r == 0) {
    std::lock_guard guard(lock_);
    if (w) *w = curWidth_;
    if (h) *h = curHeight_;
  }
  return r;
}

int32_t CMclAccess::QueryStraddlingType(int32_t b, int64_t f, int32_t* type) {
  const int32_t r = Call(kMclStraddling, kOperationDone, [&] { block = b, frame = f; });
  if (r == 0 && type) {
    std::lock_guard guard(lock_);
    *type = straddling_;
  }
  return r;
}

int32_t CMclAccess::GetMaxFrameSize(int32_t* w, int32_t* h) {
  std::lock_guard guard(lock_);
  if (w) *w = maxWidth_;
  if (h) *h = maxHeight_;
  return 0;
}

// ---- the channel's side ----

void CMclAccess::Finish(Done which) {
  {
    std::lock_guard guard(lock_);
    doneOf_[which] = std::max(doneOf_[which], serving_);
  }
  done_.notify_all();
}

void CMclAccess::SetResult(int32_t result) {
  std::lock_guard guard(lock_);
  if (serving_ == nextRequest_) result_ = result;
}

bool CMclAccess::Waited(const void* data) const {
  std::lock_guard guard(lock_);
  return reinterpret_cast<intptr_t>(data) == nextRequest_;
}

int32_t CMclAccess::Result() const {
  std::lock_guard guard(lock_);
  return result_;
}

void CMclAccess::Refuse(int32_t message, const void* data) {
  const int64_t request = reinterpret_cast<intptr_t>(data);
  {
    std::lock_guard guard(lock_);
    if (request == nextRequest_) result_ = 5;
    const Done which = DoneOf(message);
    doneOf_[which] = std::max(doneOf_[which], request);
  }
  done_.notify_all();
}

bool CMclAccess::PrepareFrameAccess() {
  total = received = 0;
  const int32_t head = imc_.node->nCamHead;
  cameraHead = imc_.GetCameraHead(head > 0 ? head - 1 : 0);
  imc_.bufferSize = CImc::kSlotBytes;
  if (!imc_.AllocSaveBuffers()) {
    SetResult(26);
    return false;
  }
  SetResult(0);
  if (!CreateFrameConverter()) {
    imc_.FreeSaveBuffers();
    SetResult(kMclNoQvReader);
    return false;
  }
  incoming_ = NewHeader();
  partial_ = 0;
  afterHeader_.clear();
  return true;
}

bool CMclAccess::CreateFrameConverter() {
  const ServerConfig& config = imc_.node->Config();
  if (!config.qvConverters) {
    fc_ = MakeMclFc(imc_.node->fcParams, config);
    return true;
  }
  // The QV cameras have a reader per model and, for the DE-5, per head (P_CAMINFO).
  const int32_t h = cameraHead > 0 ? cameraHead : 1;
  const std::string headType = HeadTypeText(imc_.node->HeadStore(h)->Text(3073), h);
  fc_ = MakeMclQvFc(imc_.node->fcParams, imc_.node->deviceText, headType, config);
  if (!fc_)
    ulvo::DebugOutput("No frame reader for camera model [%.40s] head [%.40s]\n", imc_.node->deviceText.c_str(),
                      headType.c_str());
  return fc_ != nullptr;
}

void CMclAccess::ReleaseFrameAccess() {
  fc_.reset();
  incoming_.reset();
  std::vector<uint8_t>().swap(work_);
  std::vector<uint8_t>().swap(afterHeader_);
  prepared_ = false;
  partial_ = 0;
  imc_.FreeSaveBuffers();
  open_ = false;
}

bool CMclAccess::RequestData() {
  if (received >= total) return false;
  ZeloBdpParam* r = imc_.GetRequest();
  if (r == nullptr) return false;
  std::memcpy(r->buffer, "PKVD", 4);
  r->requestLength = 4;
  r->receivedLength = 0;
  r->nStatus = 1;
  r->nCamHead = cameraHead;
  return imc_.Post("SIO", 1027, r);
}

CMclAccess::Reply CMclAccess::TakeReply(ZeloBdpParam& r, const uint8_t*& data, uint32_t& n) {
  const uint32_t got = std::min(r.receivedLength, r.bufferSize);
  if (got < 8 || std::memcmp(r.buffer, "PKVD", 4) != 0) return Reply::kForeign;
  const uint32_t announced = GetBE32(r.buffer + 4);
  if (announced == 0) return Reply::kEmpty;
  if (uint64_t{announced} + 8 > got) return got >= r.bufferSize ? Reply::kTooLarge : Reply::kInconsistent;
  if (uint64_t{announced} + 8 < got) return Reply::kInconsistent;  // more than announced: damaged
  data = r.buffer + 8;
  n = announced;
  received += announced;
  return Reply::kData;
}

void CMclAccess::ReleaseSlot(ZeloBdpParam& r) {
  if (imc_.KnowsRecord(&r)) imc_.ReleaseBuffer(&r);
}

void CMclAccess::ClearRequests() {
  std::lock_guard guard(imc_.ringLock);
  imc_.ring.ClearFlags();
}

void CMclAccess::KeepAfterHeader(const uint8_t* data, uint32_t n) { afterHeader_.assign(data, data + n); }

bool CMclAccess::TakeQueryReply(int code, const ZeloBdpParam& r) {
  CBdpMclqRespCmnd reply;
  if (!reply.Read(r.buffer, std::min(r.receivedLength, r.bufferSize))) return false;
  if (!reply.accepted) {
    SetResult(static_cast<int32_t>(100 + reply.code));
    return true;
  }
  SetResult(0);
  std::lock_guard guard(lock_);
  if (code == 0) {
    maxWidth_ = static_cast<int32_t>(reply.value1);
    maxHeight_ = static_cast<int32_t>(reply.value2);
    std::vector<uint8_t>().swap(work_);
    const ServerConfig& c = imc_.node->Config();
    // The work buffer holds the largest frame in 48-bit colour; nothing beyond the frame buffer.
    if (reply.value1 > uint32_t(c.frameBufferWidth) || reply.value2 > uint32_t(c.frameBufferHeight)) {
      if (serving_ == nextRequest_) result_ = 26;
      return true;
    }
    try {
      work_.resize(size_t(reply.value1) * reply.value2 * 6);
    } catch (const std::bad_alloc&) {
      if (serving_ == nextRequest_) result_ = 26;
    }
  } else if (code == 1) {
    curWidth_ = static_cast<int32_t>(reply.value1);
    curHeight_ = static_cast<int32_t>(reply.value2);
  } else {
    straddling_ = static_cast<int32_t>(reply.value1);
  }
  return true;
}

std::unique_ptr<CPkvHedBuf> CMclAccess::NewHeader() const {
  if (IMclQvReader* qv = AsQvReader(fc_.get())) return MakeQvHeader(qv->Model(), imc_.node->Config());
  return std::make_unique<Wk1PkvHed>(imc_.node->Config());
}

void CMclAccess::PrepareQvBlock() {
  IMclQvReader& reader = *AsQvReader(fc_.get());
  std::unique_ptr<QvPkvHed> next(static_cast<QvPkvHed*>(incoming_.release()));
  std::unique_ptr<QvPkvHed> previous = reader.ReleaseHeader();
  prepared_ = false;
  incoming_ = previous ? std::move(previous) : NewHeader();
  reader.Open(std::move(next));
  prepared_ = true;
}

void CMclAccess::PrepareBlock() {
  if (!fc_ || !incoming_ || !incoming_->complete) {
    SetResult(5);
    return;
  }
  if (AsQvReader(fc_.get())) {
    PrepareQvBlock();
    return;
  }
  // The new header replaces the prepared one only once it is whole; the old one is reused for
  // the next read.
  std::unique_ptr<Wk1PkvHed> next(static_cast<Wk1PkvHed*>(incoming_.release()));
  std::unique_ptr<Wk1PkvHed> previous = std::move(fc_->header);
  prepared_ = false;
  fc_->prepare(std::move(next));
  prepared_ = true;
  incoming_ = previous ? std::move(previous) : std::make_unique<Wk1PkvHed>(imc_.node->Config());
}

void CMclAccess::BeginFrames() {
  framesFailed_ = false;
  loopBlock_ = loopFirst_ = loopFrame_ = 0;
  loopLast_ = -1;
  toConvert_ = converted_ = 0;
  partial_ = 0;
  {
    std::lock_guard guard(lock_);
    written_ = 0;
  }
  if (AsQvReader(fc_.get())) {
    if (!BeginQvFrames()) {
      SetResult(29);
      framesFailed_ = true;
    }
    return;
  }
  Wk1PkvHed& h = static_cast<Wk1PkvHed&>(*incoming_);
  const auto* fsz = h.GetWkFsz();
  if (!fc_ || !fc_->Engine() || !fsz || fsz->GetWidth() != fc_->width || fsz->GetHeight() != fc_->height ||
      fsz->GetPixelBitLength() != fc_->bits || h.HasTimeStamps() != fc_->flag) {
    // Frames of another recording than the prepared block: the developer is let go.
    if (fc_) fc_->reset();
    SetResult(29);
    framesFailed_ = true;
    return;
  }
  jd_pkvd_fc::BaseFc& engine = *fc_->Engine();
  engine.init2();
  if (fc_->chromaCleared) engine.SetChromaSel(0);
  const int rotation = h.GetWkPlay()->GetLiveRotate();
  if (engine.rotate != rotation) fc_->apply_rotation(rotation);

  WkGnBlks& list = *h.blocks;
  loopBlock_ = list.NextRecBlock(0);
  toConvert_ = list.GetRecFrameTotal();
  if (loopBlock_ >= 0) {
    std::tie(loopFirst_, loopLast_) = list.GetRecRange(loopBlock_);
    loopFrame_ = loopFirst_;
  }
  // The time stamps of the frames' blocks, from the camera head's time-stamp lists.
  list.ClearTimeStamps();
  if (fc_->info.GetStampsPresent()) {
    list.timeStamps = true;
    const CDrpParameter* store = imc_.node->GetNode(cameraHead > 0 ? cameraHead - 1 : 0);
    const std::vector<CWkTmsData> first = store->GetTimeStamps(), second = store->GetTimeStamps2();
    auto of = [](const std::vector<CWkTmsData>& l, int32_t b) {
      std::vector<const CWkTmsData*> out;
      for (const CWkTmsData& d : l)
        if (d.block == b && !d.text.empty()) out.push_back(&d);
      return out;
    };
    for (int32_t b = 0; b < list.GetBlockCount(); ++b) {
      std::array<CWkTmsData, 5> set{};
      const auto a = of(first, b), s = of(second, b);
      if (a.size() > 0) set[0] = *a[0];
      if (a.size() > 1) set[1] = *a[1];
      if (a.size() > 2) set[4] = *a[2];
      if (s.size() > 0) set[2] = *s[0];
      if (s.size() > 1) set[3] = *s[1];
      list.stampSets.push_back(set);
    }
    const int sync = h.GetWkPlay()->GetESTMode();
    if (sync >= 3 && sync <= 5) {
      const auto a = of(first, 0);
      for (size_t i = 3; i < a.size(); ++i) list.eventStamps.push_back(*a[i]);
    }
  }
  TakeFirstFrames();
}

bool CMclAccess::BeginQvFrames() {
  IMclQvReader& reader = *AsQvReader(fc_.get());
  QvPkvHed& h = static_cast<QvPkvHed&>(*incoming_);
  if (!fc_->Engine() || !h.GetBlocks() || !reader.Matches(h)) {
    // Frames of another frame size or time-stamp setting than the frame setting's.
    fc_->reset();
    return false;
  }
  jd_pkvd_fc::BaseFc& engine = *fc_->Engine();
  engine.init2();
  if (fc_->chromaCleared) engine.SetChromaSel(0);
  const int rotation = h.GetPlay()->GetLiveRotate();
  if (engine.rotate != rotation) fc_->apply_rotation(rotation);
  QvGnBlks& list = *h.GetBlocks();
  loopBlock_ = list.NextRecBlock(0);
  toConvert_ = list.GetRecFrameTotal();
  if (loopBlock_ >= 0) {
    std::tie(loopFirst_, loopLast_) = list.GetRecRange(loopBlock_);
    loopFrame_ = loopFirst_;
  }
  // The time stamps of the frames' blocks, from the camera head's time-stamp lists: per block the
  // first three answers of the first list and the first two of the second, in the table's order.
  list.ClearStamps();
  list.stampsValid = false;
  if (reader.TimeStampsUsable()) {
    list.stampsValid = true;
    const CDrpParameter* store = imc_.node->GetNode(cameraHead > 0 ? cameraHead - 1 : 0);
    const int mode = QvPlayValues(*h.GetQvPlay()).RecordMode();
    list.TakeStamps(store->GetTimeStamps(), store->GetTimeStamps2(), mode >= 3 && mode <= 5, false);
  }
  TakeFirstFrames();
  return true;
}

void CMclAccess::TakeFirstFrames() {
  rawFrameBytes_ = fc_->raw_frame_bytes();
  if (rawFrameBytes_ == 0 || rawFrameBytes_ > fc_->frameBuffer.size) {
    SetResult(29);
    framesFailed_ = true;
    return;
  }
  if (!afterHeader_.empty()) {
    const std::vector<uint8_t> kept = std::move(afterHeader_);
    afterHeader_.clear();
    if (!ConvertFrames(kept.data(), static_cast<uint32_t>(kept.size()))) framesFailed_ = true;
  }
}

const CGnBlks& CMclAccess::BlocksOf(const CPkvHedBuf& h) {
  if (const auto* qv = dynamic_cast<const QvPkvHed*>(&h)) return *qv->GetBlocks();
  return *h.blocks;
}

bool CMclAccess::MoreFramesWanted(uint32_t) const { return converted_ < toConvert_ && received < total; }

bool CMclAccess::ConvertFrames(const uint8_t* data, uint32_t n) {
  std::lock_guard guard(lock_);
  if (out_ == nullptr || outRequest_ != serving_) return false;  // the caller gave up
  MclConv conv(*fc_, work_.data(), work_.size(), kind);
  mcl_conv& c = conv.Selected();
  const size_t frameOut = c.output_size();
  const CGnBlks& list = BlocksOf(*incoming_);
  IMclQvReader* qv = AsQvReader(fc_.get());
  auto one = [&](const uint8_t* raw) {
    if (qv)
      qv->SetRecord(raw, loopBlock_, loopFrame_);
    else
      fc_->set_frame(raw, rawFrameBytes_, loopBlock_, loopFrame_);
    const MclConvResult r = c.convert(out_ + written_, outSize_ - static_cast<size_t>(written_));
    if (r != MclConvResult::kWritten) {
      if (serving_ == nextRequest_) result_ = r == MclConvResult::kNoRoom ? 27 : 333;
      written_ = 0;
      return false;
    }
    written_ += static_cast<int32_t>(frameOut);
    ++converted_;
    if (++loopFrame_ > loopLast_) {
      loopBlock_ = list.NextRecBlock(loopBlock_ + 1);
      if (loopBlock_ >= 0) {
        std::tie(loopFirst_, loopLast_) = list.GetRecRange(loopBlock_);
        loopFrame_ = loopFirst_;
      }
    }
    return true;
  };
  uint8_t* assembly = fc_->frameBuffer.Data();
  if (partial_ > 0) {
    const uint32_t take = std::min(rawFrameBytes_ - partial_, n);
    std::memcpy(assembly + partial_, data, take);
    partial_ += take;
    data += take;
    n -= take;
    if (partial_ == rawFrameBytes_) {
      partial_ = 0;
      if (converted_ < toConvert_ && !one(assembly)) return false;
    }
  }
  while (n >= rawFrameBytes_ && converted_ < toConvert_) {
    if (!one(data)) return false;
    data += rawFrameBytes_;
    n -= rawFrameBytes_;
  }
  // A frame that goes on in the next reply.
  if (n > 0 && converted_ < toConvert_) {
    std::memcpy(assembly, data, n);
    partial_ = n;
  }
  return true;
}

void CMclAccess::EndFrames() {
  loopBlock_ = loopFirst_ = loopFrame_ = 0;
  loopLast_ = -1;
  toConvert_ = converted_ = 0;
  partial_ = 0;
  afterHeader_.clear();
  if (Result() != 0) {
    std::lock_guard guard(lock_);
    if (serving_ == nextRequest_) written_ = 0;
  }
}

}  // namespace zelov56
