#include "develix/src/WorkerPool.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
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

// A frame's passes follow one another within tens of microseconds: a worker looking for a job and
// a caller waiting for its workers to leave its job look for that long before they sleep, as
// putting a thread to sleep and waking it costs more.
constexpr std::chrono::microseconds kLookBeforeSleep{40};
// A worker that has left a job before its caller is done with it (the job's last bands are still
// being developed) looks for the next job for as long as that lasts, up to this: the next job
// follows at once, and a sleeping worker would start on it a wake-up late. A caller done with
// its share looks as long for its workers to leave the job, for the same reason (the frame goes
// on the moment they do), where its job's threads and the other callers' fit the processors.
constexpr std::chrono::microseconds kLookWhileJobEnds{2000};
// While the jobs and tasks come close after one another (a conversion: a frame's passes, its
// serial steps between them, the next frame), a worker left without work looks this long for the
// next before it sleeps: on processors that other programs keep busy, a thread that sleeps
// between the jobs waits for a processor each time it is woken, and every job then waits for
// the last of its threads to be given one. Jobs that come further apart (playback) leave the
// workers looking kLookBeforeSleep only.
constexpr std::chrono::microseconds kLookWhileBusy{3000};
// A thread that has looked this long gives its processor to any other thread ready to run
// while it goes on looking (it stays ready itself).
constexpr std::chrono::microseconds kLookBeforeYield{20};

void pause() {
#if defined(__x86_64__)
    __builtin_ia32_pause();
#endif
}

// The pool's mutex is mostly held for a few lines of code (only the first job of a size starts
// threads under it), but the threads of a job reach for it all at once (a job posted, a job
// ended): a thread that finds it held tries again for up to this long before it sleeps on it,
// as sleeping and being woken cost more.
constexpr std::chrono::microseconds kTryLockFor{5};

void lockSoon(std::unique_lock<std::mutex>& lock) {
    if (lock.try_lock()) return;  // mostly free: no clock read then
    const auto until = std::chrono::steady_clock::now() + kTryLockFor;
    do {
        for (int i = 0; i < 16; ++i) {
            if (lock.try_lock()) return;
            pause();
        }
    } while (std::chrono::steady_clock::now() < until);
    lock.lock();
}

// Looks for `ready` for as long as `running` holds (at most kLookWhileJobEnds) and `after` more
// (kLookBeforeSleep unless given), giving its processor to other threads after kLookBeforeYield.
template <typename Ready, typename Running>
bool lookWhile(Ready ready, Running running, std::chrono::microseconds after = kLookBeforeSleep) {
    const auto start = std::chrono::steady_clock::now();
    auto until = start + after;
    for (;;) {
        for (int i = 0; i < 32; ++i) {
            if (ready()) return true;
            pause();
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - start < kLookWhileJobEnds && running()) until = now + after;
        if (now >= until) return ready();
        if (now - start >= kLookBeforeYield) sched_yield();
    }
}

std::chrono::microseconds::rep microsecondsNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

WorkerPool::Task::~Task() {
    if (everPosted_) WorkerPool::instance().withdraw(*this);
}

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
    for (auto& wake : wake_) wake->notify_one();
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
            wake_.push_back(std::make_unique<std::condition_variable>());
            asleep_.push_back(0);
            const int place = static_cast<int>(workers_.size()) + 1;
            workers_.emplace_back([this, place] { workerLoop(place); });
        } catch (...) {
            if (wake_.size() > workers_.size()) wake_.pop_back();
            if (asleep_.size() > workers_.size()) asleep_.pop_back();
            break;
        }
    }
}

