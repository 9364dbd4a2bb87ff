#pragma once
// One thread that runs the tasks handed to it, one after another, for the length of a run: the
// frame developed ahead of the one being written goes to the same thread every frame, which
// keeps its place on a processor (a thread started for each frame costs its start and is set
// down wherever the system finds room).

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace pelmora::detail {

class StageThread {
public:
  StageThread() : m_thread([this] { Loop(); }) {}
  // Runs what was handed over, then ends the thread.
  ~StageThread() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
  }
  StageThread(const StageThread&) = delete;
  StageThread& operator=(const StageThread&) = delete;

  // Queues `task`; its result or exception arrives through the future.
  template <typename R>
  std::future<R> Run(std::function<R()> task) {
    std::packaged_task<R()> packaged(std::move(task));
    std::future<R> result = packaged.get_future();
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_tasks.emplace_back([p = std::make_shared<std::packaged_task<R()>>(std::move(packaged))] { (*p)(); });
    }
    m_wake.notify_one();
    return result;
  }

private:
  void Loop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [&] { return m_stopping || !m_tasks.empty(); });
      if (m_tasks.empty()) return;
      std::function<void()> task = std::move(m_tasks.front());
      m_tasks.pop_front();
      lock.unlock();
      task();
      lock.lock();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_tasks;
  bool m_stopping = false;
  std::thread m_thread;  // last: starts once the rest is made
};

}  // namespace pelmora::detail
