#include "develix/src/WorkerPool.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>

namespace develix {
namespace {

int affinityProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// TORMAVEX_THREADS as a positive count, or 0 when unset or not a count.
int environmentLimit() {
    const char* text = std::getenv("TORMAVEX_THREADS");
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*end != '\0' || v < 1) return 0;
    return static_cast<int>(std::min<long>(v, 1024));
}

}  // namespace

WorkerPool& WorkerPool::instance() {
    static WorkerPool pool;
    return pool;
}

WorkerPool::WorkerPool() : processors_(affinityProcessors()) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

int WorkerPool::threads() const {
    // A count set by a test or a benchmark is taken as it stands, above the processors too.
    if (const int set = limit_.load(); set > 0) return std::min(set, kMaxThreads);
    int cap = environmentLimit();
    if (cap <= 0) cap = processors_;
    return std::clamp(cap, 1, processors_);
}

void WorkerPool::startWorkers(int wanted) {
    // Under mutex_. A pool that cannot start a thread runs its jobs on fewer (at worst on the
    // callers alone).
    const int target = std::min(std::max(processors_, wanted), kMaxThreads) - 1;
    while (static_cast<int>(workers_.size()) < target) {
        try {
            workers_.emplace_back([this] { workerLoop(); });
        } catch (...) {
            break;
        }
    }
}

void WorkerPool::work(Job& job, int participant) {
    for (int i = job.next.fetch_add(1); i < job.tasks; i = job.next.fetch_add(1)) job.call(job.context, i, participant);
}

void WorkerPool::runJob(int tasks, int participants, void (*call)(void*, int, int), void* context) {
    Job job;
    job.tasks = tasks;
    job.participants = std::max(1, participants);
    job.call = call;
    job.context = context;
    const bool shared = job.participants > 1 && tasks > 1;
    if (shared) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (static_cast<int>(workers_.size()) + 1 < job.participants) startWorkers(job.participants);
        queue_.push_back(&job);
        if (job.participants - 1 >= static_cast<int>(workers_.size()))
            wake_.notify_all();
        else
            for (int i = 1; i < job.participants; ++i) wake_.notify_one();
    }
    work(job, 0);
    if (!shared) return;
    std::unique_lock<std::mutex> lock(mutex_);
    // No worker joins from now on; wait for those inside to leave.
    if (auto it = std::find(queue_.begin(), queue_.end(), &job); it != queue_.end()) queue_.erase(it);
    finished_.wait(lock, [&] { return job.active == 0; });
}

void WorkerPool::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job* job = queue_.front();
        if (job->joined >= job->participants || job->next.load() >= job->tasks) {
            // Nothing left for another thread: the job leaves the queue (its caller finishes it).
            queue_.pop_front();
            continue;
        }
        const int participant = job->joined++;
        ++job->active;
        lock.unlock();
        work(*job, participant);
        lock.lock();
        if (--job->active == 0) finished_.notify_all();
    }
}

}  // namespace develix
