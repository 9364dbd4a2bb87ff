#pragma once
// Fixed-pattern-noise filters. A filter turns a recording's fixed-pattern section into
// correction tables once (Init / Build) and then corrects every decompressed frame in place
// (Apply and its variants), adding the client's black offset. The kind of correction follows the
// section's kind (MakeFpnFilter).
//
// Frames are 16-bit samples, rows × cols, row after row; dst and src may be the same buffer.
// Tables are checked against the section's data when they are built (Build answers false when a
// plane holds less than the kind needs), and a frame that the correction data cannot cover is
// given the plain black offset and clamp instead of being read past the tables.

#include <cstdint>
#include <memory>
#include <vector>

#include "jd_pkvd_fc/pkvd/FpnSections.h"

namespace jd_pkvd_fc {

// Plain filter (no section, kind 0 and every kind without a filter of its own): black offset and
// clamp to the 10-bit range.
class FpnFilter {
 public:
  FpnFilter() = default;
  virtual ~FpnFilter();
  FpnFilter(const FpnFilter&) = delete;
  FpnFilter& operator=(const FpnFilter&) = delete;

  // Takes kind and size from the section (when there is one), the display section's
  // interpolation value (-1 for sections without one) and the processing depth, then Build.
  virtual bool Init(const BaseFpn* fpn, int32_t interp, int processingDepth);
  virtual void Apply(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset);
  virtual void ApplyBands(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset,
                          int16_t* lineCorrection, int spare, int obWidth, int obFlag);
  virtual void ApplyEx(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset,
                       int spare, int obWidth, int obFlag);
  // The correction tables for the graphics-card path; null where the filter has none.
  virtual const int16_t* GetTableA() const;
  virtual const int16_t* GetTableB() const;
  virtual bool SelectSet(uint16_t index);
  virtual bool Build(const BaseFpn* fpn);
  // The fixed-pattern frame of a rows × cols frame as the filter corrects it: for each pixel
  // the table value the filter meets there (the dark frame of kind 1, the signed offsets of
  // the other kinds, of the selected set), negative values as 0. False (out untouched) where
  // the filter holds no per-pixel table or the table does not cover the frame.
  virtual bool PatternFrame(uint16_t* out, int rows, int cols) const;

  // 0 when bit 15 is set, 1023 when any of bits 10 to 14 is set, else the value.
  static int16_t Clamp(int v) {
    const uint16_t u = static_cast<uint16_t>(v);
    if (u & 0x8000u) return 0;
    if (u & 0x7C00u) return 1023;
    return static_cast<int16_t>(u);
  }

  int32_t kind = 0;
  int32_t sensorWidth = 0;
  int32_t sensorHeight = 0;
  int32_t interpValue = -1;
  uint16_t blackLevel = 0;
  int32_t rowOffset = 0;
  int32_t colOffset = 0;
  int32_t depth = 10;

 protected:
  // First row and column of a rows × cols window in the middle of the correction data; false
  // when the frame is larger than the data.
  bool Window(int rows, int cols, size_t& first) const;
  // PatternFrame from a table of sensor rows starting at `table`, `size` values long: the
  // middle window (or, unwindowed, the first rows × cols values as consecutive rows).
  bool PatternOf(const int16_t* table, size_t size, bool windowed, uint16_t* out, int rows,
                 int cols) const;
};

// Kind 1: two-point correction from a dark and a bright frame to four per-phase levels.
class FpnOffsetGainFilter : public FpnFilter {
 public:
  void Apply(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset) override;
  const int16_t* GetTableA() const override { return dark.empty() ? nullptr : dark.data(); }
  const int16_t* GetTableB() const override { return bright.empty() ? nullptr : bright.data(); }
  bool Build(const BaseFpn* fpn) override;
  bool PatternFrame(uint16_t* out, int rows, int cols) const override {
    return PatternOf(dark.data(), dark.size(), true, out, rows, cols);
  }

  int16_t lowLevel[4] = {};
  int16_t highLevel[4] = {};
  std::vector<int16_t> dark;
  std::vector<int16_t> bright;
};

// Kind 2: per-column look-up tables for four row classes, interpolated between calibrations.
class FpnLUTFilter : public FpnFilter {
 public:
  void Apply(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset) override;
  bool Build(const BaseFpn* fpn) override;

  // 4K entries per correction pixel, pixel after pixel in raster order.
  std::vector<uint16_t> tables;
  size_t entries = 0;  // 4K
};

// Kinds 3 and 4: per-pixel signed offset; kind 4 leaves the first four columns to the clamp.
class FpnShadingFilter : public FpnFilter {
 public:
  void Apply(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset) override;
  // Apply in place on the rows first .. last - 1 of a frame of `rows` rows alone, on the calling
  // thread: the values Apply(image, image, rows, cols, offset) gives them, for a pass that takes
  // the frame a band of rows at a time.
  void ApplyRows(int16_t* image, int rows, int cols, uint16_t offset, long long first, long long last) const;
  const int16_t* GetTableA() const override { return offsets.empty() ? nullptr : offsets.data(); }
  const int16_t* GetTableB() const override { return unity.empty() ? nullptr : unity.data(); }
  bool Build(const BaseFpn* fpn) override;
  bool PatternFrame(uint16_t* out, int rows, int cols) const override {
    return PatternOf(offsets.data(), offsets.size(), true, out, rows, cols);
  }

