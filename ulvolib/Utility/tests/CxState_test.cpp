// Table-driven state machines: tables, transitions, refused events, enter/exit order.
#include "ulvolib/Utility/CxState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ulvo {
namespace {

std::vector<std::string> trace;

class TracedState : public CxState {
 public:
  explicit TracedState(const char* name) : CxState(name) {}
  void OnEnter(void*) override { trace.push_back(std::string("enter ") + name); }
  void OnExit(void*) override { trace.push_back(std::string("exit ") + name); }
  void OnEvent(std::int32_t event, void*) override {
    trace.push_back(std::string("refuse ") + name + " " + std::to_string(event));
  }
  // Events 2000 and up are handled as 1000 + (event - 2000).
  std::int32_t TranslateEvent(std::int32_t event, void*) override {
    return event >= 2000 ? event - 1000 : event;
  }
};

void Act(CxState* state, void* data) {
  trace.push_back(std::string("action ") + state->name);
  if (data != nullptr) state->currentEvent = *static_cast<std::int32_t*>(data);
}

void RemoveOwnTransition(CxState* state, void*) {
  trace.push_back("remove");
  state->SetTransition(1, nullptr);  // replaces the entry being run
  for (int i = 0; i < 8; ++i) state->Transitions()->Add(100 + i, state, nullptr);  // grows
}

class StateMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    trace.clear();
    ready.SetTransition(1001, &play, Act);
    ready.SetTransition(1003, &ready, nullptr);
    play.SetTransition(1002, &ready, Act);
    play.SetTransition(1005, &stopped, nullptr);
  }
  TracedState ready{"Ready"}, play{"Play"}, stopped{"Stopped"};
};

TEST_F(StateMachine, TransitionsRunExitActionEnterInOrder) {
  CxState* current = &ready;
  current = current->HandleEvent(1001, nullptr);
  EXPECT_EQ(current, &play);
  current = current->HandleEvent(1002, nullptr);
  EXPECT_EQ(current, &ready);
  current = current->HandleEvent(1003, nullptr);  // to itself
  EXPECT_EQ(current, &ready);
  EXPECT_EQ(trace, (std::vector<std::string>{"exit Ready", "action Ready", "enter Play",
                                             "exit Play", "action Play", "enter Ready",
                                             "exit Ready", "enter Ready"}));
}

TEST_F(StateMachine, RefusedEventKeepsTheStateAndReachesOnEventUntranslated) {
  EXPECT_EQ(ready.HandleEvent(1002, nullptr), &ready);
  EXPECT_EQ(ready.HandleEvent(3333, nullptr), &ready);  // translated to 2333: no entry either
  EXPECT_EQ(trace, (std::vector<std::string>{"refuse Ready 1002", "refuse Ready 3333"}));
  EXPECT_EQ(ready.currentEvent, 3333);
}

TEST_F(StateMachine, TranslatedEventSelectsTheTransition) {
  EXPECT_EQ(ready.HandleEvent(2001, nullptr), &play);
  EXPECT_EQ(ready.currentEvent, 2001);
}

TEST_F(StateMachine, ActionCanRedirectOnlyToAnExistingTransition) {
  std::int32_t redirect = 1003;  // Ready has 1003 -> Ready
  EXPECT_EQ(ready.HandleEvent(1001, &redirect), &ready);
  EXPECT_EQ(trace.back(), "enter Ready");

  redirect = 4444;  // no such entry: the transition found first stays in force
  EXPECT_EQ(ready.HandleEvent(1001, &redirect), &play);
}

TEST_F(StateMachine, SetTransitionKeepsOnlyTheLastOneAndReturnsThePrevious) {
  TracedState fresh("Fresh");
  EXPECT_EQ(fresh.SetTransition(7, &ready), nullptr);
  EXPECT_EQ(fresh.SetTransition(7, &play), &ready);
  EXPECT_EQ(fresh.HandleEvent(7, nullptr), &play);
  auto* table = static_cast<StateRecord*>(fresh.Transitions());
  EXPECT_EQ(table->Count(), 1);
}

TEST_F(StateMachine, ActionThatRewritesTheTableDoesNotDisturbTheRunningTransition) {
  TracedState editing("Editing");
  editing.SetTransition(1, &play, RemoveOwnTransition);
  EXPECT_EQ(editing.HandleEvent(1, nullptr), &play);
  EXPECT_EQ(trace, (std::vector<std::string>{"exit Editing", "remove", "enter Play"}));
}

TEST(StateRecord, GrowsByFourAndFindsAndRemovesTheFirstOfEqualIds) {
  TracedState a("A"), b("B"), c("C");
  StateRecord table;
  EXPECT_EQ(table.Capacity(), 0);
  std::vector<std::int32_t> capacities;
  for (int i = 0; i < 5; ++i) {
    table.Add(i, &a, nullptr);
    capacities.push_back(table.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<std::int32_t>{4, 4, 4, 4, 8}));

  table.Add(9, &b, nullptr);
  table.Add(9, &c, nullptr);
  ASSERT_NE(table.Find(9), nullptr);
  EXPECT_EQ(table.Find(9)->next, &b);
  EXPECT_EQ(table.Find(2)->event, 2);
  EXPECT_EQ(table.Remove(9), &b);
  EXPECT_EQ(table.Find(9)->next, &c);
  EXPECT_EQ(table.Remove(42), nullptr);
  EXPECT_EQ(table.Count(), 6);

  EXPECT_EQ(table.Remove(0), &a);  // later entries move down, in order
  const StateEntry* first = table.Find(1);
  std::vector<std::int32_t> order;
  for (int i = 0; i < table.Count(); ++i) order.push_back(first[i].event);
  EXPECT_EQ(order, (std::vector<std::int32_t>{1, 2, 3, 4, 9}));
  EXPECT_EQ(table.Count(), 5);
}

}  // namespace
}  // namespace ulvo
