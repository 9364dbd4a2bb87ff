#include "pelmora/writers/src/ConversionThreads.h"

#include "develix/src/WorkerPool.h"

namespace pelmora::detail {

// The frames of a conversion are developed and coded on the process's worker threads: the
// conversion uses as many threads as a job of the pool may.
int ConversionThreads() { return develix::WorkerPool::instance().threads(); }

}  // namespace pelmora::detail
