#include "platform/window/MessageBox.h"

#include <gtest/gtest.h>

using namespace platform::window;

TEST(MessageBox, ScriptRecordsEveryBoxAndAnswersInOrder) {
  MessageBoxScript script;
  script.answer(IDNO);
  EXPECT_EQ(messageBox("Overwrite?", "Save", MB_YESNO | MB_ICONQUESTION), IDNO);
  // Answers used up: the default button.
  EXPECT_EQ(messageBox("Camera Reboot", "Warning", MB_OKCANCEL | MB_ICONWARNING), IDOK);
  EXPECT_EQ(messageBox("second", "", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);

  auto calls = script.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].text, "Overwrite?");
  EXPECT_EQ(calls[0].caption, "Save");
  EXPECT_EQ(calls[0].style, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(calls[1].style, MB_OKCANCEL | MB_ICONWARNING);
}

TEST(MessageBox, InnerScriptHidesOuterOneUntilItEnds) {
  MessageBoxScript outer;
  {
    MessageBoxScript inner;
    messageBox("a");
    EXPECT_EQ(inner.calls().size(), 1u);
  }
  messageBox("b");
  ASSERT_EQ(outer.calls().size(), 1u);
  EXPECT_EQ(outer.calls()[0].text, "b");
}

TEST(MessageBox, WithoutPresenterNothingIsAnswered) {
  setMessageBoxPresenter({});
  EXPECT_EQ(messageBox("no user interface", "Error", MB_OK | MB_ICONERROR), 0);
}

TEST(MessageBox, ButtonsOfEachStyle) {
  EXPECT_EQ(messageBoxButtons(MB_OK), (std::vector<int>{IDOK}));
  EXPECT_EQ(messageBoxButtons(MB_OKCANCEL | MB_ICONERROR), (std::vector<int>{IDOK, IDCANCEL}));
  EXPECT_EQ(messageBoxButtons(MB_YESNO), (std::vector<int>{IDYES, IDNO}));
  EXPECT_EQ(messageBoxButtons(MB_RETRYCANCEL), (std::vector<int>{IDRETRY, IDCANCEL}));
  EXPECT_EQ(messageBoxButtons(MB_ABORTRETRYIGNORE), (std::vector<int>{IDABORT, IDRETRY, IDIGNORE}));
}

TEST(MessageBox, TheObserverHearsOfEveryBoxAndFailureNoticesAreTold) {
  std::vector<std::string> seen;
  setMessageBoxObserver([&seen](const MessageBoxRequest& r) { seen.push_back(r.text); });
  {
    MessageBoxScript script;
    messageBox("answered by the script", "", MB_YESNO);
  }
  setMessageBoxPresenter({});
  messageBox("nobody to show it", "Error", MB_OK | MB_ICONERROR);
  setMessageBoxObserver({});
  messageBox("not heard");
  EXPECT_EQ(seen, (std::vector<std::string>{"answered by the script", "nobody to show it"}));
  struct Case {
    UINT style;
    bool failure;
  } cases[] = {{MB_OK, true},           {MB_OK | MB_ICONERROR, true},  {MB_OK | MB_ICONWARNING, true},
               {MB_OK | MB_ICONINFORMATION, false}, {MB_YESNO | MB_ICONWARNING, false},
               {MB_OKCANCEL, false},    {MB_OK | MB_ICONQUESTION, false}};
  for (const Case& c : cases) EXPECT_EQ(isFailureNotice(c.style), c.failure) << c.style;
}
