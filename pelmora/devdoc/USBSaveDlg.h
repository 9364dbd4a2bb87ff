#pragma once
// USBSaveDlg ("USB Saving", template 447): saving the recorded memory of several cameras onto the
// USB drives plugged into the cameras. One list row per planned scene under the collective row
// 0 (list row = scene index + 1), the save range and folder of a row or of every row, the
// waveform folder, the overall progress; Save hands the checked scenes to the control bar, which
// runs the saves camera after camera and reports each row's progress back through the
// operations below.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "common/ui/SceneListCtrl.h"
#include "pelmora/devdoc/USBSaveBar.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace pelmora {

class CDevCtlDoc;
class ContDownloadParam;
class SceneParam;
class UsbWaveGroup;

// Scene marks: the save range and the recorded range of a scene.
inline constexpr int kUsbMarkNone = 0;
inline constexpr int kUsbMarkShorter = 1;   // the recording is shorter than the collective range
inline constexpr int kUsbMarkDisjoint = 2;  // they do not overlap
// The USB steps of a scene (the bar's save sequence): started, progress reported.
inline constexpr int kUsbStepStarted = 2;
inline constexpr int kUsbStepProgress = 6;

// The bar's start of the saves: every scene's percent and frame total are cleared and its USB
// step becomes 2; answers the scenes to start, the first checked scene of each camera (cameras
// told apart by name and CID).
std::vector<int> PrepareUsbSaveStart(ContDownloadParam& plan);

class USBSaveDlg : public QDialog, public SceneListOwner {
 public:
  static constexpr int kTemplateId = 447;
  static constexpr int kListId = 1335;
  static constexpr int kProgressId = 1415;
  static constexpr int kProgressTextId = 1419;
  static constexpr int kInterruptId = 1074;
  static constexpr int kSaveId = 1;   // IDOK "Save"
  static constexpr int kCloseId = 2;  // IDCANCEL "Close"
  static constexpr COLORREF kShorterColour = Rgb(255, 100, 34);
  static constexpr COLORREF kDisjointColour = Rgb(255, 0, 0);

  // plan and bar stay the bar's; both must outlive the dialog.
  USBSaveDlg(ContDownloadParam* plan, IUsbSaveBar* bar, bool canSave, QWidget* parent = nullptr);
  ~USBSaveDlg() override;

  int DoModal();
  // The start: collective range, list, progress, frame totals, waveform group (also run when the
  // dialog is first shown).
  void OnInitDialog();

  // ---- operations of the bar ----
  void EnableControls(bool enable);
  void ResetProgress();
  void SetRowCheck(int node, int segment, int kind, bool check);
  void ShowRowProgress(int node, int segment, int kind, int64_t remaining, int code);
  void SetRowFileName(int node, int segment, int kind, const std::string& text);
  void RefreshFreeSpace();
  // Only the rows of the documents with the same CID as doc.
  void RefreshFreeSpace(CDevCtlDoc& doc);
  void EndSave() { EnableControls(true); }
  void EnableCancel(bool enable);
  // The state line under the progress (how the save ended).
  void SetStatusLine(const std::string& text);
  std::string StatusLine() const;

  // ---- what the list and the buttons ask ----
  // The list row of the scene of a node, segment and controller kind; -1 when none.
  int FindRow(int node, int segment, int kind) const;
  void OnEditRange(int row);
  void OnChooseFolder(int row);
  void OnCheckRow(int row, bool check);
  std::string GetCellTip(int row, int column) const;
  // Save: true when the saves were handed to the bar.
  bool OnSave();
  void OnInterrupt();
  void OnClose();
  // Escape and the close box act as Close while Close is offered.
  void reject() override;

  // The colours of the list's cells (SceneListOwner).
  COLORREF WindowColour() const override { return options_.listColour; }
  COLORREF SaveStartColour() const override;
  COLORREF SaveEndColour() const override;
  COLORREF MarkColour(int row, int column) const;

  CSceneListCtrl* List() const { return list_; }
  QProgressBar* Progress() const { return progress_; }
  bool IsCloseEnabled() const { return closeEnabled_; }

  bool m_bCanSave;
  bool m_bRangeEdited = false;
  bool m_bTopChosen = false;     // the collective start is "---"
  bool m_bBottomChosen = false;  // the collective end is "---"
  double m_dTop = 0.0;
  double m_dBottom = 0.0;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillList();
  void WriteRangeCells(int row);
  SceneParam* SceneOfRow(int row) const;
  int HighestRate() const;
  void OnListMessage(unsigned message, int wParam, int lParam);

  ContDownloadParam* m_pPlan;
  IUsbSaveBar* m_pBar;
  IUsbSaveBar noBar_;
  UsbSaveOptions options_;
  bool initialised_ = false;
  bool closeEnabled_ = true;
  CSceneListCtrl* list_;
  QProgressBar* progress_;
  QLabel* progressText_;
  QPushButton* save_;
  QPushButton* close_;
  QPushButton* interrupt_;
  std::unique_ptr<UsbWaveGroup> wave_;
};

}  // namespace pelmora
