// CurFrmDlg: the current frame of several cameras by block and frame or seconds.
#include "pelmora/setdlg/CurFrmDlg.h"

#include <QComboBox>

#include <algorithm>
#include <cstdlib>

#include "common/BlockList.h"
#include "common/ui/DialogControls.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/FrameSpinProc.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/setdlg/RangeInputDlg.h"

namespace pelmora {

namespace {

constexpr int kCfNoticeJd = 3004;
constexpr int kCfNoticeOther = 3001;

int CfRate(CDevCtlDoc* doc) { return std::atoi(doc->GetPlayFrameRateText().c_str()); }
bool CfShowsTime(CDevCtlDoc* doc) { return doc->GetFrameDisplayMode() != 0; }
bool CfHoldsRecording(CDevCtlDoc* doc) { return doc->IsCameraConnected() && !doc->IsMemoryEmpty(); }

}  // namespace

CurFrmDlg::CurFrmDlg(int captionId, const std::vector<CDevCtlDoc*>& docs, bool individual, QWidget* parent)
    : CBlockRangeDlg(captionId, docs, docs.size() <= 1, docs.empty() || !CfShowsTime(docs.front()), parent) {
  int blocks = 0;
  for (CDevCtlDoc* doc : docs) blocks = std::max(blocks, doc->GetBlockList().GetCount());
  for (int i = 0; i < blocks; ++i) {
    bool found = false;
    BlockRangeValues range{0, 0};
    for (CDevCtlDoc* doc : docs) {
      if (!CfHoldsRecording(doc)) continue;
      SBIITEM item;
      if (!doc->GetBlockList().GetBlockByNumber(i, item)) continue;
      const int rate = CfRate(doc);
      double start = item.recStart, end = item.recEnd;
      if (CfShowsTime(doc)) {
        start = doc->FrameToTime(item.recStart, rate) / 1000.0;
        end = doc->FrameToTime(item.recEnd, rate) / 1000.0;
      }
      if (!found) {
        range = {start, end};
        found = true;
      } else {
        range.first = std::min(range.first, start);
        range.second = std::max(range.second, end);
      }
    }
    m_ranges.push_back(range);
  }
  if (individual && !docs.empty()) {
    CDevCtlDoc* doc = docs.front();
    const FramePos pos = doc->GetCurrentPos();
    m_block = pos.block;
    m_value = CfShowsTime(doc) ? doc->FrameToTime(pos.frame, CfRate(doc)) / 1000.0 : pos.frame;
  }
  m_information = FormatSetupModeText(!individual, true);
  const BlockRangeValues none{0, 0};
  const BlockRangeValues selected =
      m_block >= 0 && m_block < static_cast<int>(m_ranges.size()) ? m_ranges[static_cast<size_t>(m_block)] : none;
  m_rangeStart = selected.first;
  m_rangeEnd = selected.second;
  proc_ = MakeBlockSpinProc(docs, selected, converter_);
}

CurFrmDlg::~CurFrmDlg() = default;

void CurFrmDlg::OnBlockChange() {
  CBlockRangeDlg::OnBlockChange();
  if (proc_ && m_block >= 0 && m_block < static_cast<int>(m_ranges.size()))
    proc_->SetRange(m_ranges[static_cast<size_t>(m_block)]);
}

void CurFrmDlg::OnSpin(int delta) {
  const double value = std::strtod(ControlText(this, kIdValue).c_str(), nullptr);
  SetControlText(this, kIdValue, proc_->NextText(value, delta));
}

bool CurFrmDlg::DoOK() {
  if (!CBlockRangeDlg::DoOK()) return false;
  for (CDevCtlDoc* doc : m_docs) {
    const int rate = CfRate(doc);
    const int32_t frame = CfShowsTime(doc) ? doc->TimeToFrame(m_value * 1000.0, rate) : static_cast<int32_t>(m_value);
    SBIITEM item;
    // A camera whose recording does not hold the position keeps its frame.
    if (!doc->GetBlockList().GetBlockByNumber(m_block, item)) continue;
    if (frame < item.recStart || frame > item.recEnd) continue;
    const FramePos pos{static_cast<int16_t>(m_block), frame};
    // A QV document moves itself with its camera; the others move their camera.
    if (dynamic_cast<CZeloV5Doc*>(doc))
      doc->SetCurrentFramePosition(pos);
    else
      doc->SetCameraPos(pos);
    SendParamChanged(doc, dynamic_cast<CZeloDoc*>(doc) ? kCfNoticeJd : kCfNoticeOther);
  }
  return true;
}

}  // namespace pelmora
