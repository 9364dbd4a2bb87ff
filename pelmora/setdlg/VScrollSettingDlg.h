#pragma once
// CVScrollSettingDlg (template 427, "Scroll Position"): the image scroll position (X and Y) of
// the selected QV-series cameras, written while the operator types (when an edit loses the
// focus, on Enter and on Apply), with a centring button. Cancel writes back the positions the
// cameras had when the dialog was made. Cameras of other series are shown but never written.

#include <string>
#include <utility>
#include <vector>

#include "common/ui/BaseDialog.h"

class QPushButton;

namespace pelmora {

class CDevCtlDoc;
class CFrameNoEdit;

class CVScrollSettingDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 427;
  static constexpr int kIdInfo = 1096;
  static constexpr int kIdCentre = 1402;
  static constexpr int kIdX = 1149;
  static constexpr int kIdY = 1151;
  static constexpr int kIdSpinX = 2139;
  static constexpr int kIdSpinY = 2140;
  static constexpr int kIdApply = 3;
  static constexpr int kScrollParamId = 1089;
  static constexpr int kStringEnterInteger = 174;

  CVScrollSettingDlg(const std::vector<CDevCtlDoc*>& docs, const std::string& infoText, QWidget* parent);

  // Writes the edits' position into every QV-series camera whose position differs; false
  // (nothing written) while an edit is empty.
  bool ApplyPosition();
  void EnableApply(bool enable);

  bool OnInitDialog() override;
  // OK: applies and closes; an empty edit is refused with a message.
  void OnOK() override;
  // Cancel: every QV-series camera gets its opening position back.
  void OnCancel() override;
  void OnApply();
  void OnCentre();
  // An up-down press on X (or Y): delta -1 from the up arrow raises the value.
  void OnSpin(bool x, int delta);
  // The edits changed: Apply is enabled while a camera's position differs from them.
  void OnEditChanged();

  // The whole number an edit's text starts with, within the int range (0 when none).
  static int ReadInteger(const std::string& text);
  // Writes "x y" as the camera's scroll position; the camera's answer (0 when refused).
  static int WriteScrollPosition(CDevCtlDoc* doc, int x, int y);

  int m_defaultX = 0;
  int m_defaultY = 0;
  std::vector<CDevCtlDoc*> m_docs;
  std::vector<std::pair<int, int>> m_startPositions;  // one per QV-series camera, in order
  std::string m_infoText;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<CDevCtlDoc*> QvTargets() const;
  bool BothEditsHoldText() const;
  void Notify(CDevCtlDoc* doc);

  CFrameNoEdit* m_editX = nullptr;
  CFrameNoEdit* m_editY = nullptr;
  QPushButton* m_centre = nullptr;
  // Set once OK or Cancel ends the dialog: leaving an edit then writes nothing.
  bool m_ending = false;
};

}  // namespace pelmora
