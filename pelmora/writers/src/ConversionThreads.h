#pragma once
// How many threads a conversion may use: the processors the process may run on, capped by
// TORMAVEX_THREADS (1: every stage of a frame on the calling thread, one frame after another),
// and the turns the frames under way take at the recorded-file server.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace pelmora::detail {

int ConversionThreads();

// The frames of a run selected and developed ahead of their writing take the server in turns:
// one at a time and in order (turn 0, 1, 2, ...). The writing thread holds the server while
// the window messages run or a message box is shown (the turn under way is finished first and
// none begins until it resumes), and a run that ends, or a development that fails, gives no
// further turn.
class ServerTurns {
 public:
  // Waits for turn `turn`; false when no further turn is given (the frame is dropped).
  bool Take(int64_t turn);
  // Ends the turn taken; `failed`: its development failed, and no later turn is given.
  void Release(bool failed);
  // Waits for the turn under way to end; no turn begins until Resume. Holds nest.
  void Hold();
  void Resume();
  // No further turn is given; frames waiting for theirs are dropped.
  void Stop();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t next_ = 0;
  bool busy_ = false;
  bool stopped_ = false;
  int holds_ = 0;
};

// Holds the server for a scope.
class ServerHold {
 public:
  explicit ServerHold(ServerTurns* turns) : turns_(turns) {
    if (turns_ != nullptr) turns_->Hold();
  }
  ~ServerHold() {
    if (turns_ != nullptr) turns_->Resume();
  }
  ServerHold(const ServerHold&) = delete;
  ServerHold& operator=(const ServerHold&) = delete;

 private:
  ServerTurns* turns_;
};

}  // namespace pelmora::detail
