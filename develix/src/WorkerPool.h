// The worker threads of the process: one pool, sized to the processors the process may run on
// and capped by TORMAVEX_THREADS (1 keeps every development on the calling thread). A job is a
// count of tasks shared out among the caller and the workers; the caller always takes part, so
// a job also finishes when every worker is busy elsewhere.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace develix {

class WorkerPool {
public:
    static constexpr int kMaxThreads = 64;

    // The process's pool.
    static WorkerPool& instance();

    // Threads a job may use now, the caller included: the processors the process may use,
    // held to the cap (the test and benchmark override, else TORMAVEX_THREADS).
    int threads() const;
    // Overrides TORMAVEX_THREADS for this process; 0 returns to the variable.
    void setThreadLimit(int threads) { limit_.store(threads); }
    int processors() const { return processors_; }

    // Calls task(i, participant) once for each i in 0 .. tasks - 1, on at most `participants`
    // threads, and returns when every call has returned. Each thread of the job has its own
    // participant number, 0 .. participants - 1 (0 is the caller). Tasks must not throw.
    template <typename F>
    void run(int tasks, int participants, F&& task) {
        auto call = [](void* f, int i, int p) { (*static_cast<std::remove_reference_t<F>*>(f))(i, p); };
        runJob(tasks, participants, call, &task);
    }

    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

private:
    struct Job {
        int tasks = 0;
        int participants = 1;
        void (*call)(void*, int, int) = nullptr;
        void* context = nullptr;
        std::atomic<int> next{0};
        int joined = 1;  // the caller is participant 0; guarded by the pool's mutex
        int active = 0;  // workers inside the job; guarded by the pool's mutex
    };

    WorkerPool();
    void runJob(int tasks, int participants, void (*call)(void*, int, int), void* context);
    static void work(Job& job, int participant);
    void workerLoop();
    void startWorkers(int wanted);

    int processors_ = 1;
    std::atomic<int> limit_{0};
    std::mutex mutex_;
    std::condition_variable wake_;      // a job was queued, or the pool stops
    std::condition_variable finished_;  // a worker left a job
    std::deque<Job*> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace develix
