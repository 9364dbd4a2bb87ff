#pragma once
// A control site for the runtime's tests: every event is recorded as one line of text
// ("Connected 1 0"), the live settings are plain fields, the node file is a list of records,
// and channels may be replaced by the test's own.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zeloax3/TcpAdrsFStream.h"
#include "zeloax3/Threads/ZeloControlSite.h"
#include "zeloax3/Threads/ZeloResp.h"

namespace zeloax3::testing {

class ListReader : public CZeloNodeReader {
 public:
  explicit ListReader(std::vector<CZeloConnectionNode> nodes) : nodes_(std::move(nodes)) {}
  bool ReadNode(CZeloConnectionNode& node) override {
    if (next_ >= nodes_.size()) return false;
    node = nodes_[next_++];
    return true;
  }

 private:
  std::vector<CZeloConnectionNode> nodes_;
  std::size_t next_ = 0;
};

class RecordingSite : public CZeloControlSite {
 public:
  void FireConnected(std::int32_t n, std::int32_t s) override { Add("Connected", n, {s}); }
  void FireDisconnected(std::int32_t n, std::int32_t s) override { Add("Disconnected", n, {s}); }
  void FireCommandEnd(std::int32_t n, std::int32_t id, std::int32_t s) override {
    Add("CommandEnd", n, {id, s});
  }
  void FireSaveStart(std::int32_t n, std::int64_t size) override {
    Add("SaveStart", n, {}, std::to_string(size));
  }
  void FireSaving(std::int32_t n, std::int64_t size) override {
    Add("Saving", n, {}, std::to_string(size));
  }
  void FireSaveEnd(std::int32_t n) override { Add("SaveEnd", n, {}); }
  void FireTransfered(std::int32_t n, std::intptr_t buffer, std::int32_t bytes) override {
    {
      std::lock_guard guard(lock_);
      buffers_.push_back(buffer);
    }
    Add("Transfered", n, {bytes});
  }
  void FireLiveRedraw(std::int32_t n, std::intptr_t bitmap) override {
    {
      std::lock_guard guard(lock_);
      bitmaps_.push_back(bitmap);
    }
    Add("LiveRedraw", n, {});
  }
  void FireInqAllEnd(std::int32_t n, std::int32_t id, std::int32_t s) override {
    Add("InqAllEnd", n, {id, s});
  }
  void FireDbgShellReply(std::int32_t n, const std::string& t) override { Add("DbgShellReply", n, {}, t); }
  void FireDrpAuxPortReply(std::int32_t n, const std::string& t) override { Add("DrpAuxPortReply", n, {}, t); }
  void FireSyncNotStabled(std::int32_t n) override { Add("SyncNotStabled", n, {}); }
  void FireParameterChanged(std::int32_t n, std::int32_t id) override { Add("ParameterChanged", n, {id}); }
  void FireRecEnd(std::int32_t n) override { Add("RecEnd", n, {}); }
  void FirePlayEnd(std::int32_t n) override { Add("PlayEnd", n, {}); }
  void FireZuvaRudavStoped(std::int32_t n) override { Add("ZuvaRudavStoped", n, {}); }
  void FireRecStart(std::int32_t n) override { Add("RecStart", n, {}); }
  void FireModeChanged(std::int32_t n, std::int32_t mode) override { Add("ModeChanged", n, {mode}); }
  void FireFrameChanged(std::int32_t n, std::int32_t seg, std::int32_t frame) override {
    Add("FrameChanged", n, {seg, frame});
  }
  void FireFrameChanged2(std::int32_t n, std::int32_t seg, std::int32_t frame) override {
    Add("FrameChanged2", n, {seg, frame});
  }
  void FireDrpWarning(std::int32_t n, std::int32_t code, const std::string& t) override {
    Add("DrpWarning", n, {code}, t);
  }
  void FireDrpError(std::int32_t n, std::int32_t type, std::int32_t error, const std::string& t) override {
    Add("DrpError", n, {type, error}, t);
  }
  void FireSyncStarted(std::int32_t n, std::int32_t s) override { Add("SyncStarted", n, {s}); }
  void FireFcStart(std::int32_t n, std::int32_t v) override { Add("FcStart", n, {v}); }
  void FireFcIng(std::int32_t n, const std::string& t) override { Add("FcIng", n, {}, t); }
  void FireFcEnd(std::int32_t n) override { Add("FcEnd", n, {}); }
  void FireFcPtrate(std::int32_t n, const std::string& picture) override {
    Add("FcPtrate", n, {static_cast<std::int32_t>(picture.size())});
  }

  bool LiveAutoStart() const override { return liveAutoStart; }
  bool MultiLiveStart() const override { return multiLive; }
  std::int32_t MultiLiveInterval() const override { return interval; }

  CZeloResp* Responses() override { return responses; }
  std::unique_ptr<CZeloNodeReader> OpenNodeFile() override {
    if (openFails) throw TcpAdrsFileError(__FILE__, __LINE__, 2, "the value S/NFile is missing");
    return std::make_unique<ListReader>(nodes);
  }
  std::unique_ptr<CVeyTTThread> CreateChannel(const std::string& name, CZeloThreadManager* node) override {
    return channels ? channels(name, node) : nullptr;
  }

  // The recorded lines, oldest first.
  std::vector<std::string> Events() const {
    std::lock_guard guard(lock_);
    return events_;
  }
  std::vector<std::intptr_t> Bitmaps() const {
    std::lock_guard guard(lock_);
    return bitmaps_;
  }
  std::vector<std::intptr_t> Buffers() const {
    std::lock_guard guard(lock_);
    return buffers_;
  }
  void Clear() {
    std::lock_guard guard(lock_);
    events_.clear();
    bitmaps_.clear();
  }
  // Waits until a line equal to `line` has been recorded `count` times.
  bool WaitFor(const std::string& line, std::chrono::milliseconds timeout, int count = 1) const {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, timeout, [&] {
      int seen = 0;
      for (const std::string& e : events_) seen += e == line;
      return seen >= count;
    });
  }
  int Count(const std::string& line) const {
    std::lock_guard guard(lock_);
    int seen = 0;
    for (const std::string& e : events_) seen += e == line;
    return seen;
  }

  bool liveAutoStart = true;
  bool multiLive = false;
  std::int32_t interval = -1;
  bool openFails = false;
  CZeloResp* responses = nullptr;
  std::vector<CZeloConnectionNode> nodes;
  std::function<std::unique_ptr<CVeyTTThread>(const std::string&, CZeloThreadManager*)> channels;

 private:
  void Add(const char* name, std::int32_t node, std::initializer_list<std::int32_t> values,
           const std::string& text = {}) {
    std::string line = std::string(name) + " " + std::to_string(node);
    for (std::int32_t v : values) line += " " + std::to_string(v);
    if (!text.empty()) line += " " + text;
    {
      std::lock_guard guard(lock_);
      events_.push_back(line);
    }
    changed_.notify_all();
  }

  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::vector<std::string> events_;
  std::vector<std::intptr_t> bitmaps_;
  std::vector<std::intptr_t> buffers_;
};

}  // namespace zeloax3::testing
