#pragma once
// Spreads a pass over the rows of a frame across the process's worker threads: the rows are cut
// into bands, each band developed by one thread with the same code that develops the whole
// frame, so the result is the same whatever the number of threads (TORMAVEX_THREADS; 1 keeps
// the pass on the calling thread).

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "develix/src/WorkerPool.h"

namespace jd_pkvd_fc {

// Fewer rows than this in a band cost more to hand out than they save. Bands this short leave
// bands untaken long enough for a thread that joins a job late (its processor busy with another
// program's) to find work in it.
constexpr long long kMinBandRows = 16;

// The threads a pass may use now.
inline int BandThreads() { return develix::WorkerPool::instance().threads(); }

// body(first, last, thread) for bands [first, last) covering 0 .. count - 1, each a multiple of
// `align` rows but the last; `thread` (0 .. BandThreads() - 1) tells apart the threads running
// at the same time, for scratch rows of their own (at most `threads` of them when that is given,
// else BandThreads()). The body must not throw.
template <typename Body>
void ForRowBands(long long count, Body&& body, long long align = 1, long long minRows = kMinBandRows,
                 int threads = 0) {
  if (threads <= 0) threads = BandThreads();
  const long long most = count / std::max(minRows, align);
  if (threads <= 1 || most < 2) {
    body(0LL, count, 0);
    return;
  }
  // Eight bands a thread: a thread that runs slower (its processor shared with the writer of the
  // frame before, or simply slower) holds the pass up by a small band only.
  const int bands = static_cast<int>(std::min<long long>(8LL * threads, most));
  long long rows = (count + bands - 1) / bands;
  rows = (rows + align - 1) / align * align;
  const int used = static_cast<int>((count + rows - 1) / rows);
  develix::WorkerPool::instance().run(used, threads, [&](int band, int thread) {
    const long long first = band * rows;
    body(first, std::min(count, first + rows), thread);
  });
}

// A pass whose rows near a band's ends read rows of the bands beside it, in one job: body(first,
// last, thread) as in ForRowBands does the rows a band can do alone; the rows at the seam between
// two bands follow as soon as both have been done, by the thread that finished the second of
// them: seam(row, thread), where `row` is the first row of the band after the seam. With `wrap`
// the last band and the first one meet at a seam too (seam(0, thread), after both): for passes
// over planes held one after another. Nothing waits for a band but its seams. The body and the
// seams must not throw.
template <typename Body, typename Seam>
void ForRowBandsWithSeams(long long count, Body&& body, Seam&& seam, bool wrap, long long align = 1,
                          long long minRows = kMinBandRows, int threads = 0) {
  if (threads <= 0) threads = BandThreads();
  const long long most = count / std::max(minRows, align);
  if (threads <= 1 || most < 2) {
    body(0LL, count, 0);
    if (wrap) seam(0LL, 0);
    return;
  }
  const int bands = static_cast<int>(std::min<long long>(8LL * threads, most));
  long long rows = (count + bands - 1) / bands;
  rows = (rows + align - 1) / align * align;
  const int used = static_cast<int>((count + rows - 1) / rows);
  // Seam k lies after band k (the last one's, with `wrap`, before band 0); each band done counts
  // at the seams beside it, and the second to count does the seam.
  std::vector<std::atomic<int>> done(static_cast<size_t>(used));
  for (auto& d : done) d.store(0, std::memory_order_relaxed);
  develix::WorkerPool::instance().run(used, threads, [&](int band, int thread) {
    const long long first = band * rows;
    body(first, std::min(count, first + rows), thread);
    auto count_at = [&](int k) {
      if (k < 0 || (k == used - 1 && !wrap)) return;
      if (done[static_cast<size_t>(k)].fetch_add(1, std::memory_order_acq_rel) == 1)
        seam(k == used - 1 ? 0LL : (k + 1) * rows, thread);
    };
    count_at(band == 0 ? (wrap ? used - 1 : -1) : band - 1);
    count_at(band);
  });
}

namespace detail {

// What a thread of ForRowBandsTwice does while the bands left wait for rows other threads are
// still doing: it looks again at once, and after kLookBeforeYield gives its processor to any other
// thread ready to run while it goes on looking.
class BandLook {
 public:
  void operator()() {
    if (++turns_ < 64) {
#if defined(__x86_64__)
      __builtin_ia32_pause();
#endif
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!looking_) {
      looking_ = true;
      since_ = now;
    } else if (now - since_ >= std::chrono::microseconds(20)) {
      sched_yield();
    }
  }
  void Found() {
    turns_ = 0;
    looking_ = false;
  }

