// Feeds arbitrary bytes as the camera's replies on the command connection, handled by the command
// channel itself: a control, a set, an inquiry or an all-block set is handed to the channel from
// the API thread, and each reply goes to the channel's reply handler in the text its command went
// out in (CRmc::OnCommandReply, CRmc::OnAllBlockReply): parsed (a malformed one logged), error
// replies with their quoted command mapped to the records they failed, set, inquiry and
// notification replies into records, the head's parameter store, the pending request's result,
// a refused mode restored, an attention's inquire-all asked for, the next block of an all-block
// set sent. A reply may come after its command timed out, or with no command waiting for it.
//
// Input: byte 0 picks the family (bit 0: WK or QV), the job (bits 1 and 2: control, set, inquiry,
// all-block set) and whether the command times out before its reply (bit 3); byte 1 picks the
// job's request. The rest are reply texts separated by line feeds, each answering the oldest
// command still in flight.
//
// Checked: no handler fails with anything but the server's own errors, the channel never holds
// more texts than its pool, and an all-block set sends no more commands than its blocks.

#include <cstdint>
#include <string>

#include "fuzz/zelov56/RmcCommandRun.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)fuzz::rmclist::NodeOf(false);
  (void)fuzz::rmclist::NodeOf(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace rc = fuzz::rmccommand;
  if (size < 2) return 0;
  const bool qv = (data[0] & 1) != 0;
  rc::Driver driver(qv, (data[0] >> 1) & 3, data[1], (data[0] & 8) != 0);
  driver.Begin();
  size_t sent = driver.TakeSent().size();
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (!driver.Reply(text.substr(at, end - at))) break;
    at = end + 1;
    sent += driver.TakeSent().size();
    rc::Check(sent <= 3);  // the longest all-block set has three blocks
  }
  driver.End();
  return 0;
}
