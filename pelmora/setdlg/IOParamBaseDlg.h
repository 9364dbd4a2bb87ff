#pragma once
// The input and output signal dialogs of the camera grid: polarity, selection and filter of the
// cameras' trigger, EST, ARM, FAULT and EPO signals for one camera or several at once.
//
// CIOParamBaseDlg holds what every member shares. With two or more cameras of which at least
// one is a QV-series camera it offers the application's three stored assignments ("Factory
// Setting", "User Setting", "Custom Setting") and starts on the one that equals the cameras'
// present values; a stored assignment is shown read-only but is what OK writes, and the
// operator's custom entries survive a look at a stored one. Otherwise the preset group is
// hidden and the value group moves up into its place. On OK every target that has the signal
// is written; a field left empty keeps each camera's own value. After a write that changed
// something the camera's frame gets the parameter-changed notice (WM_APP+4, lParam 0).
//
// The controls sit at fixed places, as in a dialog template, so that the value group can move.

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "common/ui/DialogBases.h"
#include "pelmora/settings/IoSignalParam.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace pelmora {

class CDevCtlDoc;

// What the signal dialogs take from the program. Empty members fall back: no stored
// assignments (the defaults of CQvIOSignalParam), no common camera values (every field unknown),
// the notice sent to the document's frame, and the frame-size checks of the parameter model.
struct IOParamHosts {
  // The application's three input-signal assignments; false when there are none.
  std::function<bool(CQvIOSignalParam& out)> presets;
  // The connected cameras' common signal settings: -1 or "---" where they differ.
  std::function<bool(CIoParamEx& out)> commonIoParam;
  // The parameter-changed notice of a written document.
  std::function<void(CDevCtlDoc* doc)> notice;
  // The frame-size check before an EST mode reaches QV cameras: -1 when nothing had to be
  // asked, else the operator's answer (6 go on, 7 stop). Arguments: the cameras, the EST mode.
  std::function<int(const std::vector<CDevCtlDoc*>& docs, const std::string& mode, QWidget* parent)>
      estFrameCheck;
};
IOParamHosts& CurrentIOParamHosts();

class CIOParamBaseDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  static constexpr int kIdInfo = 1096;
  static constexpr int kIdSignalGroup = 1915;
  static constexpr int kIdFactory = 1818;
  static constexpr int kIdUser = 1819;
  static constexpr int kIdCustom = 1820;
  static constexpr int kIdValueGroup = 1010;
  // Assignment kinds.
  static constexpr int kFactory = 0;
  static constexpr int kUser = 1;
  static constexpr int kCustom = 2;

  CIOParamBaseDlg(unsigned templateId, const std::vector<CDevCtlDoc*>& docs, QWidget* parent);

  void SetInfoText(const std::string& text);
  const std::string& InfoText() const { return m_infoText; }

  bool OnInitDialog() override;
  bool DoOK() override;
  bool DoCancel() override { return true; }

  virtual void SaveCustomValues();
  virtual void CompactLayout();
  std::vector<int> GetMovedControlIds() const { return m_movedIds; }
  virtual void CollectMovedControlIds() = 0;
  virtual void InitValueControls() = 0;
  virtual int FindMatchingPreset() = 0;
  virtual void ShowValues(const CIoParamEx& set) = 0;
  virtual void SelectPreset(int kind);
  virtual bool IsAllEmpty() { return false; }
  virtual bool ApplyToCameras() = 0;
  virtual void SetBusy(bool busy);
  virtual void EnableValueControls(bool enable) = 0;
  virtual CIoParamEx ReadValues() = 0;

  // An empty text clears the selection (true); else the first item equal to the text is
  // selected (true); with no such item the selection is cleared and the text is shown in the
  // empty box (GetComboText then answers it) (false).
  bool SelectComboText(int id, const std::string& text);
  // The selected item's text, or the text shown in the empty box.
  std::string GetComboText(int id) const;
  void HideSignalSettingGroup();
  void InitPresets();
  // A preset radio button clicked (1818, 1819, 1820).
  void OnPresetClicked(int id);

  bool IsCustom() const { return m_custom != 0; }
  const std::vector<CDevCtlDoc*>& Targets() const { return m_docs; }
  CQvIOSignalParam& Presets() { return m_presets; }

 protected:
  // The stored assignment of a kind.
  CIoParamEx& Assignment(int kind) { return m_presets.GetIoParam(kind); }
  // Writes the notice to the document's frame.
  void Notify(CDevCtlDoc* doc);

  // Layout of the value group: rows from the top of group 1010, the label left, the control
  // right; the group box is sized by FinishLayout.
  QComboBox* AddComboRow(int row, int labelId, const QString& label, int comboId);
  // An edit with its up-down control and its unit text.
  QLineEdit* AddEditRow(int row, int labelId, const QString& label, int editId, int spinId, int unitId,
                        const QString& unit);
  // A group box framing rows first..last inside the value group.
  void AddRowFrame(int id, const QString& title, int firstRow, int lastRow);
  void FinishLayout(int rows, const QString& groupTitle);
  // Keeps the numbers of the up-down control of an edit.
  void ConnectSpin(int spinId, std::function<void(int delta)> handler);

  std::string m_infoText;
  std::vector<CDevCtlDoc*> m_docs;
  CQvIOSignalParam m_presets;
  int m_custom = 0;
  std::vector<int> m_movedIds;
};

// Helpers the members share.
// The number of a text with one decimal, stepped by an up-down press (d below 0 towards larger
// values) within 0..6553.5 as the filter edits do it.
double StepFilterValue(double value, int delta);
// "%0.1f".
std::string FormatTenth(double value);
// Whole tenths of a microsecond of a text in microseconds ("%d" of the value times 10).
std::string TenthsOfMicros(const std::string& micros);
// Microseconds with one decimal of a camera's tenths text; empty when the text is no number.
std::string MicrosOfTenths(const std::string& tenths);
bool DeviceTypeHas(const CDevCtlDoc* doc, const char* part);
bool IsQvTarget(const CDevCtlDoc* doc);

}  // namespace pelmora