 private:
  int turns_ = 0;
  bool looking_ = false;
  std::chrono::steady_clock::time_point since_;
};

}  // namespace detail

// Two passes over the same bands of rows in one job of the worker threads, with no wait for the
// whole of the first pass: first(first, last, thread) and firstSeam(row, thread) as in
// ForRowBandsWithSeams with `wrap`; a band's second(first, last, thread) follows as soon as the
// first pass's seams on both sides of it have run (for the first and the last band with `wrap`,
// the seam at 0 among them; a side without a seam needs only the band beside to be done), and
// secondSeam(row, thread) as in ForRowBandsWithSeams without wrap, after the second pass of both
// bands beside it. A thread takes the second pass of the bands it did the first pass of before
// others', so that a band's rows are mostly read again where they were written. On one thread:
// first(0, count, 0), firstSeam(0, 0) with `wrap`, then second(0, count, 0). Nothing may throw.
template <typename First, typename FirstSeam, typename Second, typename SecondSeam>
void ForRowBandsTwice(long long count, First&& first, FirstSeam&& firstSeam, bool wrap, Second&& second,
                      SecondSeam&& secondSeam, long long minRows = kMinBandRows, int threads = 0) {
  if (threads <= 0) threads = BandThreads();
  const long long most = count / std::max(minRows, 1LL);
  if (threads <= 1 || most < 2) {
    first(0LL, count, 0);
    if (wrap) firstSeam(0LL, 0);
    second(0LL, count, 0);
    return;
  }
  // The bands of ForRowBandsWithSeams.
  const int bands = static_cast<int>(std::min<long long>(8LL * threads, most));
  const long long rows = (count + bands - 1) / bands;
  const int used = static_cast<int>((count + rows - 1) / rows);
  const auto at = [](auto& v, int i) -> auto& { return v[static_cast<size_t>(i)]; };
  // Seam k lies after band k; with `wrap` the last one is the seam at 0, between the last band and
  // the first. A seam's count is of the bands beside it done; a band's second pass waits for the
  // first pass's seams beside it, or for the band beside where there is no seam.
  const auto flags = [used](int init) {
    auto v = std::make_unique<std::atomic<int>[]>(static_cast<size_t>(used));
    for (int i = 0; i < used; ++i) v[static_cast<size_t>(i)].store(init, std::memory_order_relaxed);
    return v;
  };
  auto firstTaken = flags(0), firstSeams = flags(0), waits = flags(2), secondTaken = flags(0), secondSeams = flags(0);
  auto firstBy = flags(-1);  // the thread that took each band's first pass
  std::atomic<int> secondLeft{used};
  const auto rowOf = [&](int k) { return k == used - 1 ? 0LL : (k + 1) * rows; };
  // Band c's second pass may start once nothing it waits for is left.
  const auto release = [&](int c) {
    if (c >= 0 && c < used) at(waits, c).fetch_sub(1, std::memory_order_acq_rel);
  };
  const auto runFirst = [&](int band, int thread) {
    at(firstBy, band).store(thread, std::memory_order_relaxed);
    first(band * rows, std::min(count, (band + 1) * rows), thread);
    auto doneAt = [&](int k) {
      // Seam k, or the side of band k (k + 1) without one.
      const bool seam = k >= 0 && (k < used - 1 || wrap);
      if (!seam) {
        // The first band's lower side or the last band's upper one: no rows of the first pass
        // lie there, the band itself is all its second pass waits for on that side.
        release(k < 0 ? 0 : used - 1);
        return;
      }
      if (at(firstSeams, k).fetch_add(1, std::memory_order_acq_rel) != 1) return;
      firstSeam(rowOf(k), thread);
      release(k);
      release(k == used - 1 ? 0 : k + 1);
    };
    doneAt(band == 0 ? (wrap ? used - 1 : -1) : band - 1);
    doneAt(band == used - 1 && !wrap ? used : band);
  };
  const auto runSecond = [&](int band, int thread) {
    second(band * rows, std::min(count, (band + 1) * rows), thread);
    auto doneAt = [&](int k) {
      if (k < 0 || k >= used - 1) return;
      if (at(secondSeams, k).fetch_add(1, std::memory_order_acq_rel) == 1) secondSeam((k + 1) * rows, thread);
    };
    doneAt(band - 1);
    doneAt(band);
  };
  // A band whose second pass can go on, from `from` on: of those whose first pass `mine` took,
  // or of any when `mine` is -1.
  const auto takeSecond = [&](int from, int mine) {
    for (int i = 0; i < used; ++i) {
      const int c = (from + i) % used;
      if (mine >= 0 && at(firstBy, c).load(std::memory_order_relaxed) != mine) continue;
      if (at(waits, c).load(std::memory_order_acquire) == 0 && at(secondTaken, c).load(std::memory_order_relaxed) == 0 &&
          at(secondTaken, c).exchange(1, std::memory_order_acq_rel) == 0) {
        secondLeft.fetch_sub(1, std::memory_order_relaxed);
        return c;
      }
    }
    return -1;
  };
  const auto takeFirst = [&](int band) {
    return at(firstTaken, band).load(std::memory_order_relaxed) == 0 &&
           at(firstTaken, band).exchange(1, std::memory_order_acq_rel) == 0;
  };
  // Each of the job's tasks is a thread's turn at the bands: its own share of the first pass
  // (the share the other passes of the frame give the same place), each band's second pass as
  // soon as it can go on, then the second pass of the others' bands and what is left of their
  // first pass. The last share is taken from its end, so that the seam at 0 is done early with
  // `wrap`.
  develix::WorkerPool::instance().run(threads, threads, [&](int task, int thread) {
    const int from = static_cast<int>(static_cast<long long>(used) * task / threads);
    const int to = static_cast<int>(static_cast<long long>(used) * (task + 1) / threads);
    const int share = to - from;
    const bool down = wrap && task == threads - 1;
    int next = 0;  // bands of the first pass looked at: the share's, then the others'
    // The next band of the first pass this thread may take, up to the `upTo`th looked at.
    const auto nextFirst = [&](int upTo) {
      while (next < upTo) {
        const int k = next++;
        const int b = k < share ? (down ? to - 1 - k : from + k) : (to + (k - share)) % used;
        if (takeFirst(b)) return b;
      }
      return -1;
    };
    int hint = from;
    detail::BandLook look;
    while (secondLeft.load(std::memory_order_relaxed) > 0) {
      int again = takeSecond(hint, thread);  // a band for the second pass
      int band = again < 0 ? nextFirst(share) : -1;
      if (again < 0 && band < 0) again = takeSecond(hint, -1);
      if (again < 0 && band < 0) band = nextFirst(used);
      if (again >= 0) {
        runSecond(again, thread);
        hint = again;
      } else if (band >= 0) {
        runFirst(band, thread);
        hint = band == 0 ? 0 : band - 1;
      } else {
        look();
        continue;
      }
      look.Found();
    }
  });
}

}  // namespace jd_pkvd_fc
