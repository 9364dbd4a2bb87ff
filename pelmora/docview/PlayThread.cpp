#include "pelmora/docview/PlayThread.h"

#include <cerrno>
#include <chrono>
#include <exception>
#include <thread>

#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/Handle.h"
#include "ulvolib/Utility/MessagePump.h"

namespace pelmora {

namespace {

constexpr int32_t kPriority = 5;

}  // namespace

uint32_t timeGetTime() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// --- handler ---

CLuvexPlayHandler::CLuvexPlayHandler(const char* name, CLuvexPlayThread* owner)
    : queue(name, 0), owner(owner), name(name) {
  waitList.Add(queue.handle);
  waitList.Add(stopEvent.handle);
}

std::uint32_t CLuvexPlayHandler::Run() {
  ulvo::DebugOutput("%s start !\n", name);
  startedEvent.Set();
  ulvo::CxState* current = &owner->ready_;
  while (!quit) {
    const std::uint32_t r = waitList.Wait(false, timeout.load());
    if (r == ulvo::WAIT_OBJECT_0) {
      while (queue.Count() != 0) {
        ulvo::CMsgObject message;
        if (!queue.Pop(message)) break;
        const int32_t id = GetEventId(message);
        ulvo::DebugOutput("    event:: from %s => %s:[%d]\n",
                          message.sender ? message.sender : "(NULL)", name, id);
        current = current->HandleEvent(id, &message);
        // Every stop is answered, in Play and in Ready alike: the one who asked waits for it.
        if (id == CLuvexDoc::kMsgStop) owner->stopped_.Set();
      }
    } else if (r == ulvo::WAIT_OBJECT_0 + 1) {
      quit = true;
    } else if (r == ulvo::WAIT_TIMEOUT) {
      ulvo::CMsgObject tick("Handler", CLuvexDoc::kMsgTick, 0, nullptr);
      current = current->HandleEvent(CLuvexDoc::kMsgTick, &tick);
    } else {
      ulvo::DebugOutput("Invalid Event occured.\n");
      // A wait that keeps failing must not spin the processor.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ulvo::DebugOutput("%s Done !\n", name);
  return 0;
}

// --- states ---

CImagePlayStateBase::CImagePlayStateBase(const char* threadName, CLuvexPlayThread* owner,
                                         const char* stateName)
    : ulvo::CxState(""), owner_(owner), threadName_(threadName ? threadName : ""),
      stateName_(stateName) {}

void CImagePlayStateBase::OnEnter(void*) {
  try {
    Enter();
  } catch (const ulvo::ulvoException& e) {
    owner_->ReportError(e);
  } catch (...) {
    owner_->ReportError(ulvo::ulvoException(__FILE__, __LINE__, 0, errno, "OS Error occured."));
  }
}

void CImagePlayStateBase::OnEvent(std::int32_t event, void* data) {
  try {
    HandleStateEvent(event, static_cast<const ulvo::CMsgObject*>(data));
  } catch (const ulvo::ulvoException& e) {
    owner_->ReportError(e);
  } catch (...) {
    owner_->ReportError(ulvo::ulvoException(__FILE__, __LINE__, 0, errno, "OS Error occured."));
  }
}

void CImagePlayStateBase::HandleStateEvent(std::int32_t event, const ulvo::CMsgObject* message) {
  switch (event) {
    case CLuvexDoc::kMsgRateChanged:
      owner_->ComputePeriod();
      break;
    case CLuvexDoc::kMsgTick:
      OnTickEvent(message);
      break;
    case CLuvexDoc::kMsgSeekReport:
      if (message) owner_->OnSeekReport(*message);
      break;
    default:
      break;
  }
}

void CImgPlayerReady::Enter() { owner_->EnterReady(); }

void CImgPlayerReady::OnTickEvent(const ulvo::CMsgObject* message) {
  if (message) owner_->OnSeek(*message);
}

void CImgPlayerPlay::Enter() { owner_->EnterPlay(); }

void CImgPlayerPlay::OnTickEvent(const ulvo::CMsgObject*) { owner_->OnTick(); }

// --- thread ---

CLuvexPlayThread::CLuvexPlayThread(const char* name, CLuvexDoc* document, CLuvexChildFrame* frame)
    : ulvo::MyThread(&handler_, name, ulvo::CREATE_SUSPENDED),
      handler_(name, this),
      ready_(name, this),
      play_(name, this),
      document_(document),
      frame_(frame),
      name_(name ? name : "") {
  // The timer of this system already counts whole milliseconds: nothing to raise.
  ready_.SetTransition(CLuvexDoc::kMsgPlay, &play_);
  play_.SetTransition(CLuvexDoc::kMsgStop, &ready_);
}

CLuvexPlayThread::~CLuvexPlayThread() = default;

void CLuvexPlayThread::RequestQuit() { handler_.stopEvent.Set(); }

void CLuvexPlayThread::WaitStarted() {
  // The loop starts without waiting on anything; pumping keeps the windows alive meanwhile.
  ulvo::HANDLE started = handler_.startedEvent.handle;
  ulvo::WaitPumpingMessages(1, &started, false, ulvo::INFINITE);
}

void CLuvexPlayThread::PostStop(const char* sender) {
  // An answer to an earlier stop (the thread's own at the end of the recording) is not this one's.
  stopped_.Reset();
  Post(CLuvexDoc::kMsgStop, sender);
}

void CLuvexPlayThread::Post(int32_t id, const char* sender, void* data) {
  handler_.queue.Post(ulvo::CMsgObject(sender, id, 0, data), kPriority, true, false);
}

void CLuvexPlayThread::ComputePeriod() {
  int16_t n = 0, d = 1;
  document_->GetPlayRateParts(n, d);
  const int32_t q = n == 0 ? 0 : (static_cast<int32_t>(d) * 1000) / n;
  period_.store(q < 0 ? -q : q);
}

void CLuvexPlayThread::EnterPlay() {
  ComputePeriod();
  handler_.timeout.store(static_cast<uint32_t>(period_.load()));
  inPlay_.store(true);
  document_->SetPlaying(true);
  if (CLuvexChildFrame* frame = frame_.load()) frame->SendPlayStarted();
}

void CLuvexPlayThread::EnterReady() {
  handler_.timeout.store(ulvo::INFINITE);
  inPlay_.store(false);
  document_->SetPlaying(false);
  document_->ShowPlayStateIcon(0);
}

void CLuvexPlayThread::OnTick() {
  const uint32_t t0 = timeGetTime();
  FramePos position{};
  double time = 0.0;
  if (!document_->GetNextPlayPos(position, time)) {
    Post(CLuvexDoc::kMsgStop, "CLuvexPlayThread");
    if (CLuvexChildFrame* frame = frame_.load()) frame->OnPlayEnded(document_);
    return;
  }
  document_->LockFrameAt(position, time);
  const uint32_t t1 = timeGetTime();
  try {
    document_->ReadFrameAt(position);
  } catch (...) {
    document_->UnlockFrame(position);
    throw;
  }
  document_->UnlockFrame(position);
  const uint32_t t2 = timeGetTime();
  document_->readMs.store(t2 - t1);
  const uint32_t t3 = timeGetTime();
  if (CLuvexChildFrame* frame = frame_.load()) frame->PlayTickUpdate(document_, time);
  const uint32_t t4 = timeGetTime();
  document_->jumpDrawMs.store(t4 - t3);
  const uint32_t t5 = timeGetTime();
  document_->tickMs.store(t5 - t0);
  handler_.timeout.store(document_->NextWait(t5 - t0));
}

void CLuvexPlayThread::OnSeek(const ulvo::CMsgObject& message) {
  auto* request = static_cast<SeekRequest*>(message.data);
  if (!request) return;
  const FramePos position = request->position;
  if (position >= document_->GetFirstPos() && position <= document_->GetLastPos()) {
    document_->ReadFrameAt(position);
  }
  request->done.store(1);
  if (request->replyQueue) {
    request->replyQueue->Post(ulvo::CMsgObject("Player", CLuvexDoc::kMsgSeekReport, 0, request),
                              kPriority, true, false);
  }
}

void CLuvexPlayThread::WaitStopped() {
  if (!document_ || !document_->IsPlayActive()) return;
  ulvo::HANDLE stopped = stopped_.handle;
  ulvo::WaitPumpingMessages(1, &stopped, false, ulvo::INFINITE);
}

// --- multi-document thread ---

void CMultiPlayThread::OnTick() {
  CLuvexDoc* document = Document();
  const uint32_t t0 = timeGetTime();
  FramePos position{};
  double time = 0.0;
  if (document->GetNextPlayPos(position, time)) {
    ulvo::CMsgObject message("", CLuvexDoc::kMsgTick, 0, &position);
    OnSeek(message);
    SetTimeout(document->NextWait(timeGetTime() - t0));
  } else {
    Post(CLuvexDoc::kMsgStop, "CLuvexPlayThread");
    if (CLuvexChildFrame* frame = Frame()) frame->OnPlayEnded(document);
  }
}

void CMultiPlayThread::OnSeek(const ulvo::CMsgObject& message) {
  // Requests carry a position (the sync display's own ticks and its set-position posts).
  const auto* position = static_cast<const FramePos*>(message.data);
  if (!position) return;
  if (CLuvexChildFrame* frame = Frame()) frame->ShowPlayedFrame(*position, Document());
}

void CMultiPlayThread::OnSeekReport(const ulvo::CMsgObject& message) {
  const auto* request = static_cast<const SeekRequest*>(message.data);
  if (request && request->document) Document()->DrawTile(request->document);
}

}  // namespace pelmora
