#pragma once
// The ten superimpose switches of the custom superimpose type: which items are drawn on a
// frame. Non-zero means the item is shown. Shared by the main program and the batch
// conversion library.

#include <array>
#include <string>

namespace pelmora {

class CSpiParam {
 public:
  static constexpr int kCount = 10;
  // Keys in index order: SI_ID, SI_SCENE, SI_TRIGGER, SI_TRIGGER_TIME, SI_FRAME, SI_NICKNAME,
  // SI_CID, SI_REC_RATE, SI_SHUTTER, SI_DEV_TYPE.
  static const char* const kKeys[kCount];

  CSpiParam() { values.fill(1); }
  virtual ~CSpiParam() = default;
  CSpiParam(const CSpiParam&) = default;
  CSpiParam& operator=(const CSpiParam&) = default;

  // The switch at index 0..9; 0 for any other index.
  int GetValue(int index) const;
  void SetValue(int index, int value);

  // Reads the ten keys as integers with the current values as defaults. 0 without reading when
  // the path or the section is empty, else 1.
  int ReadIni(const std::string& path, const std::string& section);
  // Writes the ten keys in index order as decimal integers. 0 when the path or the section is
  // empty or a write failed, else 1.
  int WriteIni(const std::string& path, const std::string& section) const;

  bool operator==(const CSpiParam&) const = default;

  std::array<int, kCount> values{};
};

}  // namespace pelmora
