#pragma once
// CurFrmDlg: moves the current frame of the selected cameras to one block and value (frames or
// seconds). The block ranges span every connected camera with a recording; a camera whose
// recording does not hold the position keeps its frame.

#include <memory>
#include <vector>

#include "pelmora/setdlg/BlockRangeDlg.h"

namespace pelmora {

class CurFrmDlg : public CBlockRangeDlg {
  Q_OBJECT
 public:
  CurFrmDlg(int captionId, const std::vector<CDevCtlDoc*>& docs, bool individual, QWidget* parent = nullptr);
  ~CurFrmDlg() override;

  void OnBlockChange() override;
  void OnSpin(int delta) override;
  bool DoOK() override;

 private:
  std::unique_ptr<IFrameTimeConverter> converter_;
  std::unique_ptr<CFrameSpinProc> proc_;
};

}  // namespace pelmora