  std::vector<int16_t> offsets;
  std::vector<int16_t> unity;  // 512s

 protected:
  virtual int16_t StoredOffset(uint8_t byte) const { return static_cast<int8_t>(byte); }

 private:
  // Rows first .. last - 1 of src into dst (each row from its own source row).
  void ShadeRows(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset, long long first,
                 long long last) const;
};

// Kind 7: per-pixel offset in quarter steps.
class FpnShadingFilter2 : public FpnShadingFilter {
 protected:
  int16_t StoredOffset(uint8_t byte) const override {
    return static_cast<int16_t>((static_cast<int8_t>(byte) >> 2) & 0x3FF);
  }
};

// Kind 6: per-pixel offset and gain (1/512), interpolated between calibrations.
class FpnOffsetGainFilter2 : public FpnFilter {
 public:
  void Apply(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset) override;
  const int16_t* GetTableA() const override { return offset.empty() ? nullptr : offset.data(); }
  const int16_t* GetTableB() const override { return gain.empty() ? nullptr : gain.data(); }
  bool Build(const BaseFpn* fpn) override;
  bool PatternFrame(uint16_t* out, int rows, int cols) const override {
    return PatternOf(offset.data(), offset.size(), true, out, rows, cols);
  }

  std::vector<int16_t> gain;
  std::vector<int16_t> offset;
};

// Kinds 9 to 11 of the QV family: per-pixel gain (1/512, bit 15 marks a defective pixel) and
// offset, in one or more stored sets.
class FpnOffsetGainFilterQv : public FpnFilter {
 public:
  void Apply(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset) override;
  void ApplyEx(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset, int spare,
               int obWidth, int obFlag) override;
  // The stored sets as the section holds them (big-endian gain and offset pairs).
  const int16_t* GetTableA() const override;
  const int16_t* GetTableB() const override { return nullptr; }
  bool SelectSet(uint16_t index) override;
  bool Build(const BaseFpn* fpn) override;
  bool PatternFrame(uint16_t* out, int rows, int cols) const override;
  virtual int16_t GetSetCount() const { return 1; }

  std::vector<int16_t> gains;
  std::vector<int16_t> offsets;
  uint16_t setIndex = 0;
  int32_t setBytes = 0;

 protected:
  size_t SetPixels() const { return static_cast<size_t>(setBytes) / 4; }
  const int16_t* SetGains() const { return gains.data() + setIndex * (setBytes / 2); }
  const int16_t* SetOffsets() const { return offsets.data() + setIndex * (setBytes / 2); }
  // Correction values per set element: setBytes / 2 values per set.
  size_t SetValues() const { return static_cast<size_t>(setBytes) / 2; }

 private:
  template <bool Limit>
  void Correct(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset);
  std::vector<int16_t> stored;  // the sets as stored
};

// Kinds 9 and 10 of the WK family: the QV correction without a window, with a per-row dark
// value from the optical-black columns, and the banded crosstalk correction.
class FpnOffsetGainFilterWk : public FpnOffsetGainFilterQv {
 public:
  void ApplyEx(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset, int spare,
               int obWidth, int obFlag) override;
  void ApplyBands(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset,
                  int16_t* lineCorrection, int spare, int obWidth, int obFlag) override;
  // The set's first rows × cols offsets, as the WK correction reads them.
  bool PatternFrame(uint16_t* out, int rows, int cols) const override;

 private:
  void CorrectRows(int16_t* dst, const int16_t* src, int from, int to, int cols, uint16_t black,
                   int obWidth, int obFlag) const;
  std::vector<int16_t> band;  // four rows of corrected values, kept between frames
};

// Kind 11 of the WK family: two correction sets.
class FpnOffsetGainFilterWk2 : public FpnOffsetGainFilterWk {
 public:
  int16_t GetSetCount() const override { return 2; }
};

// The camera family whose own filters serve kinds 9 to 11.
enum class FpnFamily { Other, Qv, Wk };

// The filter for a section's kind (a missing section counts as kind 0).
std::unique_ptr<FpnFilter> MakeFpnFilter(const BaseFpn* fpn, FpnFamily family);

// Interpolation between four calibration planes (big-endian values) with positions a, b / c;
// see the .cpp. Both return one value per element of the shortest plane given.
std::vector<int16_t> InterpolatePlanes12(const std::vector<uint16_t> (&planes)[4], int a, int b,
                                         int c);
std::vector<int16_t> InterpolatePlanes11(const std::vector<uint16_t> (&planes)[4], int a, int b,
                                         int c);

}  // namespace jd_pkvd_fc
