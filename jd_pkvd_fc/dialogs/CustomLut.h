#pragma once
// CustomLut: the custom tone curve as the dialog draws it. Inputs from the lower to the upper
// end map through a power curve with the gamma (in hundredths) onto output levels 0 to 255; a
// lower end above the upper end gives the inverted curve. The table has 1024 inputs, or 4096
// for 12-bit data; with it come the two ends in ascending order (low and high index) and the
// input at which the output crosses level 128 (middle index).

#include <cstdint>
#include <span>
#include <vector>

namespace jd_pkvd_fc {

class CustomLut {
 public:
  CustomLut() = default;
  CustomLut(int upper, int lower, int gamma, bool is12Bit);
  // Copies every value and builds a table of its own.
  CustomLut(const CustomLut& other);
  CustomLut& operator=(const CustomLut& other);
  virtual ~CustomLut() = default;

  // Stores the four values and builds.
  void Set(int upper, int lower, int gamma, bool is12Bit);

  int Upper() const { return upper_; }
  int Lower() const { return lower_; }
  int Gamma() const { return gamma_; }
  bool Is12Bit() const { return is12Bit_; }
  // The table (empty before the first successful build).
  std::span<const int16_t> Table() const { return table_; }
  int LowIndex() const { return low_; }
  int MiddleIndex() const { return middle_; }
  int HighIndex() const { return high_; }

 private:
  // Rebuilds the table; values that make no curve (an end outside 0..N-1, equal ends, a gamma
  // outside 1..1000) keep the previous table and indices.
  void Build();

  int upper_ = 1023;
  int lower_ = 0;
  int gamma_ = 100;
  bool is12Bit_ = false;
  std::vector<int16_t> table_;
  int low_ = 0;
  int middle_ = 511;
  int high_ = 1023;
};

}  // namespace jd_pkvd_fc
