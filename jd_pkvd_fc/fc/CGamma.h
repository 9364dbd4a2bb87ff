#pragma once
// Tone curves: a lookup table of unsigned 16-bit entries that turns a sensor level into a
// display level. CGamma is the base of every curve of the conversion engine; it builds the
// processor tables (a power model with foot, gamma segment and knee, or one of the fixed
// video-style knee-kind curves), adjusts them in place (shift and scale of the input axis) and
// offers a control-point editor that reshapes the table through a natural cubic spline.
//
// Tables are rebuilt when a setting changes, never per frame: per frame a converter only
// indexes GetTable(). A processor build allocates a new table, so a caller re-reads
// GetTable() after every build.

#include <cstdint>
#include <string>
#include <vector>

namespace jd_pkvd_fc {

class CGamma {
 public:
  CGamma();
  virtual ~CGamma();
  CGamma(const CGamma&) = delete;
  CGamma& operator=(const CGamma&) = delete;

  // Builds the table from the current settings. False when the settings build no table (a
  // zero gamma or inMax, knee limits below the gamma limits, or a knee-kind and gamma-kind
  // combination without a curve); the previous table then stays in use unchanged.
  virtual bool Build();

  // Sets the power-law exponent unless the value is 0.
  virtual void SetGammaValue(float value);
  // Presets of the derived curves; the base stores nothing. The result is that of the build
  // the setter runs (true when it runs none).
  virtual bool SetGammaType(int type);
  virtual bool SetKneeType(int type);
  virtual bool SetKneeKind(int kind);
  virtual void SetGammaKind(int kind);
  virtual bool SetGainKind(int kind);
  virtual bool SetMode(int mode);

  // The same operations under the names the camera-control side uses.
  void SetExponent(float value) { SetGammaValue(value); }
  bool SetRangeKind(int kind) { return SetGainKind(kind); }
  bool SetCurveKind(int kind) { return SetMode(kind); }

  // Gamma segment limits. Refused (false, nothing changed) when outMin >= outMax or gamma is
  // 0; otherwise also sets kneeInMin = inMax and kneeOutMin = outMax.
  bool SetGammaParams(uint16_t inMin, uint16_t inMax, uint16_t outMin, uint16_t outMax,
                      float gamma);
  bool SetSegments(uint16_t inMin, uint16_t inMax, uint16_t outMin, uint16_t outMax,
                   float gamma) {
    return SetGammaParams(inMin, inMax, outMin, outMax, gamma);
  }
  bool SetKneeParams(uint16_t kneeInMax, uint16_t kneeOutMax, float kneeSlope);
  bool SetKneeSegment(uint16_t kneeInMax, uint16_t kneeOutMax, float kneeSlope) {
    return SetKneeParams(kneeInMax, kneeOutMax, kneeSlope);
  }
  // The same under the names the conversion server's settings use.
  bool SetCurve(uint16_t inMin, uint16_t inMax, uint16_t outMin, uint16_t outMax, float gamma) {
    return SetGammaParams(inMin, inMax, outMin, outMax, gamma);
  }
  bool SetKnee(uint16_t kneeInMax, uint16_t kneeOutMax, float kneeSlope) {
    return SetKneeParams(kneeInMax, kneeOutMax, kneeSlope);
  }
  bool Calc() { return Build(); }
  void GetGammaParams(uint16_t& inMax, uint16_t& outMin, uint16_t& outMax, float& gamma) const;
  void GetKneeParams(uint16_t& kneeInMax, uint16_t& kneeOutMax, float& kneeSlope) const;

  // Validates the processor limits: fails on a zero gamma or inMax; a kneeInMax of 0 takes
  // inMax and a kneeOutMax of 0 takes outMax; fails when the knee limits lie below the gamma
  // limits.
  bool Check();

  // Entry i becomes the old entry at i + a, clamped to the first and last entry (a negative a
  // moves the curve towards higher inputs). In place.
  void ShiftTable(int a);
  void ShiftInput(int a) { ShiftTable(a); }
  // Entry i becomes the old entry at floor(a * i / b), clamped to the table. In place. False
  // (nothing changed) when b is not positive.
  bool ScaleTable(int a, int b);
  bool ScaleInput(int a, int b) { return ScaleTable(a, b); }

