// Writing a frame range of the open source into a new recorded file. The range is checked
// before the target is touched; the writer gives the file its name only once it is complete.
#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/src/ServerError.h"
#include "jd_pkvd_fc/magazine/DataMagazine.h"
#include "jd_pkvd_fc/magazine/MediaWriter.h"
#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/JdIPKVDW.h"

namespace jd_pkvd_fc {

namespace {

bool Inside(int64_t v, const Range<long>& r) { return v >= r.first && v <= r.last; }

}  // namespace

void CJdPkvdFc::WriteRange(const std::string& path, int16_t firstBlock, int32_t firstFrame,
                           int16_t lastBlock, int32_t lastFrame) {
  if (!m_reader && !m_media)
    RaiseServerError(__LINE__, kErrNotSupported, "Not support operation.");
  JdIPKVDW writer(path);
  if (m_media)
    writer.WriteScene(*m_media, m_currentSegment, firstFrame, lastFrame);
  else
    writer.Write(*m_reader, firstBlock, firstFrame, lastBlock, lastFrame);
}

HRESULT CJdPkvdFc::WritePkvd(const std::string& path, int32_t nBeg, int32_t nEnd) {
  RequireOpen(__LINE__);
  const Range<long> all = CurrentPlay()->GetPlayRange(-1);
  if (!Inside(nBeg, all) || !Inside(nEnd, all))
    RaiseServerError(__LINE__, kErrNotInitialized, "WritePkvd range error.");
  WriteRange(path, 0, nBeg, 0, nEnd);
  return S_OK;
}

HRESULT CJdPkvdFc::WritePkvd2(const std::string& path, int16_t nBegBlk, int32_t nBegFrm,
                              int16_t nEndBlk, int32_t nEndFrm) {
  RequireOpen(__LINE__);
  if (!m_media && m_reader) m_reader->NormalizeRange(nBegBlk, nBegFrm, nEndBlk, nEndFrm);
  const BasePlay* play = CurrentPlay();
  const int n = play->GetBlockCount();
  if (nBegBlk < 0 || nBegBlk > n - 1 || nEndBlk < nBegBlk || nEndBlk > n - 1)
    RaiseServerError(__LINE__, kErrNotInitialized, "WritePkvd2 block range error.");
  const bool whole = play->IsBlockRecording();
  const Range<long> begin = play->GetPlayRange(whole ? int16_t{-1} : nBegBlk);
  const Range<long> end = play->GetPlayRange(whole ? int16_t{-1} : nEndBlk);
  if (!Inside(nBegFrm, begin) || !Inside(nEndFrm, end))
    RaiseServerError(__LINE__, kErrNotInitialized, "WritePkvd2 frame range error.");
  WriteRange(path, nBegBlk, nBegFrm, nEndBlk, nEndFrm);
  return S_OK;
}

}  // namespace jd_pkvd_fc
