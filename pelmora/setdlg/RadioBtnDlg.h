#pragma once
// CRadioBtnDlg: the quick-select picker of the multi-camera parameter grid (template 103). It
// offers the selectable values of one grid column as a column of radio buttons and applies the
// value the operator clicks at once to one camera ("Individual") or to every camera of the grid
// ("Collective"); Cancel writes back the values the cameras had when the picker opened.
//
// Subclasses fix the caption and column, filter the value list, open a custom value dialog for
// a "CUSTOM" entry or check and restore related settings through the hook operations below
// (CheckButton to OnParamNotify, then the click and show handlers). The grid is reached through
// a PickerGridLink so that a picker runs on any grid, a test's double included.

#include <QIcon>

#include <functional>
#include <string>
#include <vector>

#include "common/ui/DialogBases.h"

class QGroupBox;
class QRadioButton;
class QShowEvent;

namespace pelmora {

class CDevCtlDoc;
class CMultiCameraTabList;

// The grid a picker serves: its window (the picker's parent), whether it shows the connected
// cameras (online; unset counts as online) or offline parameter sets, and what the picker asks
// of it after a write.
struct PickerGridLink {
  QWidget* window = nullptr;
  std::function<bool()> isOnline;
  std::function<void(CDevCtlDoc*)> updateCamera;  // redraw one camera's row
  std::function<void()> refreshPage;              // redraw the page
  std::function<void(bool all)> notifyParamChanged;  // tell the active (or every) camera frame
};

// The link of the program's grid (always online: it shows the connected cameras).
PickerGridLink MakePickerGridLink(CMultiCameraTabList* grid);

class CRadioBtnDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplate = 103;
  static constexpr unsigned kTemplateClose = 1249;  // a single "Close" button (id 1)
  static constexpr int kIdHeading = 1096;
  static constexpr int kIdGroup = 1010;
  static constexpr int kIdMessage = 1452;
  static constexpr int kIdFirstValue = 1296;
  static constexpr int kIconId = 372;
  static constexpr const char* kWarningCaption = "Warnning";
  static constexpr const char* kDash = "---";
  static constexpr const char* kCustom = "CUSTOM";

  // Template 103. `docs` holds at least one document; `grid` may be null (nothing is written).
  CRadioBtnDlg(int captionId, int parameterId, const std::vector<CDevCtlDoc*>& docs, int collective,
               const PickerGridLink* grid);
  CRadioBtnDlg(int captionId, unsigned templateId, int parameterId, const std::vector<CDevCtlDoc*>& docs,
               int collective, const PickerGridLink* grid);
  ~CRadioBtnDlg() override;

  // kIdCancel at once, without a window, when fewer than two values are offered.
  int DoModal() override;
  bool OnInitDialog() override;
  // OK closes at once; the values applied by clicks stay.
  bool DoOK() override { return true; }
  // Writes the opening values back (nothing when no value was in force).
  bool DoCancel() override;

  // ---- hook operations ----
  // Checks button `index` and unchecks all others (-1: none checked).
  virtual void CheckButton(int index, int flag = 1);
  // Writes one value to one camera; 1 on success.
  virtual int ApplyValue(CDevCtlDoc* doc, const std::string& text);
  // The last change of the value list before the buttons are made.
  virtual void PrepareValues() {}
  // 0 vetoes a selection before it is applied.
  virtual int CanSelect(int index);
  // After a selection was applied (a subclass opens its custom dialog here).
  virtual int OnValueSelected(int index);
  // Before and after the value is written to the documents: the buttons locked and unlocked.
  virtual int BeginApply();
  virtual int EndApply();
  // The parameter-changed notice (WM_APP+4: camera node, parameter id).
  virtual int OnParamNotify(int node, int paramId);
  // A click on value button `id` (1296 + index), after Qt has toggled it.
  virtual void OnValueButton(int id);
  // The window was shown (or hidden): the base lets the current value act again.
  virtual void OnShowWindow(bool shown);

  // ---- operations ----
  // The base of ApplyValue: online SetGridValue, offline SetGridValueOffline; 0 without a
  // grid or for a text that is blank.
  int SetDocValue(CDevCtlDoc* doc, const std::string& text, int parameterId);
  std::string GetCurrentText() const;
  std::string GetButtonText(int index) const;
  int GetCheckedIndex() const;
  // 1: every value button, OK, Cancel and the dialog disabled; else enabled.
  void LockButtons(int flag);
  void SetCaption(const std::string& text);
  void SetHeading(const std::string& text);
  void SetGroupText(const std::string& text);
  // The index of the first value equal to the text; -1 when none (or the text is empty).
  int FindValue(const std::string& text) const;
  // Removes the first value equal to the text before the buttons are made; the value in force
  // keeps its check mark (none when it was the one removed).
  void RemoveFirstValue(const std::string& text);
  // A click on value button `index` as the operator makes it: the button is checked, then the
  // click is handled.
  void ClickValue(int index);
  // The message handler of WM_APP+4.
  int HandleParamNotify(int node, int paramId) { return OnParamNotify(node, paramId); }

  // ---- read access (tests, subclasses' callers) ----
  const std::vector<std::string>& Values() const { return m_values; }
  const std::vector<CDevCtlDoc*>& Documents() const { return m_docs; }
  const std::vector<std::string>& OpeningValues() const { return m_openingValues; }
  int CurrentIndex() const { return m_currentIndex; }
  int ParameterId() const { return m_parameterId; }
  bool IsCollective() const { return m_collective != 0; }
  bool HasGrid() const { return m_hasGrid; }
  const PickerGridLink& Grid() const { return m_grid; }
  QRadioButton* Button(int index) const;
  int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
  const std::string& Caption() const { return m_caption; }
  const std::string& Heading() const { return m_heading; }
  const std::string& GroupText() const { return m_groupText; }

 protected:
  // Loads the value list (collective: the merged list of every connected camera) and drops the
  // first "---".
  void LoadValues(int collective);
  // The opening values; with one document the current index is its value's index.
  void ReadCurrentValues();
  // The radio buttons in the group box, one column or two half-wide ones.
  void CreateButtons();
  // Widens the group and the window when a value does not fit in its button.
  void WidenForValues(QGroupBox& group);
  // The grid calls (nothing without a grid).
  void GridUpdateCamera(CDevCtlDoc* doc);
  void GridRefreshPage();
  void GridNotifyParamChanged(bool all);
  bool GridIsOnline() const;
  // Message box of the picker (the dialog as owner).
  int Ask(const std::string& text, const std::string& caption, unsigned style);

  void showEvent(QShowEvent* event) override;

  PickerGridLink m_grid;
  bool m_hasGrid = false;
  std::vector<CDevCtlDoc*> m_docs;
  std::vector<std::string> m_openingValues;
  int m_parameterId = 0;
  std::vector<std::string> m_values;
  QIcon m_icon;
  std::vector<QRadioButton*> m_buttons;
  int m_currentIndex = -1;
  std::string m_warningText;
  std::string m_caption;
  std::string m_heading;
  std::string m_groupText;
  int m_collective = 0;

 private:
  void BuildWindow(unsigned templateId);
  bool handlingClick_ = false;
};

}  // namespace pelmora
