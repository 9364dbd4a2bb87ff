#pragma once
// Spreads a pass over the rows of a frame across the process's worker threads: the rows are cut
// into bands, each band developed by one thread with the same code that develops the whole
// frame, so the result is the same whatever the number of threads (TORMAVEX_THREADS; 1 keeps
// the pass on the calling thread).

#include <algorithm>
#include <atomic>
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

}  // namespace jd_pkvd_fc
