#pragma once
// CGateDlg: "CustomI.I.Gate" (template 389), the custom gate time of the image intensifier of
// JD cameras. The caller sets the unit (SetTimeUnit) and the gate time in nanoseconds before
// DoModal and reads both after IDOK; the caller writes them. Apply (button 4) writes the typed
// time as the custom gate at once: to every camera of the list (list mode) or to the one
// camera (single mode), and the dialog stays open.

#include <cstdint>
#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"

namespace pelmora {

class CDevCtlDoc;

class CGateDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr int kIdEdit = 1441;
  static constexpr int kIdNs = 1442;
  static constexpr int kIdUs = 1443;
  static constexpr int kIdMs = 1445;
  static constexpr int kIdRange = 1446;
  static constexpr int kIdApply = 4;
  static constexpr int kModeList = 0;
  static constexpr int kModeSingle = 1;
  // The gate times a camera takes, in nanoseconds.
  static constexpr double kMinGateNs = 20;
  static constexpr double kMaxGateNs = 9990000;

  // List mode: Apply writes every document of the list.
  CGateDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent = nullptr);
  // One document (mode 1 single; the list form of the constructor is mode 0).
  CGateDlg(int mode, CDevCtlDoc* doc, QWidget* parent = nullptr);

  // "us" gives 1, "ms" 2, anything else 0 (ns).
  void SetTimeUnit(const std::string& unitText);
  // The gate time in a unit as the edit shows it: ns "%.0f"; us and ms with two and six
  // decimals, trailing zeros and then a trailing point removed.
  static std::string FormatGate(double nanoseconds, int unit);

  bool OnInitDialog() override;
  // Reads the edit and closes with IDOK whatever it read (a refused entry keeps the value).
  void OnOK() override;
  // Reads the edit and writes the custom gate to the target cameras.
  void OnApply();
  // The edit in the checked unit into m_gate; false (with the message shown) when it is empty
  // or outside 20 ns to 9990000 ns.
  bool ReadEdit();
  // The gate time in whole nanoseconds, as Apply and the callers write it.
  int32_t GateNanoseconds() const;

  int m_mode = kModeList;
  double m_gate = 0;  // nanoseconds
  int m_unit = 0;     // 0 ns, 1 us, 2 ms

 private:
  void BuildControls();
  void ShowUnit(int unit);
  int CheckedUnit() const;

  std::vector<CDevCtlDoc*> m_docs;  // not owned
  CDevCtlDoc* m_doc = nullptr;      // not owned
};

}  // namespace pelmora
