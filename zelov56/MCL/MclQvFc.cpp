#include "zelov56/MCL/MclQvFc.h"

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/ConverterFactory.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace zelov56 {

namespace {

constexpr const char* kQvReaderSource = "MCL\\MclQvFc";

}  // namespace

template <class Base>
CMclQvFc<Base>::CMclQvFc(const CFcParams& p, const ServerConfig& c, QvModel model)
    : Base(p, c), model_(model), qvHeader_(MakeQvHeader(model, c)), qvFrameBuffer_(MakeQvFrameBuffer(model)),
      qvInfo_(MakeQvFrameInfo(model)) {}

template <class Base>
void CMclQvFc<Base>::_open() {
  this->engine.reset();
  const int32_t type = QvEngineClass(this->params.FcType);
  try {
    this->engine = jd_pkvd_fc::CreateConverter(QvConverterSource(*qvHeader_), type);
  } catch (const ulvoException& e) {
    if (this->IsCard())
      ulvo::DebugOutput(" ulvo Exception occured. Error = %d (%s), OS Error = %d, File = %s, Line = %d\n", e.code,
                        e.message.c_str(), e.osError, e.file ? e.file : "", e.line);
    throw;
  } catch (...) {
    if (this->IsCard()) ulvo::DebugOutput("QvFcGPU::_open() Exception occured catch(...)\n");
    throw;
  }
}

template <class Base>
void CMclQvFc<Base>::Open(std::unique_ptr<QvPkvHed> header) {
  TakeHeader(std::move(header));
  _open();
  BindEngine();
}

template <class Base>
void CMclQvFc<Base>::TakeHeader(std::unique_ptr<QvPkvHed> header) {
  this->reset();
  if (!header || !header->complete || !header->GetQvGen() || !header->GetQvPlay() || !header->GetQvFsz() ||
      !header->GetBlocks())
    throw ulvoException(kQvReaderSource, __LINE__, 29, 0, "CMclFc : no recording header.");
  qvHeader_ = std::move(header);
  stamps_ = {};
}

template <class Base>
void CMclQvFc<Base>::BindEngine() {
  this->chromaCleared = false;
  timeStampWord_ = qvHeader_->TimeStampWord();
  const jd_pkvd_fc::QvFsz* fsz = qvHeader_->GetQvFsz();
  this->width = static_cast<int16_t>(fsz->GetWidth());
  this->height = static_cast<int16_t>(fsz->GetHeight());
  this->bits = static_cast<int16_t>(fsz->GetPixelBitLength());
  const uint32_t record = raw_frame_bytes();
  if (record == 0 || record > qvFrameBuffer_->size) {
    this->reset();
    throw ulvoException(kQvReaderSource, __LINE__, 26, 0, "CMclFc : frame larger than the frame buffer.");
  }
  try {
    stamps_ = QvStampLayout::Of(timeStampWord_, TimeStampBlockBytes(), record);
  } catch (...) {
    this->reset();
    throw;
  }
  this->flag = stamps_.present;
  const int mounting = this->engine->baseRotate;
  if (mounting == 90 || mounting == 270)
    this->display = std::make_unique<CDispImgSizeQV8>();
  else
    this->display = std::make_unique<fcdl::CDispImgSize>();
  this->apply_rotation(qvHeader_->GetQvPlay()->GetLiveRotate());
  qvInfo_->Attach(qvHeader_->GetQvGen(), qvHeader_->GetQvPlay(), fsz, qvHeader_->GetBlocks());
  qvInfo_->SetStampsUsable(stamps_.present);
  qvInfo_->AllocDecodeBuffer(InfoStampBytes());
}

template <class Base>
uint32_t CMclQvFc<Base>::raw_frame_bytes() const {
  const jd_pkvd_fc::QvFsz* fsz = qvHeader_ ? qvHeader_->GetQvFsz() : nullptr;
  return fsz ? fsz->GetFrameLength() : 0;
}

template <class Base>
uint32_t CMclQvFc<Base>::TimeStampBlockBytes() const {
  const jd_pkvd_fc::QvFsz* fsz = qvHeader_ ? qvHeader_->GetQvFsz() : nullptr;
  const uint32_t depth = fsz ? static_cast<uint32_t>(fsz->GetPixelBitLength()) : 0;
  return (depth * QvStampPixels(model_)) >> 3;
}

template <class Base>
bool CMclQvFc<Base>::Matches(const QvPkvHed& h) const {
  const jd_pkvd_fc::QvFsz* fsz = h.GetQvFsz();
  if (!this->engine || !fsz) return false;
  return fsz->GetWidth() == this->width && fsz->GetHeight() == this->height &&
         fsz->GetPixelBitLength() == this->bits && (h.TimeStampWord() != 0) == stamps_.present;
}

template <class Base>
void CMclQvFc<Base>::SetRecord(const uint8_t* record, int32_t block, int32_t frame) {
  const uint32_t bytes = raw_frame_bytes() - stamps_.blockBytes;
  this->set_frame(record + stamps_.imageOffset, bytes, block, frame);
}

template class CMclQvFc<CMclFcSDC>;
template class CMclQvFc<CMclFcGPU>;

std::unique_ptr<CMclFc> MakeMclQvFc(const CFcParams& params, const std::string& modelText,
                                    const std::string& headText, const ServerConfig& config) {
  const std::optional<QvModel> model = QvModelOf(modelText, headText);
  if (!model) return nullptr;
  const bool card = QvGraphicsCard(params.FcType);
  switch (*model) {
    case QvModel::kQv1:
      if (card) return std::make_unique<CMclQv1FcGPU>(params, config);
      return std::make_unique<CMclQv1FcSDC>(params, config);
    case QvModel::kQv3:
      if (card) return std::make_unique<CMclQv3FcGPU>(params, config);
      return std::make_unique<CMclQv3FcSDC>(params, config);
    case QvModel::kQv5_P1V1:
      if (card) return std::make_unique<CMclQv5_P1V1FcGPU>(params, config);
      return std::make_unique<CMclQv5_P1V1FcSDC>(params, config);
    case QvModel::kQv5_B1S4:
      if (card) return std::make_unique<CMclQv5_B1S4FcGPU>(params, config);
      return std::make_unique<CMclQv5_B1S4FcSDC>(params, config);
    case QvModel::kQv8:
      if (card) return std::make_unique<CMclQv8FcGPU>(params, config);
      return std::make_unique<CMclQv8FcSDC>(params, config);
  }
  return nullptr;
}

CMclQvFcSDC* AsQvSDC(CMclFc* fc) { return dynamic_cast<CMclQvFcSDC*>(fc); }
CMclQvFcGPU* AsQvGPU(CMclFc* fc) { return dynamic_cast<CMclQvFcGPU*>(fc); }
IMclQvReader* AsQvReader(CMclFc* fc) { return dynamic_cast<IMclQvReader*>(fc); }

}  // namespace zelov56
