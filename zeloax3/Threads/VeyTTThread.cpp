#include "zeloax3/Threads/VeyTTThread.h"

#include <cerrno>
#include <cstdio>

namespace zeloax3 {

namespace {

constexpr const char* kSource = "zeloax3/Threads/VeyTTThread";

}  // namespace

ulvoException WithMessage(const ulvoException& e, std::string message) {
  ulvoException copy = e;
  copy.message = std::move(message);
  return copy;
}

// ---- states ----

CVeyTTStateBase::CVeyTTStateBase(const char* channelName, CThreadManager* owner,
                                 const char* stateName)
    : CxState(stateName), channelName(channelName), owner(owner) {}

CVeyTTThread* CVeyTTStateBase::GetThread() const { return owner->GetChannel(channelName); }

std::string CVeyTTStateBase::GetTracePrefix() const {
  return std::string(channelName ? channelName : "") + ":[" + (name ? name : "") + "] ";
}

void CVeyTTStateBase::WriteTrace(const std::string& text) const {
  if (owner) owner->WriteActLog(GetTracePrefix() + text);
}

// ---- handler ----

CVeyTTHandler::CVeyTTHandler(const char* name, CThreadManager* owner)
    : queue(name), owner(owner), idle(name, owner, "Idle"), name(name) {
  waitSet.Add(queue.handle);
  waitSet.Add(stopEvent.handle);
}

// The queue drops what is still queued; the states and events close with their objects.
CVeyTTHandler::~CVeyTTHandler() = default;

std::int32_t CVeyTTHandler::TranslateMessage(const CMsgObject& message) {
  const auto it = translation.find(message.id);
  return it == translation.end() ? message.id : it->second;
}

std::string CVeyTTHandler::StartLine() const { return std::string(name) + " start !"; }
std::string CVeyTTHandler::DoneLine() const { return std::string(name) + " Done !\n"; }

void CVeyTTHandler::Dispatch(std::int32_t event, CMsgObject* message) {
  if (owner && owner->ActLogOn()) {
    char line[200];
    std::snprintf(line, sizeof line, "    ev: %s => %s:[%d]",
                  message->sender ? message->sender : "(NULL)", name, event);
    owner->WriteActLog(line);
  }
  Guarded([&] { current_ = current_->HandleEvent(event, message); });
  currentName_.store(current_->name);
}

void CVeyTTHandler::DrainQueue(std::size_t most) {
  CMsgObject message;
  for (std::size_t taken = 0; taken < most && queue.Count() != 0; ++taken) {
    if (!queue.Pop(message)) break;
    Dispatch(TranslateMessage(message), &message);
    std::function<void(const CMsgObject&)> watcher;
    {
      std::lock_guard guard(watchLock_);
      watcher = watcher_;
    }
    if (watcher) watcher(message);
  }
}

void CVeyTTHandler::DispatchQueued() {
  if (current_ == nullptr) {
    current_ = InitialState();
    currentName_.store(current_->name);
  }
  DrainQueue();
}

void CVeyTTHandler::Watch(std::function<void(const CMsgObject&)> watcher) {
  std::lock_guard guard(watchLock_);
  watcher_ = std::move(watcher);
}

std::uint32_t CVeyTTHandler::Run() {
  current_ = InitialState();
  currentName_.store(current_->name);
  if (SignalStartedFirst()) startedEvent.Set();
  if (owner) owner->WriteActLog(StartLine());
  if (!SignalStartedFirst()) startedEvent.Set();
  while (!stopFlag) {
    if (waitSet.Count() == 0) continue;
    const std::uint32_t result = waitSet.Wait(false, NextWaitTimeout());
    if (result == ulvo::WAIT_OBJECT_0) {
      DrainQueue();
    } else if (result == ulvo::WAIT_OBJECT_0 + 1) {
      stopFlag = true;
    } else if (result == ulvo::WAIT_TIMEOUT) {
      Guarded([&] { OnWaitTimeout(); });
      currentName_.store(current_->name);
    } else if (result < ulvo::WAIT_OBJECT_0 + waitSet.Count()) {
      Guarded([&] { OnHandle(result - ulvo::WAIT_OBJECT_0); });
    }
  }
  if (owner) owner->WriteActLog(DoneLine());
  return 0;
}

// ---- thread ----

CVeyTTThread::CVeyTTThread(const char* name, CVeyTTHandler* handler, CThreadManager* owner)
    : MyThread(handler, name, ulvo::CREATE_SUSPENDED), handler(handler), owner(owner) {}

CVeyTTThread::~CVeyTTThread() { channels.clear(); }

void CVeyTTThread::SignalStop() { handler->stopEvent.Set(); }

void CVeyTTThread::WaitStarted() { ulvo::WaitForSingleObject(handler->startedEvent.handle, ulvo::INFINITE); }

bool CVeyTTThread::PostMessageTo(const std::string& peer, const CMsgObject& message,
                                 std::int32_t priority) {
  const auto it = channels.find(peer);
  if (it == channels.end() || it->second == nullptr) return false;
  it->second->Post(message, priority, true, false);
  return true;
}

bool CVeyTTThread::PostMessageAhead(const std::string& peer, const CMsgObject& message,
                                    std::int32_t priority) {
  const auto it = channels.find(peer);
  if (it == channels.end() || it->second == nullptr) return false;
  it->second->Post(message, priority, true, true);
  return true;
}

std::int32_t CVeyTTThread::GetNodeNumber() const {
  return static_cast<std::int16_t>(owner->NodeNumber());
}

std::uint8_t CVeyTTThread::GetLargeMemoryFlag() const { return owner->LargeMemoryFlag(); }

void CVeyTTThread::ReportError(const ulvoException& error, bool notify) {
  if (owner) owner->ReportError(name, error, notify);
}

void CVeyTTThread::AddChannel(const std::string& peer) {
  channels[peer] = owner->GetChannelQueue(peer);
}

// ---- thread manager ----

CThreadManager::XFind::XFind(const std::string& channel, int line)
    : ulvoException(kSource, line, 0, 0, "no channel \"" + channel + "\""), channel(channel) {}

CThreadManager::~CThreadManager() {
  for (auto& [name, channel] : channels_) channel.reset();
  channels_.clear();
}

CVeyTTThread* CThreadManager::FindChannel(const std::string& name) const {
  const auto it = channels_.find(name);
  return it == channels_.end() ? nullptr : it->second.get();
}

CVeyTTThread* CThreadManager::GetChannel(const std::string& name) const {
  CVeyTTThread* channel = FindChannel(name);
  if (channel == nullptr) throw XFind(name, __LINE__);
  return channel;
}

ulvo::CMessageQueue* CThreadManager::GetChannelQueue(const std::string& name) const {
  return &GetChannel(name)->handler->queue;
}

void CThreadManager::AddChannel(const std::string& name, std::unique_ptr<CVeyTTThread> channel) {
  channels_.emplace(name, std::move(channel));
}

std::string CThreadManager::StateName(const std::string& name) const {
  const CVeyTTThread* channel = FindChannel(name);
  const char* state = channel ? channel->handler->CurrentStateName() : nullptr;
  return state ? state : "";
}

std::vector<std::string> CThreadManager::ChannelNames() const {
  std::vector<std::string> names;
  for (const auto& entry : channels_) names.push_back(entry.first);
  return names;
}

void CThreadManager::StartThreads() {
  for (auto& [name, channel] : channels_) {
    if (!channel || channel->handle == nullptr || channel->handle == ulvo::INVALID_HANDLE_VALUE)
      throw ulvoException(kSource, __LINE__, -1, errno, "invalid thread handle ");
    if (channel->resumed) continue;
    if (ulvo::ResumeThread(channel->handle) == 0xFFFFFFFFu)
      throw ulvoException(kSource, __LINE__, -1, errno, "cannot resume thread");
    channel->resumed = true;
    channel->WaitStarted();
    channel->BindChannels();
  }
}

void CThreadManager::StopThreads() {
  for (auto& [name, channel] : channels_) {
    if (!channel || channel->handle == nullptr || channel->handle == ulvo::INVALID_HANDLE_VALUE)
      throw ulvoException(kSource, __LINE__, -1, errno, "invalid thread handle ");
    if (!channel->resumed) continue;
    channel->SignalStop();
    ulvo::WaitForSingleObject(channel->handle, ulvo::INFINITE);
  }
}

}  // namespace zeloax3
