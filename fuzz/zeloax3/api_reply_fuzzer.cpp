// Feeds arbitrary bytes as a run of the V3 control's API channel on a node of its own that is
// never started (fuzz/zeloax3/ApiReplyRun.h): the container's sets, inquiries, controls,
// downloads, live starts and stops and inquire-alls, the camera's reply lines, and the reports
// of the packet, download and live-image channels, in any order. The API channel and the
// command channel take them through their own state machines, so that every reply of the
// camera reaches the API channel's set and inquiry replies, notices, and live and download
// start replies as the command channel parsed and paired it.
//
// Checked: the channels come to rest after every step, and the node's request list holds no
// more entries than the run asked for (with the channel's own few).

#include <cstddef>
#include <cstdint>

#include "fuzz/zeloax3/ApiReplyRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::v3api::ApiDriver driver;
  driver.Connect();
  size_t at = 0;
  for (int steps = 0; steps < 4000 && driver.RunStep(data, size, at); ++steps) driver.TakeSent();
  return 0;
}
