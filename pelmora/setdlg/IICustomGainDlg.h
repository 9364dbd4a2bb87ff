#pragma once
// CIICustomGainDlg: "CustomI.I.Gain" (template 396), the custom gain (0 to 100) of the image
// intensifier of JD cameras. The caller sets m_gain before DoModal and reads it after IDOK; the
// caller writes it. Apply (button 4) writes the typed gain as the custom gain at once to every
// camera of the list (list mode) or to the one camera (single mode).

#include <vector>

#include "common/ui/BaseDialog.h"

namespace pelmora {

class CDevCtlDoc;

class CIICustomGainDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr int kIdEdit = 1451;
  static constexpr int kIdSpin = 1130;
  static constexpr int kIdApply = 4;
  static constexpr int kModeList = 0;
  static constexpr int kModeSingle = 1;
  static constexpr int kMinGain = 0;
  static constexpr int kMaxGain = 100;

  CIICustomGainDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent = nullptr);
  CIICustomGainDlg(int mode, CDevCtlDoc* doc, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  // Reads the edit and closes with IDOK whatever it read.
  void OnOK() override;
  void OnApply();
  // The edit into m_gain; false (with "Input Error." shown) outside 0 to 100.
  bool ReadEdit();

  int m_mode = kModeList;
  int m_gain = 0;

 private:
  void BuildControls();

  std::vector<CDevCtlDoc*> m_docs;  // not owned
  CDevCtlDoc* m_doc = nullptr;      // not owned
};

}  // namespace pelmora
