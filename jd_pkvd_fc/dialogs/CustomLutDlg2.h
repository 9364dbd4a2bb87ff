#pragma once
// CCustomLutDlg2 (template 129, "Custom LUT parameters"): the custom tone curve's upper end,
// lower end and gamma, edited with edits, spin buttons and the handles of the curve's graph
// while the current frame previews the curve. The edits keep upper above lower; the "Inv."
// box inverts the curve, exchanging the ends as the server receives them.
//
// Every change ends in Apply(code): the curve is rebuilt and drawn, and the codes 4, 5, 6 and
// 11 to 16 also preview. Spin steps preview at once on the graphics card (classes 4, 7, 8) and
// otherwise 800 ms after the last step; handle drags preview while they move only on the
// graphics card and always when they end.
//
// CLutSelDlg (template 214): the notice that the development library lacks tone-curve
// selection.

#include <QTimer>

#include <map>

#include "common/customlut/LutEditRules.h"
#include "jd_pkvd_fc/dialogs/CustomLut.h"
#include "jd_pkvd_fc/dialogs/GammaGraph.h"
#include "jd_pkvd_fc/dialogs/ServerDialog.h"

class QCheckBox;

namespace jd_pkvd_fc {

class CEdit;
class CSpinButton;
class DialogOwner;

// The gamma edit's text in hundredths: digits with at most one '.', times 100 and cut; 1 for
// anything else or a result of 0 or less, at most 1000.
using customlut::ParseLutGamma;
// Whether the text is a gamma at all (digits and at most one '.').
using customlut::IsLutGammaText;

class CCustomLutDlg2 : public ServerDialog {
  Q_OBJECT

 public:
  // Ids of the template's controls.
  enum : int {
    kGraphArea = 1000, kBarArea = 1001, kUpperEdit = 1002, kUpperSpin = 1003, kGammaEdit = 1004,
    kGammaSpin = 1005, kShiftSpin = 1007, kInverted = 1008, kLowerEdit = 1009, kLowerSpin = 1010,
  };
  static constexpr int kSpinDelayMs = 800;

  // (upper, lower, gamma in hundredths) as the converter holds them and the depth in bits.
  CCustomLutDlg2(int upper, int lower, int gamma, int depth, DialogOwner* owner, QWidget* parent = nullptr);

  // The result: (upper, lower, gamma) as the converter takes them.
  int ResultUpper() const { return UpperSent(); }
  int ResultLower() const { return LowerSent(); }
  int ResultGamma() const { return m_gamma; }

  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnEnterKey() override;

  // Handlers.
  void OnSpin(int id, int step);
  void OnUpperCommitted();
  void OnLowerCommitted();
  void OnGammaCommitted();
  void OnInvertClicked(bool checked);
  void OnTimer(int id);
  bool IsSpinTimerActive(int id) const;
  void OnButtonDown(POINT point, bool left);
  void OnMouseMove(POINT point, bool leftHeld, bool rightHeld);
  void OnButtonUp(POINT point, bool left);

  // Rebuilds and draws the curve; previews for the codes 4, 5, 6 and 11 to 16.
  void Apply(int code);

  int UpperSent() const { return m_inverted ? m_lower : m_upper; }
  int LowerSent() const { return m_inverted ? m_upper : m_lower; }
  int M() const { return m_depth == 12 ? 4095 : 1023; }
  int ClampUpper(int v) const;
  int ClampLower(int v) const;
  // Moves both ends by d, held inside 0..M.
  void Shift(int d);

  DialogOwner* m_owner = nullptr;
  int m_upper = 0, m_initUpper = 0, m_lastUpper = 0;
  int m_lower = 0, m_initLower = 0, m_lastLower = 0;
  int m_gamma = 100, m_initGamma = 100, m_lastGamma = 100;
  bool m_inverted = false;
  int m_depth = 10;
  GammaGraph m_graph;
  CustomLut m_curve;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int EditInt(int id) const;
  void ShowInt(int id, int value);
  void ShowGamma(int gamma);
  bool InGraphicsClass() const;
  // Takes the edits' values when they differ from the fields (no preview), before a drag.
  void TakeOverEdits();
  void RejectEntry(int id, const char* message);

  std::map<int, QTimer*> m_timers;
};

class CLutSelDlg : public ServerDialog {
  Q_OBJECT

 public:
  explicit CLutSelDlg(QWidget* parent = nullptr);
};

}  // namespace jd_pkvd_fc
