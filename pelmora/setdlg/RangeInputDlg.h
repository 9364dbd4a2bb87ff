#pragma once
// The range input dialogs of the multi-camera parameter grid: CRangeInputDlg (template 374,
// "Range setup") asks for one whole number and writes it, as the text of one grid column, into
// every target camera document; CRangeInputDlg2 adds the caption, information and range texts;
// RecSceneDlg, DevIdDlg, CurSegmentDlg, RecAECycleDlg and RecEXPPHSDlg fix the column, the
// bounds and the targets. Write refusals are reported once, after every target was written.

#include <functional>
#include <string>
#include <vector>

#include "common/ui/DialogBases.h"

class QWidget;

namespace pelmora {

class CDevCtlDoc;

// The grid a dialog serves: its window (the dialog's parent), whether it shows the connected
// cameras (online) or offline parameter sets, and what the dialog asks of it afterwards.
struct CameraGridLink {
  QWidget* window = nullptr;
  std::function<bool()> isOnline;
  std::function<void()> refreshPage;
  // The control bar's question about relative-time frame counters after a segment change.
  std::function<void()> confirmFrameCounterForEst;
};

// String 535 "%sSetup(%s)" with "Online"/"Offline" and "Collective"/"Individual".
std::string FormatSetupModeText(bool collective, bool online);

class CRangeInputDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  static constexpr int kIdInfo = 1096;
  static constexpr int kIdGroup = 1010;
  static constexpr int kIdEdit = 1317;
  static constexpr int kIdSpin = 2141;
  static constexpr int kIdRange = 1014;
  static constexpr int kIdUnit = 1562;

  CRangeInputDlg(int column, int minimum, int maximum, const std::vector<CDevCtlDoc*>& docs,
                 const CameraGridLink* grid);

  void SetUnitText(const std::string& text);
  void SetCaptionText(const std::string& text);
  void SetInfoText(const std::string& text);
  void SetRangeText(const std::string& text);
  void SetGroupText(const std::string& text);

  bool OnInitDialog() override;
  bool DoOK() override;
  bool DoCancel() override { return true; }
  // The spin's delta (the up arrow reports -1).
  void OnSpin(int delta);

  int m_minimum = 0;
  int m_maximum = 0;
  int m_digitsCheck = 0;
  int m_column = 0;
  std::string m_unitText, m_captionText, m_infoText, m_rangeText, m_groupText;
  CameraGridLink m_grid;
  bool m_hasGrid = false;
  std::vector<CDevCtlDoc*> m_docs;
  int m_spinStart = 0;
};

class CRangeInputDlg2 : public CRangeInputDlg {
  Q_OBJECT
 public:
  CRangeInputDlg2(int captionId, int column, int minimum, int maximum, const std::vector<CDevCtlDoc*>& docs,
                  const CameraGridLink* grid);
};

class RecSceneDlg : public CRangeInputDlg2 {
  Q_OBJECT
 public:
  RecSceneDlg(const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid);
};

class DevIdDlg : public CRangeInputDlg2 {
  Q_OBJECT
 public:
  DevIdDlg(const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid);
};

class CurSegmentDlg : public CRangeInputDlg2 {
  Q_OBJECT
 public:
  CurSegmentDlg(const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid);
  // Runs the dialog, then lets every target follow the new segment.
  int DoModal() override;
  // The largest segment count of the documents (JD cameras in MENU skipped), at least 1.
  static int LargestSegmentCount(const std::vector<CDevCtlDoc*>& docs);
};

class RecAECycleDlg : public CRangeInputDlg2 {
  Q_OBJECT
 public:
  RecAECycleDlg(const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid);
  // -1 without showing anything when there is no target.
  int DoModal() override;
  // Whether a document has an AE cycle: its grid text of the AE cycle column is a value.
  static bool HasAECycle(CDevCtlDoc* doc);

 protected:
  RecAECycleDlg(int captionId, int column, int minimum, int maximum, const std::vector<CDevCtlDoc*>& docs,
                const CameraGridLink* grid);
};

class RecEXPPHSDlg : public RecAECycleDlg {
  Q_OBJECT
 public:
  RecEXPPHSDlg(const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid);
};

}  // namespace pelmora
