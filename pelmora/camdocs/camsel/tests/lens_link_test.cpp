// The lens-control link with a test client of the same user on the link's socket: INIT, AUX
// words to the selected camera's port, refusals of oversized input, the log's length, the
// camera's replies and EXIT when the cameras go.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <chrono>
#include <thread>

#include "pelmora/camdocs/camsel/LensCtrlIfDlg.h"
#include "pelmora/camdocs/camsel/LensLinkText.h"
#include "pelmora/camdocs/jd/tests/ScriptedAx3.h"
#include "platform/window/ProgramLink.h"

namespace pelmora::camsel_test {
namespace {

namespace pw = platform::window;

constexpr int kLensWaitMs = 3000;
constexpr int kLensQuietMs = 150;

// The camera bar as the link sees it: records the port words; the answer a test sets.
struct FakeLensBar : ILensCtrlBar {
  int SendAuxPortWord(const std::string& word, std::string& reason) override {
    words.push_back(word);
    if (answer == 0) reason = "refused";
    return answer;
  }
  void ReportAuxFailure(const std::string& text) override { failures.push_back(text); }
  std::vector<std::string> words, failures;
  int answer = 1;
};

// A lens-control program: posts texts to the link and collects the texts it gets back.
class LensClient {
 public:
  bool Connect(const std::string& caption) {
    socket_.connectToServer(QString::fromStdString(pw::LinkSocketPath(caption)));
    return socket_.waitForConnected(kLensWaitMs);
  }
  void Post(const std::string& bytes) {
    pw::LinkMessage m;
    m.message = pw::kWmCopyData;
    m.data = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    socket_.write(pw::EncodeLinkMessage(m, true));
    socket_.flush();
  }
  void PostText(const std::string& text) { Post(text + std::string(1, '\0')); }
  // The texts that arrive within the time.
  std::vector<std::string> Receive(int waitMs, size_t wanted) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < waitMs && texts_.size() < wanted) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      socket_.waitForReadyRead(5);
      buffer_ += socket_.readAll();
      for (;;) {
        pw::LinkMessage m;
        bool posted = false, complete = false;
        qsizetype used = 0;
        if (!pw::DecodeLinkMessage(buffer_, m, posted, complete, &used) || !complete) break;
        buffer_.remove(0, used);
        texts_.emplace_back(m.data.constData());  // the text up to its NUL
      }
    }
    std::vector<std::string> out;
    out.swap(texts_);
    return out;
  }

 private:
  QLocalSocket socket_;
  QByteArray buffer_;
  std::vector<std::string> texts_;
};

class CamSelLensLink : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create(""));
    ASSERT_TRUE(client.Connect(CLensCtrlIfDlg::kDefaultCaption));
  }
  FakeLensBar bar;
  CLensCtrlIfDlg dialog{bar};
  LensClient client;
};

TEST_F(CamSelLensLink, InitIsAnsweredOkAndAuxWordsGoToThePortInOrder) {
  EXPECT_FALSE(dialog.isVisible());
  client.PostText("INIT");
  EXPECT_EQ(client.Receive(kLensWaitMs, 1), std::vector<std::string>{"OK"});
  client.PostText("AUX A B");
  EXPECT_TRUE(client.Receive(kLensQuietMs, 1).empty());
  EXPECT_EQ(bar.words, (std::vector<std::string>{"A", "B"}));
  client.PostText("AUX");
  client.PostText("LENS 1");
  EXPECT_TRUE(client.Receive(kLensQuietMs, 1).empty());
  EXPECT_EQ(bar.words.size(), 2u);
  // No camera to take a word: ERROR, and the rest is not sent.
  bar.answer = 0;
  client.PostText("AUX X Y");
  EXPECT_EQ(client.Receive(kLensWaitMs, 1), std::vector<std::string>{"ERROR"});
  EXPECT_EQ(bar.words, (std::vector<std::string>{"A", "B", "X"}));
  // A camera's port reply is passed on.
  dialog.Reply("F2.8");
  EXPECT_EQ(client.Receive(kLensWaitMs, 1), std::vector<std::string>{"F2.8"});
  const std::vector<std::string> log = dialog.LogLines();
  // The log holds what came and what went, and why a word was not sent.
  const std::vector<std::string> expected = {"OnRecvData[INIT]",    "OK",
                                             "OnRecvData[AUX A B]", "OnRecvData[AUX]",
                                             "OnRecvData[LENS 1]",  "OnRecvData[AUX X Y]",
                                             "AUX \"X\" not sent: refused", "ERROR",
                                             "F2.8"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(bar.failures, std::vector<std::string>{"AUX \"X\" not sent: refused"});
}

TEST_F(CamSelLensLink, OversizedWordsAndMessagesAreRefusedAndLogged) {
  client.PostText("AUX ok " + std::string(kLensLinkMaxWord + 1, 'w'));
  EXPECT_EQ(client.Receive(kLensWaitMs, 1), std::vector<std::string>{"ERROR"});
  client.PostText("AUX tab\tinside");
  EXPECT_EQ(client.Receive(kLensWaitMs, 1), std::vector<std::string>{"ERROR"});
  client.Post(std::string(kLensLinkMaxMessage + 1, 'x'));
  EXPECT_TRUE(client.Receive(kLensQuietMs, 1).empty());
  EXPECT_TRUE(bar.words.empty());
  const std::vector<std::string> log = dialog.LogLines();
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[1].rfind("Refused: word 2 of 65 bytes", 0), 0u) << log[1];
  EXPECT_EQ(log[4].rfind("Refused: word 1", 0), 0u) << log[4];
  EXPECT_EQ(log[6], "Refused: message of 4097 bytes (at most 4096)");
  // A word of exactly the limit goes out.
  client.PostText("AUX " + std::string(kLensLinkMaxWord, 'w'));
  EXPECT_TRUE(client.Receive(kLensQuietMs, 1).empty());
  EXPECT_EQ(bar.words.size(), 1u);
}

