#pragma once
// The tool tips of a dialog's buttons: each button registered with its text shows it as its
// tip; the tip keeps its own copy of every text given.

#include <QWidget>

#include <string>
#include <vector>

namespace pelmora {

class CustomToolTip {
 public:
  void AddTool(QWidget* control, const std::string& text) {
    if (control == nullptr) return;
    texts_.push_back(text);
    control->setToolTip(QString::fromStdString(texts_.back()));
  }
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
};

}  // namespace pelmora
