// The worker threads of the process: one pool, sized to the processors the process may run on
// and capped by TORMAVEX_THREADS (1 keeps every development on the calling thread). A job is a
// count of tasks shared out among the caller and the workers; the caller always takes part, so
// a job also finishes when every worker is busy elsewhere.
// Worker k (1, 2, ...) takes part only in jobs of more than k participants, and every thread
// starts on its own share of a job's tasks (the caller on the first): the passes of a frame,
// one job each, then mostly find the rows a thread wrote in the pass before in its processor's
// cache. A thread that ends its share takes what is left of the others. Workers with no job to
// join run the tasks posted to the pool (Task), one at a time, oldest first; while no posted
// task runs, a worker takes the oldest before it joins a job.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace develix {

// Visible whatever the includer's default: the pool lives in develix_workers.so.
class __attribute__((visibility("default"))) WorkerPool {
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

    // A task run apart from the thread that posts it (the coding of a frame while the next one
    // is developed): a worker with no job to take part in runs it, or the poster when it waits
    // for it. Only the workers a job posted at the same moment could use run posted tasks
    // (places 1 .. threads() - 1), so that tasks and jobs together keep to the cap. A posted
    // task must be waited for or withdrawn before it goes; its body must not throw.
    class Task {
    public:
        Task() = default;
        // Withdraws the task or waits for it, when it was posted.
        ~Task();
        Task(const Task&) = delete;
        Task& operator=(const Task&) = delete;

    private:
        friend class WorkerPool;
        enum class State { kIdle, kQueued, kRunning, kDone };
        std::function<void()> body_;
        int places_ = 1;
        std::thread::id poster_;
        State state_ = State::kIdle;  // guarded by the pool's mutex
        bool everPosted_ = false;     // the owner's: posted at least once
    };
    // Queues `body` as `task` (a task still queued takes the new body in its place; for one
    // running, the call waits until it has run, so a task must not post itself).
    void post(Task& task, std::function<void()> body);
    // Returns once `task` has run. A task no thread has started yet runs here; while a worker
    // runs it, this thread runs the other tasks it posted that no thread has started, then
    // sleeps.
    void wait(Task& task);
    // Whether `task` has run since it was last posted.
    bool ran(const Task& task);
    // Takes `task` back when no thread has started it (true: its body never runs); else waits
    // until it has run (false).
    bool withdraw(Task& task);

    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

private:
    // Tasks a job hands out by place; a job of more is handed out in order.
    static constexpr int kPlacedTasks = 256;

    struct Job {
        int tasks = 0;
        int participants = 1;
        void (*call)(void*, int, int) = nullptr;
        void* context = nullptr;
        std::atomic<int> next{0};               // tasks taken
        std::atomic<bool> taken[kPlacedTasks];  // which of the first `tasks` are, when they fit
        int joined = 1;  // the caller is participant 0; guarded by the pool's mutex
        std::atomic<int> active{0};  // workers inside the job; changed under the pool's mutex
    };

    WorkerPool();
    void runJob(int tasks, int participants, void (*call)(void*, int, int), void* context);
    static void work(Job& job, int participant, int place);
    static bool take(Job& job, int task);
    // A queued job worker `place` may join now, or null; under mutex_.
    Job* jobFor(int place) const;
    // A posted task worker `place` may run now, or null; under mutex_.
    Task* taskFor(int place) const;
    // What worker `place` takes now: a job (returned), a posted task (`task`), or nothing;
    // under mutex_.
    Job* workFor(int place, Task*& task) const;
    // Runs a task taken from the queue; under mutex_, which it releases while the body runs.
    void runTask(Task& task, std::unique_lock<std::mutex>& lock);
    void workerLoop(int place);
    // Notes the gap since the last job or task ended, when one is queued.
    void notePosted();
    // How long a worker left without work looks for the next before it sleeps.
    std::chrono::microseconds lookBeforeSleep() const;
    void startWorkers(int wanted);

    int processors_ = 1;
    std::atomic<int> limit_{0};
    std::mutex mutex_;
    std::vector<std::unique_ptr<std::condition_variable>> wake_;  // per worker: a job for it, or the pool stops
    std::vector<char> asleep_;  // per worker: waiting on its wake_; guarded by mutex_
    std::condition_variable finished_;  // a worker left a job
    std::condition_variable ran_;       // a posted task has run
    std::deque<Job*> queue_;
    std::deque<Task*> tasks_;           // posted tasks no thread has started, oldest first
    int running_ = 0;                   // posted tasks running now; guarded by mutex_
    std::atomic<uint64_t> posted_{0};  // jobs and tasks queued so far, for the workers' look before they sleep
    std::atomic<uint64_t> ended_{0};   // shared jobs whose caller is done with them
    std::atomic<int> callers_{0};      // callers of shared jobs not yet ended
    // When the last job or task ended, and the recent gaps from an end to the next queueing
    // (microseconds of the steady clock); a long gap at first, so that workers sleep soon.
    std::atomic<int64_t> lastEnd_{0};
    std::atomic<int64_t> recentGap_{1000000};
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace develix