TEST_F(CamSelLensLink, LogKeepsTheLastHundredLines) {
  for (int i = 1; i <= CLensCtrlIfDlg::kMaxLogLines + 1; ++i) dialog.AddLog("line " + std::to_string(i));
  const std::vector<std::string> log = dialog.LogLines();
  ASSERT_EQ(log.size(), 100u);
  EXPECT_EQ(log.front(), "line 2");
  EXPECT_EQ(log.back(), "line 101");
  EXPECT_EQ(dialog.Log()->currentRow(), 99);
  // Without a program connected a text is logged, not delivered.
  CLensCtrlIfDlg alone(bar);
  EXPECT_EQ(alone.SendAndLog("OK"), 0);
  EXPECT_EQ(alone.LogLines(), std::vector<std::string>{"OK"});
}

// With a peer set, the texts go to the lens-control program's own link window, found anew for
// every send: nothing while it is not there (still logged), delivered once it is.
TEST(CamSelLensLinkPeer, TextsGoToThePeersWindowWhileItExists) {
  FakeLensBar bar;
  CLensCtrlIfDlg dialog(bar);
  ASSERT_TRUE(dialog.Create("LENS PEER LINK"));
  dialog.SetPeer("LENS PEER PROGRAM", "LensProgramClass");
  EXPECT_EQ(dialog.SendAndLog("OK"), 0);
  std::vector<std::string> got;
  pw::LinkWindow peer("LENS PEER PROGRAM", [&](const pw::LinkMessage& m) -> int64_t {
    if (m.message == pw::kWmCopyData) got.emplace_back(m.data.constData());
    return 1;
  });
  ASSERT_TRUE(peer.Listen());
  EXPECT_EQ(dialog.SendAndLog("ERROR"), 1);
  QElapsedTimer clock;
  clock.start();
  while (got.empty() && clock.elapsed() < kLensWaitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(got, std::vector<std::string>{"ERROR"});
  EXPECT_EQ(dialog.LogLines(), (std::vector<std::string>{"OK", "ERROR"}));
}

TEST(CamSelLensLinkOwner, MadeOnceWhenCamerasConnectAndEndedWithExit) {
  FakeLensBar bar;
  CLensCtrlLink link(bar);
  link.Reply("before");  // no link yet: nothing happens
  link.OnJdCamerasConnected();
  CLensCtrlIfDlg* window = link.Window();
  ASSERT_NE(window, nullptr);
  link.OnJdCamerasConnected();
  EXPECT_EQ(link.Window(), window);
  LensClient client;
  ASSERT_TRUE(client.Connect("LENS CONTROL"));
  client.PostText("INIT");
  EXPECT_EQ(client.Receive(kLensWaitMs, 1), std::vector<std::string>{"OK"});
  link.Reply("R1");
  link.OnJdCamerasClosed();
  EXPECT_EQ(link.Window(), nullptr);
  EXPECT_EQ(client.Receive(kLensWaitMs, 2), (std::vector<std::string>{"R1", "EXIT"}));
  std::string reason;
  EXPECT_EQ(SendAuxPortWord(nullptr, "A", reason), 0);
}

// The camera list bar with its selected document, and the bar's port operation over it.
struct SelectedCameraBars : ICameraControlBars, ILensCtrlBar {
  void ResetComboList(CameraControlBar, int) override {}
  void SetCheck(CameraControlBar, int, bool) override {}
  void SetControlText(CameraControlBar, int, const std::string&) override {}
  CDevCtlDoc* SelectedCameraDoc() override { return selected; }
  int SendAuxPortWord(const std::string& word, std::string& reason) override {
    return pelmora::SendAuxPortWord(this, word, reason);
  }
  void ReportAuxFailure(const std::string& text) override { failures.push_back(text); }
  CDevCtlDoc* selected = nullptr;
  std::vector<std::string> failures;
};

class CamSelLensPort : public jd_test::JdFixture {};

TEST_F(CamSelLensPort, AuxWordsGoOutAsTheSelectedJdCamerasSerialPortText) {
  SelectedCameraBars bars;
  CLensCtrlIfDlg dialog(bars);
  ASSERT_TRUE(dialog.Create("LENS PORT"));
  LensClient client;
  ASSERT_TRUE(client.Connect("LENS PORT"));
  client.PostText("AUX A");  // no camera selected
  EXPECT_EQ(client.Receive(kLensWaitMs, 1), std::vector<std::string>{"ERROR"});
  // The reason is in the link's log and goes to the error log.
  const std::string noCamera =
      "AUX \"A\" not sent: no camera is selected in the camera list (click the JD camera's row there)";
  EXPECT_EQ(bars.failures, std::vector<std::string>{noCamera});
  const std::vector<std::string> log = dialog.LogLines();
  EXPECT_NE(std::find(log.begin(), log.end(), noCamera), log.end());
  bars.selected = &doc;
  client.PostText("AUX A B");
  EXPECT_TRUE(client.Receive(kLensQuietMs, 1).empty());
  EXPECT_EQ(camera->sets, (std::vector<std::string>{"1011=A", "1011=B"}));
  Disconnect();
  client.PostText("AUX C");
  EXPECT_EQ(client.Receive(kLensWaitMs, 1), std::vector<std::string>{"ERROR"});
  EXPECT_EQ(camera->sets.size(), 2u);
  ASSERT_EQ(bars.failures.size(), 2u);
  EXPECT_EQ(bars.failures.back(), "AUX \"C\" not sent: " + doc.GetDisplayName() + " is not connected");
}

}  // namespace
}  // namespace pelmora::camsel_test
