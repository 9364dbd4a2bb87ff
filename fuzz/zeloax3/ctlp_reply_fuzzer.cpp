// Feeds arbitrary bytes as what a V3 camera answers on its control connection, read by the
// control's control-connection channel step after step of a session (fuzz/zeloax3/CtlpReplyRun.h):
// the configuration record, the answer to the record written back, ready checks, the start,
// what arrives while started and the stop, each answer through the channel's reply read
// (CCtlpSockThread::ReadReply) into its 1024-byte buffer and taken apart there.
//
// Checked by the sanitizers: no read outside the buffer or the record, whatever heads, lengths
// and counts the answers carry; a session ends by the answers' end or the channel's own errors.

#include <cstddef>
#include <cstdint>

#include "fuzz/zeloax3/CtlpReplyRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 60000) return 0;
  (void)fuzz::v3ctlp::RunSession(data[0], data + 1, size - 1);
  return 0;
}
