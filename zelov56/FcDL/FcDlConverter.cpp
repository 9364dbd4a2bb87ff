#include "zelov56/FcDL/FcDlConverter.h"

#include <algorithm>

namespace zelov56 {

namespace {
constexpr const char* kFcDlConverterSource = "FcDL\\FcDlConverter";
}  // namespace

CFcDlConverter::CFcDlConverter(std::unique_ptr<CPkvFcBase> base, const ServerConfig& config)
    : base_(std::move(base)), header_(std::make_unique<Wk1PkvHed>(config)) {}

CFcDlConverter::CFcDlConverter(std::unique_ptr<CPkvFcBase> base, OwnHeader) : base_(std::move(base)) {}

CFcDlConverter::~CFcDlConverter() = default;

size_t CFcDlConverter::AddHeader(const uint8_t* data, size_t size) {
  if (!header_ || header_->complete) return 0;
  return header_->AddData(data, size);
}

bool CFcDlConverter::HeaderComplete() const { return !header_ || header_->complete; }

void CFcDlConverter::SaveHeader(const std::string& path) {
  if (header_) {
    header_->SaveHeaderFile(path);
  } else if (CMclFc& engine = base_->Engine(); engine.header) {
    engine.header->SaveHeaderFile(path);
  }
}

void CFcDlConverter::Prepare() {
  if (header_) base_->Prepare(std::move(header_));
}

const CGnBlks* CFcDlConverter::BlockList() const { return base_->Blocks(); }

void CFcDlConverter::TakeTimeStamps(const std::vector<CWkTmsData>& first, const std::vector<CWkTmsData>& second) {
  CMclFc& engine = base_->Engine();
  WkGnBlks* blocks = engine.header ? engine.header->blocks.get() : nullptr;
  if (!blocks || !engine.info.stampsPresent) return;
  blocks->ClearTimeStamps();
  blocks->timeStamps = true;
  // The camera's record in host order; a record without data is no stamp.
  auto host = [](const CWkTmsData& r) {
    if (!r.valid || r.hexText.empty()) return CWkTmsData();
    CWkTmsData out(r.area.data());
    out.text = r.text;
    out.hexText = r.hexText;
    out.block = r.block;
    out.frame = r.frame;
    return out;
  };
  auto take = [&](const std::vector<CWkTmsData>& list, int32_t block, size_t count, std::vector<CWkTmsData>* rest) {
    std::vector<CWkTmsData> out;
    for (const CWkTmsData& r : list) {
      if (r.block != block) continue;
      if (out.size() < count)
        out.push_back(host(r));
      else if (rest)
        rest->push_back(host(r));
    }
    out.resize(count);
    return out;
  };
  for (int32_t i = 0; i < blocks->GetBlockCount(); ++i) {
    // Block 0's further records are the event stamps of event recordings.
    const bool events = i == 0 && blocks->eventMode;
    const auto a = take(first, i, 3, events ? &blocks->eventStamps : nullptr);
    const auto b = take(second, i, 2, events ? &blocks->eventStamps2 : nullptr);
    blocks->stampSets.push_back({a[0], a[1], a[2], b[0], b[1]});
  }
}

void CFcDlConverter::Begin() { base_->Begin(); }

bool CFcDlConverter::IsFrameSelected(int32_t block, int32_t frame, bool& forceEvent) const {
  return base_->IsFrameSelected(block, frame, forceEvent);
}

int64_t CFcDlConverter::ConvertFrame(int32_t block, int32_t frame, const uint8_t* data, bool firstFrame,
                                     bool forceEvent) {
  return base_->ConvertFrame(block, frame, data, firstFrame, forceEvent);
}

void CFcDlConverter::Finish() {
  textReplaced_ = base_->Finish();
  if (!textReplaced_)
    Warn(ulvoException(kFcDlConverterSource, __LINE__, 0, 0,
                       "Text Chunk Writ Error!!! The AVI keeps the information text it was opened with."));
}

void CFcDlConverter::SetStampRecords(std::vector<CWkTmsData> first, std::vector<CWkTmsData> second) {
  stamps1_ = std::move(first);
  stamps2_ = std::move(second);
}

bool CFcDlConverter::AddHeader(const uint8_t* data, size_t size, size_t& used) {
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

int32_t CFcDlConverter::AddFrames(const uint8_t* data, size_t size) {
  if (started_ && size > 0) frames_.strategy->ConvertPacket(nullptr, frames_, nullptr, data, size);
  return frames_.processed;
}

void* CFcDlConverter::TakeInfo() {
  if (frames_.previews == previewsTaken_) return nullptr;
  previewsTaken_ = frames_.previews;
  return frames_.lastPreview;
}

void CFcDlConverter::End() {
  if (!started_) return;
  if (frames_.Done()) Finish();
  Close();
}

ImcConverterFactory FcDlConverterFactory(const ServerConfig& config) {
  const ServerConfig* c = &config;
  return [c](const CFcParams& params, const std::string&, const ImcConverterKind& kind) -> std::unique_ptr<IImcConverter> {
    if (kind.className != "Wk1FcSDC" && kind.className != "Wk1FcGPU") return nullptr;
    return std::make_unique<CFcDlConverter>(MakeWk1Converter(params, *c), *c);
  };
}

}  // namespace zelov56
