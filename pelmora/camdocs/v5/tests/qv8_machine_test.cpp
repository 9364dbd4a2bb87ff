// The DA-8 camera-mode machine: its transition table by cases, the trigger record switch set at
// once in READY, held until the next mode report in VIEW, given up after about a second
// without one, and never sent in ARM_REC or PLAY.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "pelmora/camdocs/v5/Qv8ModeMachine.h"
#include "platform/window/WindowTarget.h"

namespace pelmora {
namespace {

using platform::window::LPARAM;
using platform::window::UINT;
using platform::window::WPARAM;

// A machine with its own window target, for frames that start from scratch.
struct FreshMachine {
  explicit FreshMachine(std::vector<std::pair<int, std::string>>* sets = nullptr)
      : target([this](UINT, WPARAM w, LPARAM l) { return machine.DispatchCamEvent(w, l); }),
        machine({[this](UINT m, WPARAM w, LPARAM l) { return target.post(m, w, l); },
                 [sets](int id, const std::string& text) {
                   if (sets) sets->emplace_back(id, text);
                   return 1;
                 }}) {}
  platform::window::WindowTarget target;
  CQV8ModeMachine machine;
};

class Qv8Machine : public ::testing::Test {
 protected:
  Qv8Machine()
      : target([this](UINT message, WPARAM wParam, LPARAM lParam) -> platform::window::LRESULT {
          return message == CQV8ModeMachine::kMsgCamEvent ? machine.DispatchCamEvent(wParam, lParam) : 0;
        }),
        machine({[this](UINT m, WPARAM w, LPARAM l) { return target.post(m, w, l); },
                 [this](int id, const std::string& text) {
                   sets.emplace_back(id, text);
                   return setResult;
                 }}) {}

  // Posts a mode event and lets the event loop deliver it.
  void Mode(int event) {
    ASSERT_TRUE(machine.PostCamEvent(event));
    Drain();
  }
  static void Drain() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  // The camera reports its mode `delayMs` from now, as the frame's mode-change handler does.
  void ModeLater(int event, int delayMs) {
    QTimer::singleShot(delayMs, [this, event] { machine.PostCamEvent(event); });
  }

  platform::window::WindowTarget target;
  CQV8ModeMachine machine;
  std::vector<std::pair<int, std::string>> sets;
  int setResult = 1;
};

TEST_F(Qv8Machine, TransitionTableByCases) {
  struct Step {
    int event;
    const char* state;
  };
  // From DISCONNECT through every state; events without an entry leave the state.
  const Step walk[] = {
      {0, "DISCONNECT"}, {1, "DISCONNECT"}, {3, "VIEW"},  {3, "VIEW"},    {6, "VIEW"},
      {5, "ARM_REC"},    {6, "ARM_REC"},    {5, "ARM_REC"}, {3, "VIEW"},  {2, "READY"},
      {2, "READY"},      {5, "READY"},      {6, "PLAY"},  {3, "PLAY"},    {5, "PLAY"},
      {2, "READY"},      {3, "VIEW"},       {5, "ARM_REC"}, {2, "READY"},
  };
  EXPECT_STREQ(machine.CurrentStateName(), "DISCONNECT");
  for (const Step& s : walk) {
    Mode(s.event);
    EXPECT_STREQ(machine.CurrentStateName(), s.state) << "after event " << s.event;
  }
  EXPECT_TRUE(sets.empty());
  // The first report of a new frame may be any mode.
  for (const auto& [event, state] : std::vector<std::pair<int, const char*>>{{2, "READY"}, {5, "ARM_REC"}, {6, "PLAY"}}) {
    FreshMachine fresh;
    ASSERT_TRUE(fresh.machine.PostCamEvent(event));
    Drain();
    EXPECT_STREQ(fresh.machine.CurrentStateName(), state);
  }
}

TEST_F(Qv8Machine, ModeTextsMapToEvents) {
  const std::pair<const char*, int> rows[] = {{"READY", 2}, {"VIEW", 3}, {"ARM", 5}, {"REC", 5},
                                              {"PLAY", 6},  {"LOOP", 6}, {"WAIT", -1}, {"ready", -1},
                                              {"SAVE", -1}};
  for (const auto& [text, event] : rows) EXPECT_EQ(CQV8ModeMachine::ModeEventOf(text), event) << text;
}

TEST_F(Qv8Machine, ReadySetsTheSwitchAtOnce) {
  Mode(2);
  setResult = 7;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(machine.SendCamCommand("ON"), 7);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0], (std::pair<int, std::string>{2079, "ON"}));
  EXPECT_STREQ(machine.CurrentStateName(), "READY");
}

TEST_F(Qv8Machine, ViewWaitsForTheNextModeReportAndReturnsToView) {
  Mode(3);
  ModeLater(3, 100);
  const auto start = std::chrono::steady_clock::now();
  setResult = 5;
  EXPECT_EQ(machine.SendCamCommand("OFF"), 5);  // the handler's result, not the mode report's 0
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(80));
  EXPECT_LT(waited, std::chrono::milliseconds(900));
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].second, "OFF");
  EXPECT_STREQ(machine.CurrentStateName(), "VIEW");

  // Another mode report releases the caller too, but the machine stays in WAIT until VIEW.
  ModeLater(2, 50);
  EXPECT_TRUE(machine.PostCamEvent(2079, "ON"));
  EXPECT_STREQ(machine.CurrentStateName(), "WAIT");
  Mode(3);
  EXPECT_STREQ(machine.CurrentStateName(), "VIEW");
}

TEST_F(Qv8Machine, ViewWithoutReportGivesUpAfterASecond) {
  Mode(3);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(machine.PostCamEvent(2079, "ON"));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(1000));
  EXPECT_LT(waited, std::chrono::milliseconds(2500));
  EXPECT_EQ(sets.size(), 1u);  // it was sent
  Drain();                     // the time-out's own VIEW event
  EXPECT_STREQ(machine.CurrentStateName(), "VIEW");
}

TEST_F(Qv8Machine, ArmRecAndPlaySendNothing) {
  // ARM_REC is reached from VIEW, PLAY from READY.
  for (const auto& [from, mode] : {std::pair{3, 5}, std::pair{2, 6}}) {
    Mode(from);
    Mode(mode);
    setResult = 9;
    EXPECT_EQ(machine.SendCamCommand("ON"), 0) << mode;
    EXPECT_TRUE(sets.empty()) << mode;
  }
  // Nor does a frame that has not seen its camera's mode yet.
  FreshMachine fresh(&sets);
  EXPECT_EQ(fresh.machine.SendCamCommand("ON"), 0);
  EXPECT_TRUE(sets.empty());
}

}  // namespace
}  // namespace pelmora
