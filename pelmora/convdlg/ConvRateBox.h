#pragma once
// The conversion frame-rate box of the conversion dialogs: an editable combo box over the
// rate list ("24pps" ... "500pps", "recording frame rate"), remembering the selected item and
// the text the user typed; the typed text wins when there is one.

#include <string>
#include <vector>

class QComboBox;

namespace pelmora {

class ConvRateBox {
 public:
  // Builds the list and preselects a rate (0: the recording's own).
  void Preselect(int rate);
  // The rate chosen (0 for the recording's own).
  int Rate() const;
  // Fills the combo box and shows the typed text or the selection; afterwards the box's
  // selections and typing are followed.
  void Attach(QComboBox* box);
  bool IsBuilt() const { return !items_.empty(); }

 private:
  std::vector<std::string> items_;
  int index_ = 0;
  std::string typed_;
};

}  // namespace pelmora
