// Feeds arbitrary bytes as what the V3 control hands the control bar from a camera's aux port and
// debug shell, taken by the bar itself as the control's event sink hands them over
// (CZeloBar::HandleJdEvent into CZeloBar::OnDrpAuxPortReply and CZeloBar::OnDbgShellReply), with
// the aux-port and debug-shell windows and the camera documents as test doubles: a JD camera on
// node 3 and a QV camera on node 1.
//
// Input: replies separated by zero bytes; a reply's first byte chooses the reply (bit 0: aux port
// or debug shell) and its node (bits 1 to 3), the rest is its text. The input ends with an empty
// debug-shell reply line, which hands over what is still unfinished.
//
// Checked: the aux-port window gets each aux reply as it came and the JD camera's document is
// told of those for its node only; the debug-shell window gets one "CAM," line for each line end
// of the debug-shell replies, and the lines together are their texts.

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pelmora/cambar/JdEventSink.h"
#include "pelmora/cambar/tests/CamBarFakes.h"

namespace {

using cambar_test::BarFixture;
using cambar_test::FakeBarDoc;

void LinkRepliesCheck(bool condition) {
  if (!condition) std::abort();
}

void Hand(pelmora::CZeloBar& bar, int32_t dispid, int node, const std::string& text) {
  pelmora::cambar::JdEvent event;
  event.dispid = dispid;
  event.node = static_cast<int16_t>(node);
  event.text = text;
  bar.HandleJdEvent(event);
}

struct LinkRepliesBar {
  LinkRepliesBar() : jd(fixture.Add(pelmora::cambar::kDocTypeJd, 3)), qv(fixture.Add(pelmora::cambar::kDocTypeQv, 1)) {}
  BarFixture fixture;
  FakeBarDoc& jd;
  FakeBarDoc& qv;
};

LinkRepliesBar& Bar() {
  static LinkRepliesBar* bar = new LinkRepliesBar;  // lives until the process ends
  return *bar;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QApplication app(*argc, *argv);  // the bar is a widget
  (void)Bar();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LinkRepliesBar& bar = Bar();
  BarFixture& f = bar.fixture;
  f.dbgShell.lines.clear();
  f.auxPort.lines.clear();
  bar.jd.auxReply = 0;
  bar.qv.auxReply = 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> aux;
  std::string shell;
  bool jdTold = false;
  size_t at = 0;
  while (at < input.size()) {
    size_t end = input.find('\0', at);
    if (end == std::string::npos) end = input.size();
    const std::string reply = input.substr(at, end - at);
    at = end + 1;
    if (reply.empty()) continue;
    const int node = (static_cast<unsigned char>(reply[0]) >> 1) & 7;
    const std::string text = reply.substr(1);
    if ((reply[0] & 1) != 0) {
      Hand(*f.bar, pelmora::cambar::jd_event::DrpAuxPortReply, node, text);
      aux.push_back(text);
      jdTold = jdTold || node == 3;
    } else {
      Hand(*f.bar, pelmora::cambar::jd_event::DbgShellReply, node, text);
      shell += text;
    }
  }
  Hand(*f.bar, pelmora::cambar::jd_event::DbgShellReply, 3, "\n");
  LinkRepliesCheck(f.bar->DbgText().empty());
  shell += "\n";

  LinkRepliesCheck(f.auxPort.lines == aux);
  LinkRepliesCheck(bar.jd.auxReply == (jdTold ? 1 : 0) && bar.qv.auxReply == 0);
  std::string joined;
  for (const std::string& line : f.dbgShell.lines) {
    LinkRepliesCheck(line.compare(0, 4, "CAM,") == 0 && line.find('\n') == std::string::npos);
    joined += line.substr(4) + "\n";
  }
  LinkRepliesCheck(joined == shell);
  return 0;
}
