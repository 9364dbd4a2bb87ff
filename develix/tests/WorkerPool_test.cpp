// The process's worker pool: every task of a job runs once, on a participant number of its own,
// whatever the count of tasks and threads, and jobs of several callers at once all finish.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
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

// Jobs that keep a place for a helper: they finish when no helper comes, and a thread helping
// until told to stop takes part in them on a participant number of its own, never beyond the
// job's count of participants, and returns once told.
TEST(WorkerPool, JobsKeepAPlaceForAHelper) {
    WorkerPool& pool = WorkerPool::instance();
    {
        const WorkerPool::HelpedJobs helped;
        EXPECT_EQ(RunAndCheck(64, 4), "");  // no helper
        EXPECT_EQ(RunAndCheck(10, 2), "");  // the caller alone, its one worker's place kept
    }
    std::atomic<bool> stop{false};
    std::atomic<int> helped{0};
    std::thread helper([&] { pool.helpUntil([&] { return stop.load(); }); });
    const std::thread::id helperId = helper.get_id();
    std::string fault;
    std::thread caller([&] {
        const WorkerPool::HelpedJobs keep;
        for (int k = 0; k < 100 && fault.empty(); ++k)
            fault = RunAndCheck(24, 3, [&] {
                if (std::this_thread::get_id() == helperId) ++helped;
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            });
    });
    caller.join();
    stop = true;
    pool.wakeHelpers();
    helper.join();
    EXPECT_EQ(fault, "");
    EXPECT_GT(helped.load(), 0);
}

}  // namespace
