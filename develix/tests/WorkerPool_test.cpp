// The process's worker pool: every task of a job runs once, on a participant number of its own,
// whatever the count of tasks and threads, and jobs of several callers at once all finish;
// posted tasks run once, within the cap, or not at all when withdrawn.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "develix/src/WorkerPool.h"

namespace {

using develix::WorkerPool;

// Runs a job and checks it: each task once, participant numbers in range and never two threads
// on one number at the same time. Returns an empty string when all held.
std::string RunAndCheck(int tasks, int participants, const std::function<void()>& inTask = {}) {
    std::vector<std::atomic<int>> runs(static_cast<size_t>(tasks));
    std::vector<std::atomic<int>> inside(static_cast<size_t>(participants));
    std::atomic<int> outOfRange{0}, shared{0};
    WorkerPool::instance().run(tasks, participants, [&](int task, int participant) {
        if (participant < 0 || participant >= participants) {
            ++outOfRange;
            return;
        }
        if (inside[static_cast<size_t>(participant)].fetch_add(1) != 0) ++shared;
        runs[static_cast<size_t>(task)].fetch_add(1);
        if (inTask) inTask();
        std::this_thread::yield();
        inside[static_cast<size_t>(participant)].fetch_sub(1);
    });
    std::string fault;
    for (int i = 0; i < tasks; ++i)
        if (runs[static_cast<size_t>(i)].load() != 1)
            fault += " task " + std::to_string(i) + " ran " + std::to_string(runs[static_cast<size_t>(i)].load());
    if (outOfRange) fault += " participant out of range";
    if (shared) fault += " one participant number on two threads";
    return fault;
}

TEST(WorkerPool, EveryTaskRunsOnceOnAParticipantOfItsOwn) {
    // Task counts below, at and above the count handed out by share.
    for (const int tasks : {1, 2, 7, 64, 256, 257, 1000})
        for (const int participants : {1, 2, 3, 8}) {
            SCOPED_TRACE(testing::Message() << tasks << " tasks, " << participants << " participants");
            EXPECT_EQ(RunAndCheck(tasks, participants), "");
        }
}

// Callers asking for different numbers of threads at once: a worker joins only jobs of more
// participants than its number, so a job of two and a job of eight share the pool; none waits
// for a worker that never comes.
TEST(WorkerPool, JobsOfSeveralCallersAtOnceAllFinish) {
    std::vector<std::thread> callers;
    std::vector<std::string> faults(6);
    for (int c = 0; c < 6; ++c)
        callers.emplace_back([&, c] {
            for (int k = 0; k < 200 && faults[static_cast<size_t>(c)].empty(); ++k)
                faults[static_cast<size_t>(c)] = RunAndCheck(16 + c * 7, 2 + c);
        });
    for (std::thread& t : callers) t.join();
    for (int c = 0; c < 6; ++c) EXPECT_EQ(faults[static_cast<size_t>(c)], "") << "caller " << c;
}

// A caller done with its share waits for the workers still in its job, also where one stays in
// longer than the caller looks before it sleeps, and where the threads outnumber the processors
// (the caller then looks only briefly): when run returns, every task has run once and ended.
TEST(WorkerPool, RunReturnsOnceTheWorkersHaveLeftTheJob) {
    using namespace std::chrono_literals;
    const int processors = WorkerPool::instance().processors();
    for (const auto lasting : {0ms, 1ms, 5ms})
        for (const int participants : {2, processors + 2}) {
            SCOPED_TRACE(testing::Message() << lasting.count() << " ms, " << participants << " participants");
            std::atomic<int> started{0};
            int ended[2] = {0, 0};  // written by the tasks, read once run has returned
            WorkerPool::instance().run(2, participants, [&](int task, int participant) {
                // The first task waits a little for the other to start on another thread, so
                // that a worker is in the job; the task on a worker stays in it for `lasting`.
                started.fetch_add(1);
                const auto until = std::chrono::steady_clock::now() + 200ms;
                while (started.load() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
                if (participant != 0) std::this_thread::sleep_for(lasting);
                ended[task] += 1;
            });
            EXPECT_EQ(ended[0], 1);
            EXPECT_EQ(ended[1], 1);
        }
}

// A task may run a job of its own, its thread that job's caller: jobs inside the jobs of several
// callers at once all finish, each inner job checked as any other.
TEST(WorkerPool, TasksMayRunJobsOfTheirOwn) {
    std::vector<std::thread> callers;
    std::vector<std::string> faults(3);
    std::atomic<int> innerFaults{0};
    for (int c = 0; c < 3; ++c)
        callers.emplace_back([&, c] {
            for (int k = 0; k < 30 && faults[static_cast<size_t>(c)].empty(); ++k)
                faults[static_cast<size_t>(c)] = RunAndCheck(12 + c, 3 + c, [&] {
                    if (!RunAndCheck(6, 2 + c).empty()) ++innerFaults;
                });
        });
    for (std::thread& t : callers) t.join();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(faults[static_cast<size_t>(c)], "") << "caller " << c;
    EXPECT_EQ(innerFaults.load(), 0);
}

// Sets the pool's thread limit for one scope.
class Limit {
public:
    explicit Limit(int threads) { WorkerPool::instance().setThreadLimit(threads); }
    ~Limit() { WorkerPool::instance().setThreadLimit(0); }
};

// Posted tasks: each runs once and has run when wait returns, whoever ran it; with one thread no
// worker takes them and the waiting thread runs each itself when it waits for it.
TEST(WorkerPool, PostedTasksRunOnceAndHaveRunWhenWaitReturns) {
    WorkerPool& pool = WorkerPool::instance();
    for (const int threads : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        const Limit limit(threads);
        constexpr int kTasks = 12;
        std::vector<WorkerPool::Task> tasks(kTasks);
        std::vector<std::atomic<int>> runs(kTasks);
        std::vector<std::thread::id> ranOn(kTasks);
        std::vector<int> order;
        std::mutex orderLock;
        for (int i = 0; i < kTasks; ++i)
            pool.post(tasks[static_cast<size_t>(i)], [&, i] {
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                ranOn[static_cast<size_t>(i)] = std::this_thread::get_id();
                {
                    std::lock_guard<std::mutex> lock(orderLock);
                    order.push_back(i);
                }
                runs[static_cast<size_t>(i)].fetch_add(1);
            });
        if (threads == 1) pool.wait(tasks[kTasks - 1]);
        for (int i = 0; i < kTasks; ++i) {
            pool.wait(tasks[static_cast<size_t>(i)]);
            EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << "task " << i;
            EXPECT_TRUE(pool.ran(tasks[static_cast<size_t>(i)]));
            if (threads == 1) {
                EXPECT_EQ(ranOn[static_cast<size_t>(i)], std::this_thread::get_id());
            }
        }
        if (threads == 1) {
            std::vector<int> expected{kTasks - 1};
            for (int i = 0; i < kTasks - 1; ++i) expected.push_back(i);
            EXPECT_EQ(order, expected);
        }
    }
}

// The workers that run posted tasks keep to the cap at the post (the poster being the last
// thread, which runs them only while it waits), and the jobs of the poster finish while every
// such worker is busy with a task.
TEST(WorkerPool, PostedTasksKeepToTheCapAndLeaveJobsRunning) {
    WorkerPool& pool = WorkerPool::instance();
    const Limit limit(3);
    std::atomic<int> inside{0}, most{0};
    std::atomic<bool> release{false};
    std::vector<WorkerPool::Task> tasks(6);
    for (auto& task : tasks)
        pool.post(task, [&] {
            const int now = inside.fetch_add(1) + 1;
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {}
            while (!release.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
            inside.fetch_sub(1);
        });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (most.load() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    EXPECT_EQ(RunAndCheck(40, 3), "");  // the caller alone: both workers hold a task
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(most.load(), 2);
    release = true;
    for (auto& task : tasks) pool.wait(task);
    EXPECT_LE(most.load(), 3);
}

// Tasks posted one after another while the workers sleep each wake a worker of their own: they
// run side by side, none waiting for another to end (nor for the poster, which never waits here).
TEST(WorkerPool, TasksPostedTogetherToSleepingWorkersRunSideBySide) {
    WorkerPool& pool = WorkerPool::instance();
    const Limit limit(4);
    RunAndCheck(8, 4);  // the workers are there
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // and asleep, past their look
    constexpr int kTasks = 3;
    std::atomic<int> inside{0}, most{0};
    std::vector<WorkerPool::Task> tasks(kTasks);
    for (auto& task : tasks)
        pool.post(task, [&] {
            const int now = inside.fetch_add(1) + 1;
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {}
            // Each stays until all have started (or a second has passed).
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            while (most.load() < kTasks && std::chrono::steady_clock::now() < until) std::this_thread::yield();
            inside.fetch_sub(1);
        });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (auto& task : tasks)
        while (!pool.ran(task) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (auto& task : tasks) pool.wait(task);
    EXPECT_EQ(most.load(), kTasks);
}

// A task no thread has started is taken back and never runs; one that ran answers false.
TEST(WorkerPool, WithdrawnTasksNeverRun) {
    WorkerPool& pool = WorkerPool::instance();
    const Limit limit(1);  // no worker takes posted tasks
    std::atomic<int> runs{0};
    WorkerPool::Task first, second;
    pool.post(first, [&] { ++runs; });
    pool.post(second, [&] { ++runs; });
    EXPECT_TRUE(pool.withdraw(first));
    EXPECT_FALSE(pool.ran(first));
    pool.wait(second);
    EXPECT_FALSE(pool.withdraw(second));
    EXPECT_EQ(runs.load(), 1);
    // Posted again after it was withdrawn, it runs; posted again while still queued, it runs
    // once, with the body posted last.
    pool.post(first, [&] { runs += 10; });
    pool.post(first, [&] { runs += 100; });
    pool.wait(first);
    EXPECT_EQ(runs.load(), 101);
}

}  // namespace
