#pragma once
// What the bar asks of a JD camera document before the lens-control program starts: the
// lens-control mode written to the camera, which the document marks as confirmed once the
// camera has accepted it.

#include <string>

namespace pelmora {

class ILensModeDoc {
 public:
  virtual ~ILensModeDoc() = default;
  // Writes the lens-control mode (parameter 1011) to the camera; 1 when the camera accepted it,
  // which also sets the document's lens-control confirmation; 0 otherwise (the confirmation is
  // left as it was).
  virtual int SetLensMode(const std::string& value) = 0;
};

}  // namespace pelmora