bool WorkerPool::take(Job& job, int task) {
    // A look first: the sweep over the other shares mostly meets tasks already taken, whose
    // flags it would otherwise write (and take from the caches of the threads reading them).
    if (job.taken[task].load(std::memory_order_relaxed) || job.taken[task].exchange(true, std::memory_order_acq_rel))
        return false;
    job.next.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void WorkerPool::work(Job& job, int participant, int place) {
    if (job.tasks > kPlacedTasks) {
        for (int i = job.next.fetch_add(1); i < job.tasks; i = job.next.fetch_add(1)) job.call(job.context, i, participant);
        return;
    }
    // The thread's own share first, then what is left of the others, from the share after its own.
    const int p = job.participants;
    const int home = place % p;
    const int first = static_cast<int>(static_cast<long long>(job.tasks) * home / p);
    const int last = static_cast<int>(static_cast<long long>(job.tasks) * (home + 1) / p);
    for (int i = first; i < last; ++i)
        if (take(job, i)) job.call(job.context, i, participant);
    for (int k = 0; k < job.tasks && job.next.load(std::memory_order_relaxed) < job.tasks; ++k) {
        const int i = (last + k) % job.tasks;
        if (take(job, i)) job.call(job.context, i, participant);
    }
}

void WorkerPool::runJob(int tasks, int participants, void (*call)(void*, int, int), void* context) {
    Job job;
    job.tasks = tasks;
    job.participants = std::max(1, participants);
    job.call = call;
    job.context = context;
    for (int i = 0; i < std::min(tasks, kPlacedTasks); ++i) job.taken[i].store(false, std::memory_order_relaxed);
    const bool shared = job.participants > 1 && tasks > 1;
    if (shared) {
        // The workers are woken once the lock is let go, so that none wakes to wait for it.
        std::condition_variable* wake[kMaxThreads];
        int members = 0;
        callers_.fetch_add(1);
        {
            std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
            lockSoon(lock);
            if (static_cast<int>(workers_.size()) + 1 < job.participants) startWorkers(job.participants);
            queue_.push_back(&job);
            notePosted();
            posted_.fetch_add(1);
            members = std::min(job.participants - 1, static_cast<int>(workers_.size()));
            for (int i = 0; i < members; ++i) {
                wake[i] = wake_[static_cast<size_t>(i)].get();
                asleep_[static_cast<size_t>(i)] = 0;  // woken: a post meanwhile wakes another
            }
        }
        for (int i = 0; i < members; ++i) wake[i]->notify_one();
    }
    work(job, 0, 0);
    if (!shared) return;
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    lockSoon(lock);
    // No worker joins from now on; wait for those inside to leave.
    if (auto it = std::find(queue_.begin(), queue_.end(), &job); it != queue_.end()) queue_.erase(it);
    if (job.active.load() != 0) {
        lock.unlock();
        // It looks up to kLookWhileJobEnds only while its workers and every caller with a job
        // fit the processors; else kLookBeforeSleep, as a caller looking long would take the
        // processor of a worker still in the job.
        lookWhile([&] { return job.active.load() == 0; },
                  [&] { return job.participants - 1 + callers_.load(std::memory_order_relaxed) <= processors_; });
        lockSoon(lock);  // the last worker leaves under the lock
    }
    finished_.wait(lock, [&] { return job.active.load() == 0; });
    lastEnd_.store(microsecondsNow(), std::memory_order_relaxed);
    ended_.fetch_add(1);
    callers_.fetch_sub(1);
}

WorkerPool::Job* WorkerPool::jobFor(int place) const {
    for (Job* job : queue_)
        if (job->participants > place && job->joined < job->participants && job->next.load() < job->tasks) return job;
    return nullptr;
}

WorkerPool::Task* WorkerPool::taskFor(int place) const {
    for (Task* task : tasks_)
        if (task->places_ > place) return task;
    return nullptr;
}

WorkerPool::Job* WorkerPool::workFor(int place, Task*& task) const {
    // Posted tasks wait while every worker takes part in the jobs that follow one another (the
    // frames of a conversion developed while their coding waits, until the poster codes them
    // itself): while none runs, a worker takes the oldest before it joins a job.
    task = running_ == 0 ? taskFor(place) : nullptr;
    if (task != nullptr) return nullptr;
    Job* job = jobFor(place);
    if (job == nullptr) task = taskFor(place);
    return job;
}

void WorkerPool::runTask(Task& task, std::unique_lock<std::mutex>& lock) {
    tasks_.erase(std::find(tasks_.begin(), tasks_.end(), &task));
    task.state_ = Task::State::kRunning;
    ++running_;
    lock.unlock();
    task.body_();
    lock.lock();
    --running_;
    lastEnd_.store(microsecondsNow(), std::memory_order_relaxed);
    task.state_ = Task::State::kDone;
    ran_.notify_all();
}

void WorkerPool::notePosted() {
    // The gap since the last job or task ended, weighed with the gaps before it.
    const auto gap = std::max<std::chrono::microseconds::rep>(0, microsecondsNow() - lastEnd_.load(std::memory_order_relaxed));
    const auto before = recentGap_.load(std::memory_order_relaxed);
    recentGap_.store((before + std::min<std::chrono::microseconds::rep>(gap, 1000000)) / 2, std::memory_order_relaxed);
}

std::chrono::microseconds WorkerPool::lookBeforeSleep() const {
    return recentGap_.load(std::memory_order_relaxed) < kLookWhileBusy.count() ? kLookWhileBusy : kLookBeforeSleep;
}

void WorkerPool::workerLoop(int place) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::condition_variable& wake = *wake_[static_cast<size_t>(place - 1)];  // the vector grows under mutex_
    uint64_t endedWhenLeft = ~uint64_t{0};  // jobs ended when this worker left its last one
    for (;;) {
        Task* task = nullptr;
        Job* job = workFor(place, task);
        if (job == nullptr && task == nullptr && !stopping_) {
            const uint64_t seen = posted_.load();
            lock.unlock();
            const bool posted = lookWhile([&] { return posted_.load() != seen; },
                                          [&] { return ended_.load() == endedWhenLeft; }, lookBeforeSleep());
            lockSoon(lock);
            // What was posted may be taken already (a task by another worker, a job's last tasks):
            // the worker looks on, as it would have before the post, rather than sleep until the
            // next one wakes it a wake-up late.
            if (posted) {
                job = workFor(place, task);
                if (job == nullptr && task == nullptr && !stopping_) continue;
            }
        }
        // Asleep while it waits, each time: a post wakes one sleeping worker and counts it awake
        // from then on, and a worker woken for a task another took sleeps on as asleep again.
        for (;;) {
            if (!stopping_) job = workFor(place, task);
            if (stopping_ || job != nullptr || task != nullptr) break;
            asleep_[static_cast<size_t>(place - 1)] = 1;
            wake.wait(lock);
            asleep_[static_cast<size_t>(place - 1)] = 0;
        }
        if (stopping_) return;
        if (task != nullptr) {
            runTask(*task, lock);
            continue;
        }
        const int participant = job->joined++;
        ++job->active;
        lock.unlock();
        work(*job, participant, place);
        lockSoon(lock);
        endedWhenLeft = ended_.load();
        if (--job->active == 0) finished_.notify_all();
    }
}

