#pragma once
// Helpers of the shared controls' tests: modal dialogs answered by the test, screenshots.

#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "common/ui/UiHooks.h"

namespace pelmora::uitest {

// While it exists, every modal dialog of the controls goes to the next answer in line instead
// of being shown; the answer returns the dialog's result. A dialog without an answer left is a
// test failure and is cancelled.
class ModalAnswers {
 public:
  using Answer = std::function<int(QDialog& dialog)>;

  explicit ModalAnswers(UiHooks base = GetUiHooks()) : hooks_(Make(std::move(base))) {}
  void Add(Answer answer) { answers_.push_back(std::move(answer)); }
  int Asked() const { return asked_; }
  bool AllUsed() const { return answers_.empty(); }

 private:
  UiHooks Make(UiHooks base) {
    base.runModal = [this](QDialog& dialog) {
      ++asked_;
      if (answers_.empty()) {
        ADD_FAILURE() << "a modal dialog nobody answers: " << dialog.objectName().toStdString();
        return 0;
      }
      Answer answer = std::move(answers_.front());
      answers_.pop_front();
      return answer(dialog);
    };
    return base;
  }

  std::deque<Answer> answers_;
  int asked_ = 0;
  ScopedUiHooks hooks_;
};

// Saves a picture of the widget under the test-output folder (when the build names one).
inline void SaveShot(QWidget& widget, const std::string& name) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!out) return;
  std::filesystem::create_directories(out);
  const std::string path = std::string(out) + "/" + name + ".png";
  EXPECT_TRUE(widget.grab().save(QString::fromStdString(path))) << path;
}

}  // namespace pelmora::uitest
