// The worker threads of the process: one pool, sized to the processors the process may run on
// and capped by TORMAVEX_THREADS (1 keeps every development on the calling thread). A job is a
// count of tasks shared out among the caller and the workers; the caller always takes part, so
// a job also finishes when every worker is busy elsewhere.
// Worker k (1, 2, ...) takes part only in jobs of more than k participants, and every thread
// starts on its own share of a job's tasks (the caller on the first): the passes of a frame,
// one job each, then mostly find the rows a thread wrote in the pass before in its processor's
// cache. A thread that ends its share takes what is left of the others.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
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

    // A thread that works beside the developments of another (the writer of a conversion, coding
    // frame n while frame n + 1 is developed) may lend itself to them when it has nothing to
    // do. While a HelpedJobs lives, the jobs its thread starts keep their last participant's
    // place (and share) for such a helper instead of a worker, so that the two threads together
    // use no more processors than the cap.
    class HelpedJobs {
    public:
        HelpedJobs();
        ~HelpedJobs();
        HelpedJobs(const HelpedJobs&) = delete;
        HelpedJobs& operator=(const HelpedJobs&) = delete;

    private:
        bool was_;
    };
    // Takes part in the jobs that keep a place for a helper, on the calling thread, until
    // done() holds. done() is called under the pool's lock (it must not call the pool): when a
    // job ends on this thread and after each wakeHelpers().
    template <typename Done>
    void helpUntil(Done&& done) {
        auto call = [](void* f) { return (*static_cast<std::remove_reference_t<Done>*>(f))(); };
        helpJobs(call, &done);
    }
    // Has the helpers look at their done() again; call it after what it tests has changed.
    void wakeHelpers();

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
        int helperPlace = 0;  // the place kept for a helper, 0: none
        bool helped = false;  // a helper has joined; guarded by the pool's mutex
        std::atomic<int> active{0};  // workers inside the job; changed under the pool's mutex
    };

    WorkerPool();
    void runJob(int tasks, int participants, void (*call)(void*, int, int), void* context);
    static void work(Job& job, int participant, int place);
    static bool take(Job& job, int task);
    // A queued job worker `place` may join now, or null; under mutex_.
    Job* jobFor(int place) const;
    void workerLoop(int place);
    void helpJobs(bool (*done)(void*), void* context);
    // The participant places workers may take in `job`.
    static int workerPlaces(const Job& job) { return job.participants - (job.helperPlace != 0 ? 1 : 0); }
    void startWorkers(int wanted);

    int processors_ = 1;
    std::atomic<int> limit_{0};
    std::mutex mutex_;
    std::vector<std::unique_ptr<std::condition_variable>> wake_;  // per worker: a job for it, or the pool stops
    std::condition_variable finished_;  // a worker left a job
    std::condition_variable helpers_;   // a job with a helper's place was queued, or wakeHelpers()
    std::deque<Job*> queue_;
    std::atomic<uint64_t> posted_{0};  // jobs queued so far, for the workers' look before they sleep
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace develix
