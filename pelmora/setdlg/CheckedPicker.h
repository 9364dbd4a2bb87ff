#pragma once
// The shared part of the grid pickers whose values interact with the frame settings of DA-8
// cameras (frame straddling, camera time, camera sync, pixel bit depth): the frame-size
// question asked before a value is applied, the record of each camera taken when the picker is
// first shown, and the restore that Cancel runs from it.
//
// Sources: CheckedPicker.cpp (records, checks, restores, CCheckedPickerDlg); the pickers are
// in FramaStraddlingDlg, CamSyncDlg and PixelBitDepthDlg.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pelmora/setdlg/RadioBtnDlg.h"

class QWidget;

namespace pelmora {

class CDevCtlDoc;

// What these pickers need of the control bar: the program installs the control bar's answers
// (InstallCheckedPickerHosts); tests plug their own. An unset function answers no documents.
struct CheckedPickerHosts {
  // The control bar's DA-8 documents.
  std::function<std::vector<CDevCtlDoc*>()> qv8Docs;
  // The control bar's documents of the main frame's camera windows, in window order.
  std::function<std::vector<CDevCtlDoc*>()> frameDocs;
  // The documents of the same physical QV camera as a head document; empty for other cameras.
  std::function<std::vector<CDevCtlDoc*>(CDevCtlDoc*)> sameCameraDocs;
};
CheckedPickerHosts& CurrentCheckedPickerHosts();

// The DA-8 documents followed by the window documents, each document once: a DA-8 in a window
// is named by both lists.
// The control bar's answers (the program's, installed by RegisterCheckedPickerDialogs).
void InstallCheckedPickerHosts();
std::vector<CDevCtlDoc*> CheckedPickerFrameCheckDocs();
std::vector<CDevCtlDoc*> CheckedPickerSameCameraDocs(CDevCtlDoc* doc);

enum class CheckedPickerKind { FrameStraddling, CameraTime, CameraSync, BitDepth };

// One camera when the picker is first shown.
struct CheckedPickerRecord {
  std::string frameSize;
  std::string frameRate;
  std::string variableRate;
  int32_t customTrigger = 0;
  std::string pickerValue;  // straddling, camera time, sync signal or bit depth

  // Unchanged: the same picker value, frame size and frame rate.
  bool SameAs(const CheckedPickerRecord& other) const {
    return pickerValue == other.pickerValue && frameSize == other.frameSize &&
           frameRate == other.frameRate;
  }
};

CheckedPickerRecord TakeCheckedPickerRecord(CDevCtlDoc* doc, CheckedPickerKind kind);
std::vector<CheckedPickerRecord> TakeCheckedPickerSnapshot(const std::vector<CDevCtlDoc*>& docs,
                                                           CheckedPickerKind kind);

// The frame-size question before button `index` (text `text`) is applied. `currentText` is the
// text of the value in force, `docs` the picker's cameras. Asks the operator when some camera's
// frame does not allow the value; applies the proposed frames when the operator agrees. True
// lets the value be applied.
bool CheckedPickerAllows(CheckedPickerKind kind, int index, const std::string& text,
                         const std::string& currentText, const std::vector<CDevCtlDoc*>& docs,
                         QWidget* parent);

// The camera sync picker's write: the sync source ("CLK" for the high-accuracy A-EST sync,
// "LINE" otherwise), then the sync signal; answers the sync signal's result.
int CamSyncApplySignal(CDevCtlDoc* doc, const std::string& text);

// Cancel: puts back every camera whose record differs from its opening record (same order as
// `docs`). Answers whether the grid page should be redrawn (frame straddling and camera time:
// some camera was restored; camera sync: a sync signal write succeeded; bit depth: never).
bool RestoreCheckedPicker(CheckedPickerKind kind, const std::vector<CDevCtlDoc*>& docs,
                          const std::vector<CheckedPickerRecord>& opening);

// The picker of one of these settings: before a value is applied the frame-size question of
// its kind; when first shown a record of every camera; Cancel restores from those records,
// whatever values were applied in between.
class CCheckedPickerDlg : public CRadioBtnDlg {
  Q_OBJECT
 public:
  CCheckedPickerDlg(CheckedPickerKind kind, int captionId, int parameterId,
                    const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid);

  int CanSelect(int index) override;
  bool DoCancel() override;
  // Takes the snapshot at the first showing (the current value does not act again).
  void OnShowWindow(bool shown) override;

  CheckedPickerKind Kind() const { return m_kind; }
  const std::vector<CheckedPickerRecord>& Snapshot() const { return m_snapshot; }

 protected:
  CheckedPickerKind m_kind;
  std::vector<CheckedPickerRecord> m_snapshot;
};

}  // namespace pelmora
