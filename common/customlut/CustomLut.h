#pragma once
// CustomLut: the custom tone curve. Inputs from the lower to the upper end map through a power
// curve with the gamma (in hundredths) onto output levels 0 to 255; a lower end above the upper
// end gives the falling (inverted) curve. The table has 1024 inputs, or 4096 for 12-bit data;
// with it come the two ends in ascending order (low and high index) and the input at which the
// output crosses level 128 (middle index). The upper end is the level that maps to 255 (white),
// the lower end the one that maps to 0 (black).

#include <cstdint>
#include <span>
#include <vector>

namespace customlut {

class CustomLut {
 public:
  CustomLut() = default;
  CustomLut(int upper, int lower, int gamma, bool is12Bit);
  // Copies every value and builds a table of its own.
  CustomLut(const CustomLut& other);
  CustomLut& operator=(const CustomLut& other);
  virtual ~CustomLut() = default;

  // Stores the four values and builds; false when they make no curve (the previous table and
  // indices stay).
  bool Set(int upper, int lower, int gamma, bool is12Bit);
  // Both ends within 0..N-1 and apart, and the gamma within 1..1000.
  bool IsValid() const;

  int Upper() const { return upper_; }
  int Lower() const { return lower_; }
  int Gamma() const { return gamma_; }
  bool Is12Bit() const { return is12Bit_; }
  // The largest input level (1023 or 4095).
  int MaxLevel() const { return is12Bit_ ? 4095 : 1023; }
  // The table (empty before the first successful build).
  std::span<const int16_t> Table() const { return table_; }
  int LowIndex() const { return low_; }
  int MiddleIndex() const { return middle_; }
  int HighIndex() const { return high_; }

 private:
  bool Build();

  int upper_ = 1023;
  int lower_ = 0;
  int gamma_ = 100;
  bool is12Bit_ = false;
  std::vector<int16_t> table_;
  int low_ = 0;
  int middle_ = 511;
  int high_ = 1023;
};

}  // namespace customlut
