#include "zelov56/FcDL/QvFcDlConverter.h"

#include "zelov56/FcDL/QvPlayValues.h"
#include "zelov56/IF2TT/QvTmsData.h"

namespace zelov56 {

namespace {

constexpr const char* kQvFcDlSource = "FcDL\\QvFcDlConverter";

std::unique_ptr<CPkvFcBase> RequireQvConverter(std::unique_ptr<CPkvFcBase> converter) {
  if (!AsQvConverter(converter.get())) throw ulvoException(kQvFcDlSource, __LINE__, 0, 0, "Not a QV converter.");
  return converter;
}

}  // namespace

CQvFcDlConverter::CQvFcDlConverter(std::unique_ptr<CPkvFcBase> converter, const ServerConfig& config)
    : CFcDlConverter(RequireQvConverter(std::move(converter)), OwnHeader{}), qv_(AsQvConverter(&Base())) {
  const IMclQvReader* reader = AsQvReader(&Base().Engine());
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

void CQvFcDlConverter::TakeTimeStamps(const std::vector<CWkTmsData>& first, const std::vector<CWkTmsData>& second) {
  const QvPkvHed* h = qv_->QvHeader();
  QvGnBlks* blocks = h ? h->GetBlocks() : nullptr;
  if (!blocks) return;
  blocks->ClearStamps();
  blocks->stampsValid = false;
  if (!qv_->QvInfo().StampsUsable()) return;
  blocks->stampsValid = true;
  const int mode = QvPlayValues(*h->GetQvPlay()).RecordMode();
  blocks->TakeStamps(first, second, mode >= 3 && mode <= 5, true);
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

int64_t CQvFcDlConverter::ConvertFrame(int32_t block, int32_t frame, const uint8_t* data, bool firstFrame,
                                       bool forceEvent) {
  return qv_->ConvertFrame(block, frame, data, nullptr, firstFrame, forceEvent ? 1u : 0u, nullptr);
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
