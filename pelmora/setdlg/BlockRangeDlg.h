#pragma once
// Block and position dialogs of recorded data:
// - CBlockRange2Dlg "Play Range" (template 383): a start and an end, each a block and a value
//   inside it (frames or seconds), checked for order and against each block's recorded range.
// - CBlockRangeDlg "Range Setting" (template 382): one block and a value inside it; the base of
//   CurFrmDlg (CurFrmDlg.h), which moves the current frame of several cameras.
// Both derive from CButtonLockDlg without a close box; their spins step through the frame
// spin procedures.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/ui/DialogBases.h"

namespace pelmora {

class CDevCtlDoc;
class CFrameSpinProc;
class IFrameTimeConverter;

// Registers the play range dialog and CurFrmDlg with the camera dialog factory (the camera
// grid's cells open them).
void RegisterBlockRangeDialogs();

// A block's recorded range (start, end inclusive) in the dialog's unit.
using BlockRangeValues = std::pair<double, double>;

// The spin procedure of a set of documents: the common time grid (CFrameSpinProc2 at the
// highest rate, bound to the first document) when every recording rate divides the highest
// and positions show as time, else the plain procedure in the first document's display mode.
// `converter` receives the first document's time conversion when the grid is used (one already
// there is reused, so that procedures made before keep theirs).
std::unique_ptr<CFrameSpinProc> MakeBlockSpinProc(const std::vector<CDevCtlDoc*>& docs,
                                                  const BlockRangeValues& range,
                                                  std::unique_ptr<IFrameTimeConverter>& converter);
// A value in the dialogs' text: "%ld" of the integer in frames, the program's time text in
// seconds.
std::string BlockRangeValueText(double value, bool frameUnits);

class CBlockRange2Dlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplate = 383;
  static constexpr int kIdStartBlock = 1417;
  static constexpr int kIdEndBlock = 1418;
  static constexpr int kIdStartValue = 1385;
  static constexpr int kIdEndValue = 1386;
  static constexpr int kIdStartSpin = 2142;
  static constexpr int kIdEndSpin = 1158;
  static constexpr int kIdRecordedRange = 1387;

  CBlockRange2Dlg(std::vector<BlockRangeValues> ranges, int startBlock, double startValue, int endBlock,
                  double endValue, bool showValues, const std::string& information,
                  const std::vector<CDevCtlDoc*>& docs, bool frameUnits, QWidget* parent = nullptr);
  ~CBlockRange2Dlg() override;

  bool OnInitDialog() override;
  bool DoOK() override;
  bool DoCancel() override { return true; }
  void UpdateRecordedRange();
  void OnSpin(int spinId, int delta);

  // The choice, read after IDOK.
  int m_startBlock = 0;
  int m_endBlock = 0;
  double m_startValue = 0;
  double m_endValue = 0;

 private:
  std::vector<BlockRangeValues> ranges_;
  bool showValues_;
  bool frameUnits_;
  std::string information_;
  std::unique_ptr<IFrameTimeConverter> converter_;
  std::unique_ptr<CFrameSpinProc> startProc_;
  std::unique_ptr<CFrameSpinProc> endProc_;
};

class CBlockRangeDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplate = 382;
  static constexpr int kIdBlock = 1416;
  static constexpr int kIdValue = 1317;
  static constexpr int kIdSpin = 2141;
  static constexpr int kIdRangeText = 1014;
  static constexpr int kIdGroup = 1010;
  static constexpr int kIdInformation = 1096;

  CBlockRangeDlg(int captionId, const std::vector<CDevCtlDoc*>& docs, bool showValue, bool frameUnits,
                 QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool DoOK() override;
  bool DoCancel() override { return true; }
  // Run at start and on every selection change of the block list.
  virtual void OnBlockChange();
  // Run on a step of the spin.
  virtual void OnSpin(int delta);

  std::vector<BlockRangeValues> m_ranges;
  int m_block = 0;
  double m_value = 0;
  double m_rangeStart = 0;
  double m_rangeEnd = 0;
  bool m_frameUnits = true;
  bool m_showValue = false;
  std::string m_caption;
  std::string m_information;
  std::vector<CDevCtlDoc*> m_docs;
};

}  // namespace pelmora
