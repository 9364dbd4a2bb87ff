// Blocks, events and frame times as the texts clients parse, the trigger frame of the current
// block, and the time stamps of QV and WK frames.
#include <algorithm>
#include <cstring>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/src/ServerError.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/WkFc.h"
#include "jd_pkvd_fc/magazine/DataMagazine.h"
#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/F2Play.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "jd_pkvd_fc/pkvd/TimeStampWord.h"
#include "jd_pkvd_fc/pkvd/TriggerFrame.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"

namespace jd_pkvd_fc {

namespace {

using Family = JdIPKVD::Family;

const char* RecMethodText(int16_t code, std::initializer_list<const char*> texts) {
  if ((code & 0x8000) != 0 || code < 0 || static_cast<size_t>(code) >= texts.size()) return "";
  return texts.begin()[code];
}

}  // namespace

// The family of the recorded file that is open; none for a data-magazine or raw file.
bool CJdPkvdFc::IsFamily(JdIPKVD::Family family) const {
  return m_reader && m_reader->GetFamily() == family;
}

int32_t CJdPkvdFc::TriggerShift(int16_t block) const {
  if (!m_reader || !m_reader->GetPly0()) return 0;
  return m_reader->GetPlay()->GetRecFirstFrame(block) - m_reader->GetPly0()->GetRecFirstFrame(block);
}

PlayTextContext CJdPkvdFc::BlockTextContext() const {
  return TextContext(m_frameTime, TriggerShift(static_cast<int16_t>(m_currentBlock)));
}

// ---- block lists ----

std::string CJdPkvdFc::BlockList(bool playRange, bool ns) {
  const BasePlay* play = CurrentPlay();
  const PlayTextContext ctx = BlockTextContext();
  if (IsFamily(Family::Qv))
    return playRange ? m_reader->GetBlockPlayRangeQv(m_frameTime) : m_reader->GetBlockInfoQv(m_frameTime);
  if (IsFamily(Family::Wk))
    return playRange ? m_reader->GetBlockPlayRangeWk(m_frameTime, ns)
                     : m_reader->GetBlockInfoWk(m_frameTime, ns);
  if (IsFamily(Family::F2)) {
    const auto& f2 = static_cast<const F2Play&>(*play);
    return playRange ? f2.GetFtimPlayRange(m_reader->GetFTime(), ctx.frameRate, m_frameTime)
                     : f2.GetFtimBlockInfo(m_reader->GetFTime(), ctx.frameRate, m_frameTime);
  }
  if (IsFamily(Family::V4)) return play->GetOffsetRangeText(ctx);
  if (!playRange) return m_timeAccuracy ? play->GetBlockInfoTextExact(ctx) : play->GetBlockInfoText(ctx);
  if (const auto* jd = dynamic_cast<const JdPlay*>(play); jd && m_timeAccuracy)
    return jd->GetBlockPlayRangeAccurate(ctx);
  return play->GetPlayRangeText(ctx);
}

HRESULT CJdPkvdFc::get_BlockInfo(std::string* value) {
  RequireOpen(__LINE__);
  *value = BlockList(false, false);
  return S_OK;
}

HRESULT CJdPkvdFc::get_BlockInfo_ns(std::string* value) {
  RequireOpen(__LINE__);
  *value = BlockList(false, true);
  return S_OK;
}

HRESULT CJdPkvdFc::get_BlockPlayRange(std::string* value) {
  RequireOpen(__LINE__);
  *value = BlockList(true, false);
  return S_OK;
}

HRESULT CJdPkvdFc::get_BlockPlayRange_ns(std::string* value) {
  RequireOpen(__LINE__);
  *value = BlockList(true, true);
  return S_OK;
}

HRESULT CJdPkvdFc::get_BlockOffsetRange(std::string* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetOffsetRangeText(BlockTextContext());
  return S_OK;
}

HRESULT CJdPkvdFc::get_BlockOffsetRange_ns(std::string* value) {
  RequireOpen(__LINE__);
  const auto* wk = IsFamily(Family::Wk) ? dynamic_cast<const WkBasePlay*>(CurrentPlay()) : nullptr;
  *value = wk ? wk->GetBlockOffsetRangeNs(BlockTextContext())
              : CurrentPlay()->GetOffsetRangeText(BlockTextContext());
  return S_OK;
}

HRESULT CJdPkvdFc::get_TriggerTimeList(std::string* value) {
  RequireOpen(__LINE__);
  *value = RecordedPlay()->GetTriggerTimeList();
  return S_OK;
}

HRESULT CJdPkvdFc::get_TriggerTimeList_ns(std::string* value) {
  RequireOpen(__LINE__);
  const auto* wk = IsFamily(Family::Wk) ? dynamic_cast<const WkBasePlay*>(RecordedPlay()) : nullptr;
  *value = wk ? wk->GetTriggerTimeListNs() : RecordedPlay()->GetTriggerTimeList();
  return S_OK;
}

// ---- events ----

HRESULT CJdPkvdFc::get_EventFrameList(std::string* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetEventFrameList();
  return S_OK;
}

HRESULT CJdPkvdFc::get_EventOffsetList(std::string* value) { return get_EventFrameList(value); }

HRESULT CJdPkvdFc::get_EventInfo(std::string* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetEventInfo();
  return S_OK;
}

HRESULT CJdPkvdFc::get_EventInfo_ns(std::string* value) {
  RequireOpen(__LINE__);
  const auto* wk = IsFamily(Family::Wk) ? dynamic_cast<const WkBasePlay*>(CurrentPlay()) : nullptr;
  *value = wk ? wk->GetEventInfoNs() : CurrentPlay()->GetEventInfo();
  return S_OK;
}

// ---- the recording as a whole ----

HRESULT CJdPkvdFc::get_SegmentList(std::string* value) {
  RequireOpen(__LINE__);
  *value = "0/";
  if (m_media)
    *value = m_media->GetSceneList();
  else if (m_reader)
    *value = m_reader->GetSegmentList();
  return S_OK;
}

HRESULT CJdPkvdFc::get_RecMethod(std::string* value) {
  RequireOpen(__LINE__);
  const int16_t code = CurrentPlay()->GetRecMethod();
  if (IsFamily(Family::F2)) {
    *value = code == 0 ? "NORMAL" : "";
  } else if (IsFamily(Family::Jd)) {
    *value = RecMethodText(code, {"NORMAL", "EVENT", "BURST", "MULTI(A)", "MULTI(C)"});
  } else if (IsFamily(Family::Qv) || IsFamily(Family::Wk)) {
    *value = RecMethodText(code, {"NORMAL",     "NORMAL(A)",  "NORMAL(L)",  "EVENT",      "EVENT(A)",
                                  "EVENT(L)",   "BURST",      "BURST(A)",   "BURST(L)",   "MULTI(A)",
                                  "MULTI(C)",   "MULTIS(A)",  "MULTIS(L)",  "DUAL",       "MULTIM1(A)",
                                  "MULTIM1(C)", "MULTIM2(A)", "MULTIM2(C)", "MULTIM3(A)", "MULTIM3(C)",
                                  "LINEAR"});
  } else {
    value->clear();
  }
  return S_OK;
}

HRESULT CJdPkvdFc::get_CameraTimeType(std::string* value) {
  RequireOpen(__LINE__);
  value->clear();
  if (IsFamily(Family::Qv)) {
    const BaseGen* gen = CurrentGen();
    const std::string type = gen->GetDrpType();
    const int64_t version = gen->GetDrpVersion();
    const bool carries = (type == "qv1 " && version > 0x10100) || (type == "qv5 " && version > 0x11703) ||
                         (type == "qv8 " && version > 0x5A01) || type == "qv1f" || type == "qv5f" ||
                         type == "qv8f";
    if (!carries) return S_OK;
  }
  *value = CurrentPlay()->GetCameraTimeTypeText();
  return S_OK;
}

// ---- trigger frame ----

HRESULT CJdPkvdFc::get_TriggerFrame(int32_t* value) {
  RequireOpen(__LINE__);
  *value = TriggerShift(static_cast<int16_t>(m_currentBlock));
  return S_OK;
}

HRESULT CJdPkvdFc::put_TriggerFrame(int32_t value) {
  RequireOpen(__LINE__);
  if (IsLayout3200OrMedia() || !m_reader)
    RaiseServerError(__LINE__, kErrNotSupported, "Not support operation.");
  WriteTriggerFrame(*m_reader, static_cast<int16_t>(m_currentBlock), value);
  m_currentFrame = m_reader->GetCurrentFrame();
  return S_OK;
}

// ---- frame times ----

HRESULT CJdPkvdFc::GetFrameTime(int16_t nBlock, int32_t nFrame, std::string* pStTime,
                                std::string* pMdlTime, std::string* pEndTime) {
  RequireOpen(__LINE__);
  std::string start, middle, end;
  const auto* f2 = dynamic_cast<const F2Play*>(CurrentPlay());
  if (f2 && CurrentGen()->HasExtendedInfo())
    f2->GetFtimFrameTimeTexts(m_reader ? m_reader->GetFTime() : nullptr, nBlock, nFrame,
                              CurrentFsz()->GetFrameRate(), m_frameTime, &start, &middle, &end);
  if (pStTime) *pStTime = start;
  if (pMdlTime) *pMdlTime = middle;
  if (pEndTime) *pEndTime = end;
  return S_OK;
}

void CJdPkvdFc::FrameTime2(int16_t block, int32_t frame, std::string* text, int32_t* numerator,
                           int32_t* denominator, bool ns) {
  RequireOpen(__LINE__);
  int32_t num = -1, den = -1;
  const BasePlay* play = CurrentPlay();
  const PlayTextContext ctx = TextContext(m_frameTime, TriggerShift(block));
  if (IsFamily(Family::Qv) || IsFamily(Family::Wk)) {
    if (IsFamily(Family::Qv) ? play->IsKHedSyncMode() : play->IsBlockRecording())
      frame += play->GetRecFirstFrame(block);
    const Range<long> range = play->GetPlayRange(block);
    if (!range.IsEmpty()) frame = static_cast<int32_t>(std::clamp<long>(frame, range.first, range.last));
  }
  std::string result;
  if (const auto* qv = IsFamily(Family::Qv) ? dynamic_cast<const QvPlay*>(play) : nullptr) {
    result = qv->GetFrameTimeText(ctx, block, frame);
    num = qv->GetShutterNumerator();
    den = qv->GetShutterDenominator();
  } else if (const auto* wk = IsFamily(Family::Wk) ? dynamic_cast<const WkBasePlay*>(play) : nullptr) {
    const auto* reference = dynamic_cast<const WkBasePlay*>(RecordedPlay());
    const uint8_t* info = m_reader->HasFrameInfo() > 0 ? m_reader->GetFrameInfo(block, frame) : nullptr;
    result = ns ? wk->GetFrameTimeTextNs(block, frame, ctx.cutOffset, ctx.gen, ctx.fsz, m_frameTime, num,
                                         den, reference ? *reference : *wk, info)
                : wk->GetFrameTimeTextUs(block, frame, ctx.cutOffset, ctx.gen, ctx.fsz, m_frameTime, num,
                                         den, reference ? *reference : *wk, info);
  } else if (IsFamily(Family::Jd) || IsFamily(Family::V4)) {
    result = m_timeAccuracy ? play->GetFrameTimeShutterExact(ctx, block, frame, &num, &den)
                            : play->GetFrameTimeShutter(ctx, block, frame, &num, &den);
  } else {
    if (numerator) *numerator = -1;
    if (denominator) *denominator = -1;
    return;
  }
  if (text) *text = result;
  if (numerator) *numerator = num;
  if (denominator) *denominator = den;
}

HRESULT CJdPkvdFc::GetFrameTime2(int16_t nBlk, int32_t nFrame, std::string* pFTime, int32_t* pShutNum,
                                 int32_t* pShutDenom) {
  FrameTime2(nBlk, nFrame, pFTime, pShutNum, pShutDenom, false);
  return S_OK;
}

HRESULT CJdPkvdFc::GetFrameTime2_ns(int16_t nBlk, int32_t nFrame, std::string* pFTime,
                                    int32_t* pShutNum, int32_t* pShutDenom) {
  FrameTime2(nBlk, nFrame, pFTime, pShutNum, pShutDenom, true);
  return S_OK;
}

HRESULT CJdPkvdFc::get_JdTimeAccuracy(int16_t* value) {
  *value = m_timeAccuracy ? 1 : 0;
  return S_OK;
}

HRESULT CJdPkvdFc::put_JdTimeAccuracy(int16_t value) {
  m_timeAccuracy = value == 1;
  return S_OK;
}

HRESULT CJdPkvdFc::put_FrameTimeRound(uint16_t value) {
  if (!m_open || !IsFamily(Family::Wk)) return S_OK;
  if (auto* wk = dynamic_cast<WkFc*>(m_converter.get())) wk->SetFrameTimeRound(value);
  m_reader->SetWkTimeRounding(value);
  return S_OK;
}

// ---- time stamps ----

HRESULT CJdPkvdFc::get_Flags_TimeStamp(int16_t* value) {
  RequireOpen(__LINE__);
  *value = m_reader ? m_reader->GetTimeStampFlags() : int16_t{0};
  return S_OK;
}

HRESULT CJdPkvdFc::GetTimeStampStatus(int16_t nBlk, int32_t nFrame, int16_t* pnStatus) {
  RequireOpen(__LINE__);
  *pnStatus = 0;
  if (!m_reader) return S_OK;
  uint16_t w = 0;
  if (GetTimeStampWord(*m_reader, nBlk, nFrame, w) < 0) return S_OK;
  const uint8_t* record = m_reader->GetFrameInfo(nBlk, nFrame);
  if (!record || m_reader->GetTimeStampRecordSize() < TimeStampRecord::kMinSize) return S_OK;
  const bool locked = CurrentPlay()->GetTimeStampStatus() != 0;
  const bool phase = (w >> 2) & 1;
  const int quality = (LoadBE16(record + 22) >> 8) & 0xF;
  int status = 0;
  if (locked) status = !phase ? 1 : (quality <= 6 ? 2 : 1);
  status |= ((w >> 4) & 1) << 2;
  status |= ((w >> 5) & 1) << 3;
  status |= (~(w >> 6) & 1) << 4;
  status |= (~(w >> 7) & 1) << 5;
  status |= ((w >> 8) & 1) << 6;
  *pnStatus = static_cast<int16_t>(status);
  return S_OK;
}

// The frame of (block, frame) whose record time-stamp data names: burst and linear recordings
// count from the block's trigger.
int32_t CJdPkvdFc::TimeStampFrame(int16_t block, int32_t frame) const {
  const BasePlay* play = CurrentPlay();
  return play->IsBlockRecording() ? frame + play->GetRecFirstFrame(block) : frame;
}

HRESULT CJdPkvdFc::GetTimeStampData(int16_t nBlock, int32_t nFrame, int16_t* pBufLen,
                                    uint8_t* pTimeStamp) {
  if (!pBufLen) return S_OK;
  if (!m_open || !m_reader || !m_reader->HasTimeStamps()) {
    *pBufLen = 0;
    return S_OK;
  }
  const uint16_t size = m_reader->GetTimeStampRecordSize();
  if (!pTimeStamp) {
    *pBufLen = static_cast<int16_t>(size);
    return S_OK;
  }
  const uint8_t* record = m_reader->GetTimeStampRecord(nBlock, TimeStampFrame(nBlock, nFrame));
  // At most the record is copied, and the count copied reported.
  const size_t n = record && *pBufLen > 0 ? std::min<size_t>(static_cast<size_t>(*pBufLen), size) : 0;
  if (n) std::memcpy(pTimeStamp, record, n);
  *pBufLen = static_cast<int16_t>(n);
  return S_OK;
}

HRESULT CJdPkvdFc::SetTimeStampData(int16_t nBlock, int32_t nFrame, int16_t nBufLen,
                                    uint8_t* pTimeStamp) {
  if (!m_open || !m_reader || !m_reader->HasTimeStamps()) return S_OK;
  if (!pTimeStamp || nBufLen != static_cast<int16_t>(m_reader->GetTimeStampRecordSize()))
    RaiseServerError(__LINE__, kErrNotInitialized, "Time stamp data size error.");
  m_reader->SetTimeStampRecord(nBlock, TimeStampFrame(nBlock, nFrame), nBufLen, pTimeStamp);
  return S_OK;
}

}  // namespace jd_pkvd_fc
