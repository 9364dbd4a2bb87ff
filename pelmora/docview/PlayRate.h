#pragma once
// The playback speeds a document offers: a list of fractions (displayed frames per second,
// negative = backwards) chosen from one of six built-in tables by a table type, the current
// entry, its display text and the frame period derived from it.

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

class CPlayRate {
 public:
  explicit CPlayRate(int tableType = -1);
  virtual ~CPlayRate() = default;
  CPlayRate(const CPlayRate&) = default;
  CPlayRate& operator=(const CPlayRate&) = default;

  // Rebuilds the list from the table of `tableType`. Types 1, 3, 4 and 5 select entry 0, types 0
  // and 2 keep the current index. Any type outside 0..5 builds table 0 and answers false.
  virtual bool SetType(int tableType);

  int GetCount() const { return static_cast<int>(numerators_.size()); }
  int GetIndex() const { return current_; }
  // Selects the entry when 0 <= index < count; otherwise nothing.
  void SetIndex(int index);
  // One entry up unless the current one is the last; answers the count.
  int Next();
  int16_t GetNumerator() const;
  int16_t GetDenominator() const;
  // |denominator * 1000 / numerator| of the current entry, in floating point.
  float GetPeriodMs() const;
  // The entry of the forward (x >= 0) or reverse range nearest in speed to x.
  int FindNearestIndex(double speed) const;
  // The first entry whose numerator equals the speed rounded half away from zero; the last
  // entry when none does.
  int FindIndexOfRate(double speed) const;
  int FindIndex(double framesPerSecond) const { return FindIndexOfRate(framesPerSecond); }
  std::string GetRateText() const;
  std::string GetSlowRateText() const;
  std::string GetFractionText() const;
  // Builds the table of the type and fills `texts` with one display text per entry.
  int FillTexts(std::vector<std::string>& texts, int tableType);
  // Selects the first entry whose display text equals `text` exactly.
  bool SelectText(const std::string& text, int tableType);

  int ReverseFirst() const { return reverseFirst_; }
  int ReverseLast() const { return reverseLast_; }
  int ForwardFirst() const { return forwardFirst_; }
  int ForwardLast() const { return forwardLast_; }

 private:
  std::vector<int16_t> numerators_;
  std::vector<int16_t> denominators_;
  int current_ = 0;
  int reverseFirst_ = -1;
  int reverseLast_ = -1;
  int forwardFirst_ = -1;
  int forwardLast_ = -1;
};

}  // namespace pelmora
