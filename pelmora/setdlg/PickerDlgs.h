#pragma once
// The quick-select pickers of the camera grid that serve particular columns: each fixes or
// takes its caption and column, adjusts the value list and, where the camera offers a free
// value, opens the custom value dialog (through the camera dialog factory) from its last entry
// "CUSTOM". Columns without a picker of their own use CRadioBtnDlg itself.
//
// Sources: PickerShutterTrigger.cpp (shutter, trigger timing), PickerLowLight.cpp,
// PickerSegCount.cpp, PickerII.cpp (I.I. gate and gain), PickerOptions.cpp (AOI, LUT, PC lock,
// chroma, auto view, image rotation and reverse).

#include <string>
#include <vector>

#include "pelmora/setdlg/RadioBtnDlg.h"

namespace pelmora {

// A shutter value that stands for a custom time: "CUSTOM" or a time in microseconds ("..us").
bool IsCustomShutterValue(const std::string& text);
// The number at the start of a text (decimal digits after optional blanks and sign); 0 when
// there is none.
long PickerLeadingNumber(const std::string& text);

// Shutter (column 6): custom times folded into one "CUSTOM" at the end, which opens the custom
// shutter dialog.
class CShutterDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  static constexpr int kCaption = 55;
  static constexpr int kColumn = 6;
  CShutterDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid);
  int OnValueSelected(int index) override;
  int OnParamNotify(int node, int paramId) override;
};

// Trigger timing (column 15): no "BURST", no "CUSTOM" for all cameras; each physical QV camera
// written once; "CUSTOM" of one camera opens its custom trigger dialog.
class CTriggerDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  static constexpr int kColumn = 15;
  CTriggerDlg(int captionId, const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid);
  int OnValueSelected(int index) override;
  int OnParamNotify(int node, int paramId) override;
};

// Low light (column 24): "OFF" always offered, rates in ascending order, a camera's own rate
// before "CUSTOM"; the switch follows every click.
class CLowLightDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  static constexpr int kCaption = 572;
  static constexpr int kColumn = 24;
  CLowLightDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid);
  void PrepareValues() override;
  int BeginApply() override;
  int EndApply() override;
  int OnValueSelected(int index) override;
  int OnParamNotify(int node, int paramId) override;
};

// Memory segment count (column 30, template 1249 with a single "Close"): asks before a change,
// writes each physical camera once.
class CSegCountDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  static constexpr int kCaption = 4071;
  static constexpr int kColumn = 30;
  CSegCountDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid);
  void OnValueButton(int id) override;
  // Escape and the window's close command close without writing: a count written back would
  // re-divide the camera memory (and lose its recordings) without the question.
  bool DoCancel() override { return true; }
};

// I.I. gate (column 40) and gain (column 41) of the JD cameras: the camera's custom value is not
// offered, "CUSTOM" opens the custom gate or gain dialog; Cancel is captioned "Close".
class CIIGateRadioDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  static constexpr int kCaption = 763;
  static constexpr int kColumn = 40;
  static constexpr int kGateColumn = 43;
  static constexpr int kUnitColumn = 55;
  CIIGateRadioDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid);
  bool OnInitDialog() override;
  int OnValueSelected(int index) override;
  int OnParamNotify(int node, int paramId) override;
};

class CIIGainRadioDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  static constexpr int kCaption = 764;
  static constexpr int kColumn = 41;
  static constexpr int kGainColumn = 44;
  CIIGainRadioDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid);
  bool OnInitDialog() override;
  int OnValueSelected(int index) override;
  int OnParamNotify(int node, int paramId) override;
};

// AE area (column 65): OK with "CUSTOM" shows the custom auto-exposure area windows.
class CAoiRadioDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  static constexpr int kCaption = 1014;
  static constexpr int kColumn = 65;
  CAoiRadioDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid);
  bool OnInitDialog() override;
  bool DoOK() override;
  int OnParamNotify(int node, int paramId) override;
  const std::vector<CDevCtlDoc*>& AreaDocs() const { return m_areaDocs; }

 private:
  std::vector<CDevCtlDoc*> m_areaDocs;  // QV and WK cameras
};

// Luminance encoding of one camera: the last entry opens the custom LUT dialog.
class CCustomLutRadioDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  static constexpr int kCaption = 326;
  CCustomLutRadioDlg(int parameterId, const std::vector<CDevCtlDoc*>& docs, int collective,
                     const PickerGridLink* grid);
  int OnValueSelected(int index) override;
};

// PC lock: shown whatever the number of values.
class CPcLockDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  CPcLockDlg(int captionId, int parameterId, const std::vector<CDevCtlDoc*>& docs, int collective,
             const PickerGridLink* grid);
  int DoModal() override;
};

// Chroma: values in ascending order of their number.
class CChromaRadioBtnDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  CChromaRadioBtnDlg(int captionId, int parameterId, const std::vector<CDevCtlDoc*>& docs, int collective,
                     const PickerGridLink* grid);
  void PrepareValues() override;
};

// Auto view of all cameras: OK with "LOOP" or "AUTO" while the automatic download is on asks
// which of the two to keep.
class CAutoViewRadioBtnDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  static constexpr int kStringQuestion = 4369;
  CAutoViewRadioBtnDlg(int captionId, int parameterId, const std::vector<CDevCtlDoc*>& docs, int collective,
                       const PickerGridLink* grid);
  bool DoOK() override;
};

// Image rotation, reverse and video rotation: the live images of the active camera window
// restart after every selection and after Cancel.
class CYCLiveRadioDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  CYCLiveRadioDlg(int captionId, int parameterId, const std::vector<CDevCtlDoc*>& docs, int collective,
                  const PickerGridLink* grid);
  int OnValueSelected(int index) override;
  bool DoCancel() override;

 private:
  void RestartActiveLive();
};

}  // namespace pelmora
