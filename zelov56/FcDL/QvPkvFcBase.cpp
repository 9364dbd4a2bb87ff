#include "zelov56/FcDL/QvPkvFcBase.h"

#include <algorithm>
#include <cstring>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "zelov56/FcDL/QvFileInfo.h"
#include "zelov56/FcDL/QvPkvProp.h"
#include "zelov56/FcDL/QvPlayValues.h"
#include "zelov56/IF2TT/QvTmsData.h"
#include "zelov56/MCL/MclConv.h"

namespace zelov56 {

template <class FcBase>
CQvPkvFc<FcBase>::CQvPkvFc(const CFcParams& params, std::unique_ptr<CMclFc> reader)
    : FcBase(params, std::move(reader)) {}

template <class FcBase>
void CQvPkvFc<FcBase>::Open(std::unique_ptr<QvPkvHed> header) {
  reader().TakeHeader(std::move(header));
  this->OpenEngine();
  reader().BindEngine();  // stamp layout, displayed size, frame information
  const QvPkvHed& h = *reader().QvHeader();
  this->OpenOutput(h.GetPlay()->GetLiveFlip(), h.GetFsz()->GetFrameRate(), reader().TimeStampFlag());
  qvSi_ = std::make_unique<QvSI>(this->params_);
}

template <class FcBase>
const CGnBlks* CQvPkvFc<FcBase>::Blocks() const {
  const QvPkvHed* h = reader().QvHeader();
  return h ? h->GetBlocks() : nullptr;
}

template <class FcBase>
bool CQvPkvFc<FcBase>::NeedsAutoWhite() const {
  return QvPlayValues(*reader().QvHeader()->GetQvPlay()).WhiteBalanceMode() == 0;
}

template <class FcBase>
void CQvPkvFc<FcBase>::PrepareSuperimposition() {
  qvSi_->Prepare(*reader().QvHeader(), this->devWidth_, this->devHeight_);
}

template <class FcBase>
void CQvPkvFc<FcBase>::LoadFrame(int32_t block, int32_t frame, const uint8_t* data) {
  reader().SetRecord(data, block, frame);
}

template <class FcBase>
const uint8_t* CQvPkvFc<FcBase>::DecodeStamp(const uint8_t* record, uint8_t* out) {
  const QvStampLayout& l = Stamps();
  if (!l.present || record == nullptr) return nullptr;
  const QvPkvHed& h = *reader().QvHeader();
  const uint32_t length = StampReadLength();
  // A stamp after the image is read in pieces of the header's piece size, from the part the
  // header's stamp index names; one before it is read from its start.
  const uint32_t piece = l.after ? h.HeaderWord(38) : 0;
  const uint32_t index = l.after ? (h.HeaderWord(40) >> 12) & 3u : 0;
  // Nothing is read past the record's block.
  if (!QvStampReadFits(length, piece, index, l.blockBytes)) return nullptr;
  const uint8_t* decoded = reader().QvInfo().DecodeStamp(length, piece, index, l.Block(record));
  if (decoded == nullptr || length < kQvTmsBytes) return nullptr;
  const CQvTmsData stamp(decoded);
  std::memcpy(out, stamp.record.data(), kQvTmsBytes);
  return out;
}

template <class FcBase>
int64_t CQvPkvFc<FcBase>::ConvertFrame(int32_t block, int32_t frame, const uint8_t* data, const uint8_t* second,
                                       bool retry, uint32_t arg, const uint8_t* alternative) {
  FrameRecords records;
  records.data = data;
  records.second = second;
  records.alternative = alternative;
  records.arg = arg;
  // Recordings that carry no white balance take it from the first frame.
  return this->DevelopFrame(block, frame, records, retry && NeedsAutoWhite());
}

template <class FcBase>
void CQvPkvFc<FcBase>::MarkFrame(FcPicture& picture, int32_t block, int32_t frame, const FrameRecords& records) {
  uint8_t stamp1[kQvTmsBytes], stamp2[kQvTmsBytes];
  const uint8_t* s1 = DecodeStamp(records.alternative ? records.alternative : records.data, stamp1);
  const uint8_t* s2 = records.second ? DecodeStamp(records.second, stamp2) : nullptr;
  QvFrameInfo& info = reader().QvInfo();
  const QvGnBlks* blocks = reader().QvHeader()->GetBlocks();
  info.SetFrame(block, frame, blocks ? blocks->StampA3(block) : nullptr, s1, s2, blocks, records.arg);
  info.Compute(false);
  if (!qvSi_->DrawFlag()) return;
  if (this->params_.FcSiType != 0) qvSi_->UpdateFrame(info, frame);
  if (this->params_.FcSiIrigLockEV2) qvSi_->UpdateLock(info, info.UseSecondReference());
  this->DrawOver(picture, *qvSi_);
}

template <class FcBase>
std::string CQvPkvFc<FcBase>::InfoText(bool chunkForm) const {
  const QvPkvHed* h = reader().QvHeader();
  if (!h || !h->GetQvPlay() || !h->GetQvFsz()) return {};
  QvPropSources s;
  s.header = h;
  s.info = &reader().QvInfo();
  s.params = this->params_;
  s.width = this->outWidth_;
  s.height = this->outHeight_;
  s.colour = this->engine_->Engine();
  if (this->writer_) {
    s.fileType = this->writer_->Extension();
    std::string text;
    if (this->writer_->Shared().GetCodecDescription(text)) s.codecName = text;
    if (this->writer_->Shared().GetFourCC(text)) s.fccHandler = text;
    long quality = 0;
    if (this->writer_->Shared().GetQuality(quality)) s.quality = static_cast<int32_t>(quality);
    s.fileInformation = QvFileInformationText(this->writer_->Extension(), *h, this->params_, chunkForm);
  }
  std::unique_ptr<CPkvPropQv> prop;
  switch (reader().Model()) {
    case QvModel::kQv5_P1V1:
    case QvModel::kQv5_B1S4: prop = std::make_unique<CPkvCnvInfoQv5>(); break;
    case QvModel::kQv8: prop = std::make_unique<CPkvCnvInfoQv8>(); break;
    default: prop = std::make_unique<CPkvCnvInfoQv>(); break;
  }
  prop->SetAviChunk(chunkForm);
  return prop->MakeConversionText(s);
}

template class CQvPkvFc<CFcSDC>;
template class CQvPkvFc<CFcGPU>;

std::unique_ptr<CPkvFcBase> MakeQvConverter(const std::string& name, const CFcParams& p, const ServerConfig& c) {
  if (name == "Qv1FcSDC") return std::make_unique<Qv1FcSDC>(p, c);
  if (name == "Qv1FcGPU") return std::make_unique<Qv1FcGPU>(p, c);
  if (name == "Qv3FcSDC") return std::make_unique<Qv3FcSDC>(p, c);
  if (name == "Qv3FcGPU") return std::make_unique<Qv3FcGPU>(p, c);
  if (name == "Qv5_P1V1FcSDC") return std::make_unique<Qv5_P1V1FcSDC>(p, c);
  if (name == "Qv5_P1V1FcGPU") return std::make_unique<Qv5_P1V1FcGPU>(p, c);
  if (name == "Qv5_B1S4FcSDC") return std::make_unique<Qv5_B1S4FcSDC>(p, c);
  if (name == "Qv5_B1S4FcGPU") return std::make_unique<Qv5_B1S4FcGPU>(p, c);
  if (name == "Qv8FcSDC") return std::make_unique<Qv8FcSDC>(p, c);
  if (name == "Qv8FcGPU") return std::make_unique<Qv8FcGPU>(p, c);
  return nullptr;
}

std::unique_ptr<CPkvFcBase> MakeQvConverter(const CFcParams& p, const std::string& modelText,
                                            const std::string& headText, const ServerConfig& c) {
  const std::optional<QvModel> model = QvModelOf(modelText, headText);
  if (!model) return nullptr;
  return MakeQvConverter(std::string(QvModelName(*model)) + (QvGraphicsCard(p.FcType) ? "FcGPU" : "FcSDC"), p, c);
}

QvPkvFc* AsQvConverter(CPkvFcBase* converter) { return dynamic_cast<QvPkvFc*>(converter); }

}  // namespace zelov56
