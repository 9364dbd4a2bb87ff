// Feeds arbitrary bytes as the replies a camera gives during one of the command channel's list
// runs: the initial mode inquiry, the poll (single or multiple-attention list), the
// inquire-all of each kind with its time-stamp phase, and the time-stamp inquiry before a
// conversion save. Replies are matched to the list's entries by command and number, an
// attention or multiple-attention list starts what it asks for, counts add follow-up entries,
// block lists and stamps are read into the head's store, and the run's results are applied.
//
// Input: byte 0 picks the family (bit 0: WK or QV), the run (bits 1 to 4, modulo the runs) and
// the multiple-attention list (bit 5); bytes 1 to 8 are the attention flags (low and high word,
// little-endian) an inquire-all of kind 4 follows. The rest are reply texts separated by line
// feeds, each answering the oldest command still in flight; an empty line moves the time-stamp
// run from its inquire-all to the inquiry before a save.
//
// Checked: no handler fails with anything but the server's own errors, the channel never holds
// more texts than its pool, and a run never sends more commands than a bound.

#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/zelov56/RmcListRun.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)fuzz::rmclist::NodeOf(false);
  (void)fuzz::rmclist::NodeOf(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace rl = fuzz::rmclist;
  if (size < 9) return 0;
  const bool qv = (data[0] & 1) != 0;
  const int run = ((data[0] >> 1) & 0x0F) % rl::kRunCount;
  const bool multi = (data[0] & 0x20) != 0;
  uint32_t low = 0, high = 0;
  for (int i = 3; i >= 0; --i) {
    low = (low << 8) | data[1 + i];
    high = (high << 8) | data[5 + i];
  }
  rl::Driver driver(qv, run);
  driver.Begin(low, high, multi);
  size_t sent = driver.TakeSent().size();
  const std::string text(reinterpret_cast<const char*>(data + 9), size - 9);
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string reply = text.substr(at, end - at);
    at = end + 1;
    if (reply.empty()) {
      driver.NextPhase();
    } else if (!driver.Reply(reply)) {
      break;  // nothing waits for a reply: the camera cannot send one
    }
    sent += driver.TakeSent().size();
    // Each reply adds at most the follow-ups of one count (bounded), and a run's lists are finite.
    rl::Check(sent < 100000);
  }
  driver.End();
  return 0;
}