  // Control points (input level, output level), sorted by input level. The inner points are
  // all but the first and the last; they are counted from 0.
  // Resets the list to n evenly spaced points sampled from the table; -1 (nothing changed)
  // when n < 2 or n > inMax, else n.
  int ResetPoints(int n);
  int SetControlPoints(int n) { return ResetPoints(n); }
  bool InsertPoint(int x, int y);
  bool RemovePoint(int k);
  bool MovePoint(int k, int x, int y);
  int NearestPoint(int x, int y) const;  // index into the whole list; -1 without points
  int InnerPointCount() const;
  bool GetPoint(int k, int& x, int& y) const;
  // Redraws entries 0 .. inMax from the spline through the points. False (table unchanged)
  // with fewer than two points or points whose inputs do not rise strictly.
  bool BuildFromSpline();
  // Fits gamma (or the knee slope) by bisection so that entry x comes as close to y as the
  // search allows; y receives the final entry at x. False when x is outside the table or
  // there are more than three points.
  bool FitGamma(int& x, int& y);
  bool FitKnee(int& x, int& y);

  // Writes the limits and the whole table as text. False when the file cannot be written.
  bool WriteText(const std::string& path) const;

  const uint16_t* GetTable() const { return table_.empty() ? nullptr : table_.data(); }
  uint16_t* GetTable() { return table_.empty() ? nullptr : table_.data(); }
  int GetTableLength() const { return static_cast<int>(table_.size()); }

  float GetGamma() const { return gamma_; }
  uint16_t GetInMin() const { return inMin_; }
  uint16_t GetInMax() const { return inMax_; }
  uint16_t GetOutMin() const { return outMin_; }
  uint16_t GetOutMax() const { return outMax_; }
  float GetKneeSlope() const { return kneeSlope_; }
  int16_t GetKneeInMin() const { return kneeInMin_; }
  uint16_t GetKneeInMax() const { return kneeInMax_; }
  uint16_t GetKneeOutMin() const { return kneeOutMin_; }
  uint16_t GetKneeOutMax() const { return kneeOutMax_; }
  int GetPointCount() const { return pointCount_; }
  uint8_t GetKneeKind() const { return kneeKind_; }
  int GetGammaKind() const { return gammaKind_; }
  int GetMode() const { return mode_; }
  int GetGainKind() const { return gainKind_; }

 protected:
  // Fills the table with the power model (foot, gamma segment, knee).
  void BuildPower();
  void BuildKnee();
  // Fills a 2048-entry table with the knee-kind model; false (nothing written) for a
  // combination of kneeKind and gammaKind that has no curve.
  bool BuildStandard();
  static bool HasStandardCurve(int kneeKind, int gammaKind);
  // After a processor build: resample the points from the new table, keep the inner ones and
  // redraw from the spline when there are more than three.
  void RefreshPoints();
  // Resets the list to `count` points from the table and puts back the inner points of `old`.
  bool ResetKeepingInner(const std::vector<int16_t>& oldX, const std::vector<int16_t>& oldY,
                         int count);

  std::vector<uint16_t> table_;
  float gamma_ = 0.0f;
  uint16_t inMin_ = 0;
  uint16_t inMax_ = 0;
  uint16_t outMin_ = 0;
  uint16_t outMax_ = 0;
  float kneeSlope_ = 0.0f;
  int16_t kneeInMin_ = 0;
  uint16_t kneeInMax_ = 0;
  uint16_t kneeOutMin_ = 0;
  uint16_t kneeOutMax_ = 0;
  int pointCount_ = -1;
  std::vector<int16_t> pointX_;
  std::vector<int16_t> pointY_;
  std::vector<double> pointCurv_;
  uint8_t kneeKind_ = 0;
  int gammaKind_ = 0;
  int mode_ = 4;
  int gainKind_ = 2;
};

}  // namespace jd_pkvd_fc
