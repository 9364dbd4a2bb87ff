#include "zelov56/FcDL/QvFcDlConverter.h"

#include "zelov56/FcDL/QvPlayValues.h"
#include "zelov56/IF2TT/QvTmsData.h"

namespace zelov56 {

namespace {

constexpr const char* kQvFcDlSource = "FcDL\\QvFcDlConverter";

}  // namespace

CQvFcDlConverter::CQvFcDlConverter(std::unique_ptr<CPkvFcBase> converter, const ServerConfig& config)
    : base_(std::move(converter)), qv_(AsQvConverter(base_.get())) {
  if (!qv_) throw ulvoException(kQvFcDlSource, __LINE__, 0, 0, "Not a QV converter.");
  const IMclQvReader* reader = AsQvReader(&base_->Engine());
  header_ = MakeQvHeader(reader ? reader->Model() : QvModel::kQv1, config);
}

CQvFcDlConverter::~CQvFcDlConverter() = default;

size_t CQvFcDlConverter::AddHeader(const uint8_t* data, size_t size) {
  if (!header_ || header_->complete) return 0;
  return header_->Append(data, size);
}

bool CQvFcDlConverter::HeaderComplete() const { return !header_ || header_->complete; }

void CQvFcDlConverter::SaveHeader(const std::string& path) {
  const QvPkvHed* h = header_ ? header_.get() : qv_->QvHeader();
  if (!h) throw ulvoException(kQvFcDlSource, __LINE__, 0, 0, "Pkvd Header Save Failed ! no header");
  h->Save(path);
}

void CQvFcDlConverter::Prepare() {
  if (header_) qv_->Open(std::move(header_));
}

const CGnBlks* CQvFcDlConverter::BlockList() const {
  const QvPkvHed* h = qv_->QvHeader();
  return h ? h->GetBlocks() : nullptr;
}

void CQvFcDlConverter::TakeTimeStamps(const std::vector<CWkTmsData>& first, const std::vector<CWkTmsData>& second) {
  const QvPkvHed* h = qv_->QvHeader();
  QvGnBlks* blocks = h ? h->GetBlocks() : nullptr;
  if (!blocks) return;
  blocks->ClearStamps();
  blocks->stampsValid = false;
  blocks->eventStampsA.clear();
  blocks->eventStampsB.clear();
  if (!qv_->QvInfo().StampsUsable()) return;
  blocks->stampsValid = true;
  auto stamp = [](const CWkTmsData& r) {
    if (r.text.empty()) return CQvTmsData();
    const TmsReplyRecord answer(r.text);
    return answer.stampRead ? CQvTmsData(answer.data.data()) : CQvTmsData();
  };
  auto of = [&](const std::vector<CWkTmsData>& list, int32_t block) {
    std::vector<CQvTmsData> out;
    for (const CWkTmsData& r : list)
      if (r.block == block) out.push_back(stamp(r));
    return out;
  };
  for (int32_t b = 0; b < blocks->GetBlockCount(); ++b) {
    const std::vector<CQvTmsData> a = of(first, b), s = of(second, b);
    QvGnBlks::StampRow& row = blocks->Stamps(b);
    if (a.size() > 0) row[0] = a[0];
    if (a.size() > 1) row[1] = a[1];
    if (s.size() > 0) row[2] = s[0];
    if (s.size() > 1) row[3] = s[1];
    if (a.size() > 2) row[4] = a[2];
  }
  const int mode = QvPlayValues(*h->GetQvPlay()).RecordMode();
  if (mode >= 3 && mode <= 5) {
    const std::vector<CQvTmsData> a = of(first, 0), s = of(second, 0);
    for (size_t i = 3; i < a.size(); ++i) blocks->eventStampsA.push_back(a[i]);
    for (size_t i = 2; i < s.size(); ++i) blocks->eventStampsB.push_back(s[i]);
  }
}

StFcQVstandard* CQvFcDlConverter::FrameStrategy(FcFramesRecord& f) {
  const QvPkvHed* h = qv_->QvHeader();
  strategy_.reset();
  if (!h) return nullptr;
  strategy_ = MakeQvFrameStrategy(ChooseQvFrameStrategy(*h, qv_->QvInfo()), *qv_);
  if (!strategy_) return nullptr;
  if (f.feed) f.feed->SetTotal(strategy_->RecordsToFetch(f));
  return strategy_.get();
}

void CQvFcDlConverter::Begin() { qv_->BeginQv(); }

bool CQvFcDlConverter::IsFrameSelected(int32_t block, int32_t frame, bool& forceEvent) const {
  forceEvent = false;
  return qv_->Selected(block, frame);
}

int64_t CQvFcDlConverter::ConvertFrame(int32_t block, int32_t frame, const uint8_t* data, bool firstFrame,
                                       bool forceEvent) {
  return qv_->ConvertFrame(block, frame, data, nullptr, firstFrame, forceEvent ? 1u : 0u, nullptr);
}

void CQvFcDlConverter::Finish() {
  CFcDstFile* writer = base_->Writer();
  if (!writer) return;
  const CFcParams& p = base_->Params();
  if (p.FcTxtOut) writer->WriteText(qv_->QvInfoText(false));
  if (!writer->IsAvi()) return;
  if (!writer->ReplaceText(qv_->QvInfoText(true)))
    Warn(ulvoException(kQvFcDlSource, __LINE__, 0, 0,
                       "Text Chunk Writ Error!!! The AVI keeps the information text it was opened with."));
}

void CQvFcDlConverter::SetStampRecords(std::vector<CWkTmsData> first, std::vector<CWkTmsData> second) {
  stamps1_ = std::move(first);
  stamps2_ = std::move(second);
}

bool CQvFcDlConverter::AddHeader(const uint8_t* data, size_t size, size_t& used) {
  used = AddHeader(data, size);
  if (!HeaderComplete()) return false;
  if (!started_) {
    Prepare();
    const int32_t t = base_->Params().FcFileType;
    frames_.Start(*this, (t == 6 || t == 7 || t == 8) ? 0 : base_->Params().FcPRate);
    frames_.strategy = &standard_;
    if (StFcQVstandard* own = FrameStrategy(frames_)) frames_.strategy = own;
    TakeTimeStamps(stamps1_, stamps2_);
    Begin();
    started_ = true;
  }
  return true;
}

int32_t CQvFcDlConverter::AddFrames(const uint8_t* data, size_t size) {
  if (started_ && size > 0) frames_.strategy->ConvertPacket(nullptr, frames_, nullptr, data, size);
  return frames_.processed;
}

void CQvFcDlConverter::End() {
  if (!started_) return;
  if (frames_.Done()) Finish();
  Close();
}

ImcConverterFactory QvFcDlConverterFactory(const ServerConfig& config) {
  const ServerConfig* c = &config;
  return [c](const CFcParams& params, const std::string&, const ImcConverterKind& kind) -> std::unique_ptr<IImcConverter> {
    std::unique_ptr<CPkvFcBase> converter = MakeQvConverter(kind.className, params, *c);
    if (!converter) return nullptr;
    return std::make_unique<CQvFcDlConverter>(std::move(converter), *c);
  };
}

}  // namespace zelov56
