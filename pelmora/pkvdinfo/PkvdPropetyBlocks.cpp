// Event lists, block texts and block accessors of the property text.
#include <cstdlib>

#include "common/datetime.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvdinfo/PkvdPropetyBase.h"
#include "pelmora/pkvdinfo/src/InfoText.h"
#include "platform/com/dispatch_driver.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

using pkvdinfo_detail::Printf;

std::string pkvdinfo_detail::FormatBlockStarts(const SBILIST& list) {
  std::string out;
  for (size_t i = 1; i < list.blocks.size(); ++i) {
    const SBIITEM& b = list.blocks[i];
    const long start = b.IsRangeValid() ? b.recStart : list.blocks[i - 1].recEnd + 1L;
    out += (out.empty() ? "" : " ") + std::to_string(start);
  }
  return out;
}

void CPkvdPropetyBase::MakeEventLists(CPropetyItem& frameList, CPropetyItem& timeList) {
  try {
    const std::string events = m_client.GetEventFrameList();
    const SBILIST blocks = m_document.GetBlockList();
    if (blocks.kind == SBILIST::kMultiTrigger) {
      frameList.Hide();
      timeList.Hide();
    } else if (blocks.kind == SBILIST::kBurst) {
      std::string text = m_client.GetBlockInfo_ns();
      if (text.empty()) text = m_client.GetBlockInfo();
      SBILIST list;
      list.Parse(SBILIST::kBurst, text, m_document.GetTimeAccuracyFlag());
      frameList.Set(pkvdinfo_detail::FormatBlockStarts(list));
      timeList.Set(MakeBlockTimeText(list));
    } else {
      frameList.Set(events);
      timeList.Set(MakeEventTimeText(events));
    }
  } catch (...) {
    // The event lines keep what they had.
    pkvdinfo_detail::TraceDropped("MakeEventLists");
  }
}

std::string CPkvdPropetyBase::MakeEventTimeText(const std::string& frameList) {
  std::string text;
  const int32_t rate = GetFrameRate();
  for (long frame : pkvdinfo_detail::BlankSeparatedNumbers(frameList))
    text += FormatTimeOffset(rate, static_cast<int32_t>(frame), m_relTimeLayout) + " ";
  return text;
}

std::string CPkvdPropetyBase::MakeBlockTimeText(const SBILIST& list) {
  std::string text;
  if (list.blocks.empty()) return text;
  const AbsTime& reference = list.blocks.front().t0Time;
  for (size_t i = 1; i < list.blocks.size(); ++i) {
    TimeOffset offset = AbsTime::Difference(list.blocks[i].t0Time, reference);
    offset.Format(m_relTimeLayout);
    text += offset.text + " ";
  }
  return text;
}

CPropetyItem CPkvdPropetyBase::MakeBlocksText() {
  const SBILIST list = m_document.GetBlockList();
  CPropetyItem item;
  item.text = list.kind != SBILIST::kSingle ? Printf("%d", list.GetCount()) : std::string("1");
  return item;
}

namespace {

// A JD recording's block text is read at the coarse time accuracy; the document's accuracy is
// put back afterwards, also when the read fails.
class CoarseTimeAccuracy {
 public:
  explicit CoarseTimeAccuracy(PkvdInfoDocument& document) : document_(document) {
    if (document.GetFamily() == PkvdFamily::kJd && document.GetTimeAccuracy(previous_))
      switched_ = document.SetTimeAccuracy(0);
  }
  ~CoarseTimeAccuracy() {
    if (switched_) document_.SetTimeAccuracy(previous_);
  }
  CoarseTimeAccuracy(const CoarseTimeAccuracy&) = delete;
  CoarseTimeAccuracy& operator=(const CoarseTimeAccuracy&) = delete;

 private:
  PkvdInfoDocument& document_;
  int previous_ = 1;
  bool switched_ = false;
};

}  // namespace

CPropetyItem CPkvdPropetyBase::MakeBlockInfoText() {
  CPropetyItem item;
  if (m_document.IsOlderRecorderFile()) {
    item.text = m_document.GetBlockList().ToText();
  } else {
    CoarseTimeAccuracy coarse(m_document);
    item.text = m_client.GetBlockInfo();
  }
  return item;
}

CPropetyItem CPkvdPropetyBase::MakeBlockInfoNsText() {
  CPropetyItem item;
  if (m_document.IsOlderRecorderFile()) {
    item.text = m_document.GetBlockList().ToTextNs();
  } else {
    CoarseTimeAccuracy coarse(m_document);
    item.text = m_client.GetBlockInfo_ns();
  }
  return item;
}

int32_t CPkvdPropetyBase::GetBlockBegin(const SBIITEM& block) { return block.recStart; }
int32_t CPkvdPropetyBase::GetBlockEnd(const SBIITEM& block) { return block.recEnd; }
int32_t CPkvdPropetyBase::GetTopFrameOfKind1(const SBIITEM& block) { return block.recStart; }
int32_t CPkvdPropetyBase::GetBottomFrameOfKind1(const SBIITEM& block) { return block.recEnd; }
int32_t CPkvdPropetyBase::GetTopFrame(const SBIITEM& block) { return block.recStart; }
int32_t CPkvdPropetyBase::GetBottomFrame(const SBIITEM& block) { return block.recEnd; }
int32_t CPkvdPropetyBase::GetBlockSaveBegin(const SBIITEM& block) { return block.dlStart; }
int32_t CPkvdPropetyBase::GetBlockSaveEnd(const SBIITEM& block) { return block.dlEnd; }
int32_t CPkvdPropetyBase::GetTopSaveFrame(const SBIITEM& block) { return block.dlStart; }
int32_t CPkvdPropetyBase::GetBottomSaveFrame(const SBIITEM& block) { return block.dlEnd; }

int32_t CPkvdPropetyBase::GetClippedSaveBegin(const SBIITEM& block) {
  const int32_t s = block.dlStart, e = block.dlEnd;
  if (s == 0 && e == -1) return s;
  FrameRange saved{s, e};
  const int32_t rs = m_document.GetRangeBegin().frame;
  const int32_t re = m_document.GetRangeEnd().frame;
  return saved.Intersect(FrameRange{rs, re}) && s <= rs && rs <= e ? rs : s;
}

int32_t CPkvdPropetyBase::GetClippedSaveEnd(const SBIITEM& block) {
  const int32_t s = block.dlStart, e = block.dlEnd;
  if (s == 0 && e == -1) return e;
  FrameRange saved{s, e};
  const int32_t rs = m_document.GetRangeBegin().frame;
  const int32_t re = m_document.GetRangeEnd().frame;
  return saved.Intersect(FrameRange{rs, re}) && s <= re && re <= e ? re : e;
}

}  // namespace pelmora
