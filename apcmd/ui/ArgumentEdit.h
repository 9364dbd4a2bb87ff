#pragma once
// The editor's typed-in argument: a number edit that knows whether its argument takes negative
// values. Where it does, a minus typed anywhere makes the number negative (the sign goes in
// front); where it does not, a typed minus is refused with a message instead of vanishing.

#include <functional>

#include "common/ui/NumberEdit.h"

namespace qvapcmd {

class CArgumentEdit : public pelmora::CNumberEdit {
  Q_OBJECT
 public:
  explicit CArgumentEdit(QWidget* parent = nullptr) : pelmora::CNumberEdit(parent) {}

  // `refused` tells the user why a typed minus is not taken; null: negative values are allowed.
  void SetNegativeRefused(std::function<void()> refused) { refused_ = std::move(refused); }
  bool NegativeAllowed() const { return !refused_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void()> refused_;
};

}  // namespace qvapcmd
