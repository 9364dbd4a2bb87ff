// Feeds arbitrary bytes as the camera's replies to the V3 control's command channel, handled by
// the channel's own handlers on a node that is never started: the reply to a single command (or
// a notice no command waits for) by CRmc::OnCommandReply, and the replies during the passes by
// OnInqAllReply (the first inquiry-all), OnPlayAllReply (the play inquiry-all of each kind) and
// OnSetAllReply (the set-all); each reply is also read for its target by ReadReplyStatus, as the
// packet channel reads it. Replies are parsed, converted into values, matched to the pass's
// items and the reservations, families of segments and frame sizes expanded, stored in the
// catalogue and delivered to the node's API channel.
//
// Input: byte 0 picks the job (modulo 4: a single command, the inquiry-all, the play inquiry-all,
// the set-all), byte 1 the command sent first or the play pass's kind, and (bit 7) replies from
// camera head 3, which never connected. The rest are reply lines, each up to and with its line
// feed.
//
// Checked: no handler fails with anything but the control's own errors; every receive item comes
// back to its ring once its reply is handled (but a mode notice the set-all keeps for later), and
// no pass sends more lines than a bound.

#include <cstdint>
#include <string>

#include "fuzz/zeloax3/RmcReplyRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace vr = fuzz::v3rmc;
  if (size < 2) return 0;
  vr::Driver driver(data[0], data[1] & 0x7F, (data[1] & 0x80) != 0 ? 3 : 0);
  driver.Begin();
  size_t sent = driver.TakeSent().size();
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    if (!driver.Reply(text.substr(at, end - at))) break;
    at = end;
    if (driver.job != vr::kSetAll) vr::Check(driver.rmc->ReceiveRing().InUse() == 0);
    sent += driver.TakeSent().size();
    vr::Check(sent < 200000);
  }
  return 0;
}
