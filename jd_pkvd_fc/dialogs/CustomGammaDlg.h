#pragma once
// CCustomGammaDlg (template 201, "Gamma"): shows a JD tone curve (F2FxGamma) with its
// exponent on a slider (45..100 hundredths) and in an edit. It changes nothing: OK takes the
// edit's value into m_gamma, which nothing uses.
//
// CCustomFiletrDlg (template 202, "Filter"): the filter range and a 7 x 7 grid of coefficient
// edits; it reads and writes no value.

#include "jd_pkvd_fc/dialogs/F2FxGamma.h"
#include "jd_pkvd_fc/dialogs/ServerDialog.h"

namespace jd_pkvd_fc {

class CCustomSlider;
class CGraphWnd;

class CCustomGammaDlg : public ServerDialog {
  Q_OBJECT

 public:
  explicit CCustomGammaDlg(QWidget* parent = nullptr);
  void OnInitDialog() override;
  void OnOK() override;

  CCustomSlider* m_slider = nullptr;
  CGraphWnd* m_graph = nullptr;
  float m_gamma = 0.45f;
  F2FxGamma m_curve;
};

class CCustomFiletrDlg : public ServerDialog {
  Q_OBJECT

 public:
  explicit CCustomFiletrDlg(QWidget* parent = nullptr);
  // The ids of the coefficient edits, row by row from the top left.
  static std::vector<int> CoefficientIds();
};

}  // namespace jd_pkvd_fc