void WorkerPool::post(Task& task, std::function<void()> body) {
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    lockSoon(lock);
    // A task posted again while it runs waits for it to have run; one still queued keeps its
    // place with the new body.
    ran_.wait(lock, [&] { return task.state_ != Task::State::kRunning; });
    if (task.state_ != Task::State::kQueued) tasks_.push_back(&task);  // may throw: nothing changed yet
    std::swap(task.body_, body);  // the old body goes once the lock is let go
    task.places_ = threads();
    task.poster_ = std::this_thread::get_id();
    task.state_ = Task::State::kQueued;
    task.everPosted_ = true;
    // Workers a task may use are there when a job of as many threads would be; a pool that
    // cannot start them runs the task on fewer, at worst on the poster when it waits.
    if (static_cast<int>(workers_.size()) + 1 < task.places_) startWorkers(task.places_);
    notePosted();
    posted_.fetch_add(1);
    // The workers looking for work see the post; one task needs one worker more at most: the
    // first that sleeps, of those it may use (waking them all cost the poster a system call
    // each, and the others went back to sleep); tasks posted one after another wake one each.
    const int members = std::min(task.places_ - 1, static_cast<int>(workers_.size()));
    for (int i = 0; i < members; ++i)
        if (asleep_[static_cast<size_t>(i)]) {
            asleep_[static_cast<size_t>(i)] = 0;  // the next post wakes another
            wake_[static_cast<size_t>(i)]->notify_one();
            break;
        }
    lock.unlock();
}

void WorkerPool::wait(Task& task) {
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    lockSoon(lock);
    const std::thread::id self = std::this_thread::get_id();
    for (;;) {
        if (task.state_ == Task::State::kDone || task.state_ == Task::State::kIdle) return;
        Task* run = task.state_ == Task::State::kQueued ? &task : nullptr;
        for (auto it = tasks_.begin(); run == nullptr && it != tasks_.end(); ++it)
            if ((*it)->poster_ == self) run = *it;
        if (run != nullptr)
            runTask(*run, lock);
        else
            ran_.wait(lock);
    }
}

bool WorkerPool::ran(const Task& task) {
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    lockSoon(lock);
    return task.state_ == Task::State::kDone;
}

bool WorkerPool::withdraw(Task& task) {
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    lockSoon(lock);
    if (task.state_ == Task::State::kQueued) {
        tasks_.erase(std::find(tasks_.begin(), tasks_.end(), &task));
        task.state_ = Task::State::kIdle;
        return true;
    }
    ran_.wait(lock, [&] { return task.state_ != Task::State::kRunning; });
    return task.state_ == Task::State::kIdle;
}

}  // namespace develix
