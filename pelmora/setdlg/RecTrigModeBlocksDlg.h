#pragma once
// CBlockChgDlg: "Blocks" (template 377), the recording (trigger) mode and the number of memory
// blocks of one or several cameras. The camera frames and the Detail settings dialogs open it
// for one document; the parameter grid for its selected documents. A physical camera shared by
// several QV-series documents is written once.

#include <string>
#include <vector>

#include "common/ui/DialogBases.h"
#include "pelmora/setdlg/RangeInputDlg.h"

namespace pelmora {

class CDevCtlDoc;

class CBlockChgDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  static constexpr int kIdInfo = 1096;
  static constexpr int kIdMode = 1244;
  static constexpr int kIdBlocks = 1245;
  static constexpr int kParamJd = 69;
  static constexpr int kParamOther = 2038;

  // For the grid (its documents, the grid, the icon flag).
  CBlockChgDlg(const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid, bool icon);
  // For one document (no grid).
  CBlockChgDlg(CDevCtlDoc* doc, QWidget* parent, bool icon);

  void SetInfoText(const std::string& text);
  bool OnInitDialog() override;
  bool DoOK() override;
  bool DoCancel() override { return true; }

  // Refills both lists for a block count text and a mode text.
  void FillLists(const std::string& blocks, const std::string& mode);
  // A selection change in the mode list: refill with the lists' current texts.
  void OnModeChanged();
  static bool IsMultiBlockMode(const std::string& mode);

  std::string m_infoText;
  CameraGridLink m_grid;
  bool m_hasGrid = false;
  std::vector<CDevCtlDoc*> m_docs;
  int m_blocks = 0;
  bool m_icon = false;

 private:
  void BuildControls();
  std::string CurrentText(int id) const;
  bool filling_ = false;
};

}  // namespace pelmora
