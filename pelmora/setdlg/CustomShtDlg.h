#pragma once
// CCustomShtDlg: "Setting shutter speed by exposure time" (template 264). The operator types a
// custom exposure time in microseconds, or as 1/n of a second; OK and Apply write it to every
// given camera document as its custom shutter and tell each document's frame.

#include <cstdint>
#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"
#include "common/ui/ValueRange.h"

namespace pelmora {

class CDevCtlDoc;

class CCustomShtDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr int kIdRadioOverN = 1215;
  static constexpr int kIdRadioMicros = 1216;
  static constexpr int kIdOverN = 1176;
  static constexpr int kIdOverNSpin = 1151;
  static constexpr int kIdExposure = 1175;
  static constexpr int kIdExposureSpin = 1148;
  static constexpr int kIdRange = 1177;
  static constexpr int kIdApply = 4;
  static constexpr int kMaxChars = 10;

  CCustomShtDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent = nullptr);

  // Reads the documents' shutter lists into the bounds, the exposure and n, then fills the
  // controls. A maximum below the minimum throws Range<long>::illegal.
  bool OnInitDialog() override;
  void OnOK() override;
  // Writes the exposure to every document; false (a warning beep) when it lies outside the
  // range.
  bool Apply();

  // The handlers, callable without clicking.
  void OnOverNChanged();
  void OnExposureChanged();
  void OnExposureKillFocus();
  // The exposure spin: delta > 0 shrinks the value, delta < 0 grows it.
  void OnExposureSpin(int delta);
  void SelectMicros(bool micros);

  // The exposure as 1175 shows it ("%0.1f" on a nanosecond base, else "%lu" truncated).
  std::string FormatExposure(double micros) const;
  // The exposure clamped into the range (a value not above the truncated minimum becomes the
  // minimum, one at or above the maximum the maximum).
  double ClampExposure(double micros) const;
  bool IsNanoBase() const { return m_timeBase == 1000000000.0; }
  // The text a document gets for an exposure.
  std::string ShutterTextFor(CDevCtlDoc* doc, double micros) const;

  uint32_t m_n = 0;
  double m_exposure = 0.0;
  double m_maxExposure = 0.0;
  double m_timeBase = 1000000.0;
  int32_t m_singleNode = 0;
  std::vector<CDevCtlDoc*> m_docs;
  Range<long> m_range;  // nanoseconds
  double m_minExposure = 1.0;

 private:
  void ReadDocuments();
  bool updating_ = false;
};

}  // namespace pelmora
