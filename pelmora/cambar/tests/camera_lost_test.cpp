// A camera that goes away while connected: the bar tells which camera and why in its warning
// log, brought up in front, and writes the same to the error log; a disconnection the bar
// asked for (closing the cameras, before the connection was set up) tells nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pelmora/cambar/tests/connect_fakes.h"
#include "pelmora/shell/StringTable.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;

constexpr UINT kLostV5DrpError = App(0x40D);
constexpr UINT kLostV5Disconnected = App(0x401);
constexpr UINT kLostV6Disconnected = App(0x41C);
constexpr UINT kLostVokaDisconnected = App(0x601);

std::string LostCameraLine(const std::string& camera, const std::string& reason) {
  std::string text = LoadString(5940);
  text.replace(text.find("%s"), 2, reason);
  return "[" + camera + "]" + text;
}

// The camera's Disconnected as its generation reports it.
void DisconnectCamera(BarFixture& f, int type, uint16_t node) {
  if (type == kDocTypeJd) {
    JdEvent e;
    e.dispid = jd_event::Disconnected;
    e.node = static_cast<int16_t>(node);
    f.bar->HandleJdEvent(e);
  } else {
    f.bar->OnMessage(type == kDocTypeQv ? kLostV5Disconnected : type == kDocTypeWk ? kLostV6Disconnected : kLostVokaDisconnected,
                     NodeHigh(node), 0);
  }
  PumpFor(30);
}

TEST(ZeloBarCameraLost, EachGenerationTellsWhichCameraAndWhyInTheWarningLogAndTheErrorLog) {
  const std::string closed = LoadString(5941);
  ASSERT_FALSE(closed.empty());
  // A loss while the camera downloads is also a failure of that download, kept for its
  // summary; a loss outside one is not kept for a later download's.
  for (const bool downloading : {false, true})
  for (const int type : {kDocTypeJd, kDocTypeQv, kDocTypeWk, kDocTypeVoka}) {
    SCOPED_TRACE(type);
    SCOPED_TRACE(downloading);
    BarFixture f;
    auto& warnings = f.warnings;
    f.options.warningTimelyDisp = 0;  // a lost camera is shown all the same
    ConnectDoc& lost = AddConnectDoc(f, type, 2, "cam");
    ConnectDoc& other = AddConnectDoc(f, type, 3, "cam");
    for (ConnectDoc* d : {&lost, &other}) d->m_strState = "VIEW";
    f.bar->SetConnectionComplete(true);
    if (downloading) f.Downloading({&lost});
    DisconnectCamera(f, type, 2);
    const std::string line = LostCameraLine("cam2", closed);
    EXPECT_EQ(warnings.lines, std::vector<std::string>{line + "\n"});
    EXPECT_TRUE(warnings.shown);
    EXPECT_NE(std::find(f.log.begin(), f.log.end(), line), f.log.end()) << "not in the error log";
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), line), 1) << "written to the error log once";
    EXPECT_EQ(f.bar->DownloadErrors().size(), downloading ? 1u : 0u);
    EXPECT_TRUE(std::count(ConnectFrameOf(f, lost).calls.begin(), ConnectFrameOf(f, lost).calls.end(), "Gone(2)"));
    EXPECT_EQ(other.m_strState, "VIEW");
  }
}

// The reason: a camera whose read timed out did not answer in time, any other closed its
// connection; the camera's last error follows in the system's words. An error of an earlier
// connection is not taken.
TEST(ZeloBarCameraLost, TheCamerasLastErrorGivesTheReason) {
  const std::string silent = LoadString(5942), closed = LoadString(5941);
  ASSERT_FALSE(silent.empty());
  struct Case {
    int type, number;
    std::string reason;
  } cases[] = {
      {2, 10060, silent + " (ErrorType:0x02 ErrorNo:10060 Connection timed out)"},
      {2, 10054, closed + " (ErrorType:0x02 ErrorNo:10054 Connection reset by peer)"},
      {1, 704, closed + " (ErrorType:0x01 ErrorNo:704)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    BarFixture f;
    auto& warnings = f.warnings;
    ConnectDoc& qv = AddConnectDoc(f, kDocTypeQv, 2, "qv5");
    qv.m_strState = "READY";
    f.bar->SetConnectionComplete(true);
    f.bar->OnMessage(kLostV5DrpError, NodeHigh(2, 1), 40);
    f.bar->OnMessage(kLostV5DrpError, NodeHigh(2, c.type), c.number);
    DisconnectCamera(f, kDocTypeQv, 2);
    ASSERT_FALSE(warnings.lines.empty());
    EXPECT_EQ(warnings.lines.back(), LostCameraLine("cam2", c.reason) + "\n");

    // Connected again, the camera closes its connection without an error.
    qv.m_strState = "READY";
    f.bar->OnMessage(kLostV5DrpError, NodeHigh(2, c.type), c.number);
    f.bar->OnMessage(App(0x400), NodeHigh(2), 0);
    PumpFor(30);
    DisconnectCamera(f, kDocTypeQv, 2);
    EXPECT_EQ(warnings.lines.back(), LostCameraLine("cam2", closed) + "\n");
  }
}

TEST(ZeloBarCameraLost, ADisconnectionTheBarMadeTellsNothing) {
  struct Case {
    const char* what;
    bool complete, closingAll;
    const char* state;
  } cases[] = {
      {"closing all", true, true, "READY"},
      {"connection not set up", false, false, "READY"},
      {"already detached", true, false, "Detached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarFixture f;
    auto& warnings = f.warnings;
    ConnectDoc& wk = AddConnectDoc(f, kDocTypeWk, 2, "wk3");
    wk.m_strState = c.state;
    f.bar->SetConnectionComplete(c.complete);
    f.bar->SetClosingAll(c.closingAll);
    DisconnectCamera(f, kDocTypeWk, 2);
    EXPECT_TRUE(warnings.lines.empty());
    EXPECT_FALSE(warnings.shown);
    EXPECT_TRUE(f.log.empty());
  }
}

}  // namespace
}  // namespace cambar_test
