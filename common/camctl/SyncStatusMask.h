#pragma once
// The synchronisation status of a JD camera that the control bar and the JD camera documents
// pass around: five flags and their text form.

#include <cstdint>
#include <string>

namespace pelmora {

// The five-flag synchronisation status of a JD camera and its text form "%d%d%d%d%d".
class CSyncStatusMaskParam {
 public:
  CSyncStatusMaskParam(int a, int b, int c);
  explicit CSyncStatusMaskParam(const std::string& text);
  virtual ~CSyncStatusMaskParam() = default;

  bool AnySet() const;
  std::string ToText() const;
  std::string GetText() const { return ToText(); }
  void Format(std::string& out) const { out = ToText(); }

  std::string text;
  uint8_t flags[5] = {0, 0, 0, 0, 0};
};

}  // namespace pelmora
