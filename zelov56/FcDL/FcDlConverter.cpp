#include "zelov56/FcDL/FcDlConverter.h"

#include <algorithm>
#include <cstring>

#include "ulvolib/Utility/DebugOutput.h"

namespace zelov56 {

CFcDlConverter::CFcDlConverter(std::unique_ptr<CPkvFcBase> base, const ServerConfig& config)
    : base_(std::move(base)), header_(std::make_unique<Wk1PkvHed>(config)) {}

CFcDlConverter::~CFcDlConverter() = default;

bool CFcDlConverter::AddHeader(const uint8_t* data, size_t size, size_t& used) {
  used = header_->AddData(data, size);
  if (!header_->complete) return false;
  Start();
  return true;
}

void CFcDlConverter::SetStampRecords(std::vector<CWkTmsData> first, std::vector<CWkTmsData> second) {
  stamps1_ = std::move(first);
  stamps2_ = std::move(second);
}

void CFcDlConverter::FillStampSets() {
  CMclFc& engine = base_->Engine();
  WkGnBlks* blocks = engine.header ? engine.header->blocks.get() : nullptr;
  if (!blocks || !engine.info.stampsPresent) return;
  blocks->ClearTimeStamps();
  blocks->timeStamps = true;
  auto take = [](const std::vector<CWkTmsData>& list, int32_t block, size_t count, std::vector<CWkTmsData>* rest) {
    std::vector<CWkTmsData> out;
    for (const CWkTmsData& r : list) {
      if (r.block != block) continue;
      if (out.size() < count) {
        CWkTmsData copy = r;
        copy.valid = r.valid && !r.hexText.empty();  // a record without data is no stamp
        out.push_back(copy);
      } else if (rest) {
        rest->push_back(r);
      }
    }
    out.resize(count);
    return out;
  };
  for (int32_t i = 0; i < blocks->GetBlockCount(); ++i) {
    // Block 0's further records are the event stamps of event recordings.
    const bool events = i == 0 && blocks->eventMode;
    const auto a = take(stamps1_, i, 3, events ? &blocks->eventStamps : nullptr);
    const auto b = take(stamps2_, i, 2, events ? &blocks->eventStamps2 : nullptr);
    blocks->stampSets.push_back({a[0], a[1], a[2], b[0], b[1]});
  }
}

void CFcDlConverter::Start() {
  const CFcParams& p = base_->Params();
  base_->Prepare(std::move(header_));
  FillStampSets();
  const WkGnBlks* blocks = base_->Header()->blocks.get();
  total_ = blocks ? std::max(blocks->GetSaveFrameTotal(), 0) : 0;
  block_ = blocks ? blocks->NextSaveBlock(0) : -1;
  if (block_ >= 0) std::tie(frame_, blockEnd_) = blocks->GetSaveRange(block_);
  feed_ = std::make_unique<CFcFrameFeed>(base_->GetRawFrameSize(), total_, [this](const uint8_t* f) { Frame(f); });
  const int32_t t = p.FcFileType;
  previewInterval_ = (t == 6 || t == 7 || t == 8) ? 0 : p.FcPRate;
  base_->Begin();
  started_ = true;
}

void CFcDlConverter::WriteHeaderFile(const std::string& path) {
  std::string target = path;
  const std::string suffix = ".pkh";
  if (target.size() > suffix.size() && target.compare(target.size() - suffix.size(), suffix.size(), suffix) == 0) {
    const std::string stem = target.substr(0, target.size() - suffix.size());
    const size_t slash = stem.rfind('/');
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
      target = stem.substr(0, dot) + suffix;
  }
  CMclFc& engine = base_->Engine();
  if (engine.header) engine.header->SaveHeaderFile(target);
}

void CFcDlConverter::Frame(const uint8_t* data) {
  if (base_->IsFrameSelected(block_, frame_)) {
    bytesWritten_ += static_cast<uint64_t>(std::max<int64_t>(base_->ConvertFrame(block_, frame_, data, processed_ == 0), 0));
    ++written_;
    if (previewInterval_ != 0 && written_ % previewInterval_ == 0) {
      base_->CopyPreview();
      previewReady_ = true;
    }
  }
  ++frame_;
  ++processed_;
  if (processed_ >= total_) return;
  if (frame_ > blockEnd_) {
    const WkGnBlks* blocks = base_->Header()->blocks.get();
    block_ = blocks->NextSaveBlock(block_ + 1);
    if (block_ < 0) {
      total_ = processed_;  // the block list holds no further frames
      feed_->SetTotal(total_);
      return;
    }
    std::tie(frame_, blockEnd_) = blocks->GetSaveRange(block_);
  }
}

int32_t CFcDlConverter::AddFrames(const uint8_t* data, size_t size) {
  if (started_) feed_->Add(data, size);  // whole frames straight from the reply
  return processed_;
}

bool CFcDlConverter::Done() const { return started_ && processed_ >= total_; }

void CFcDlConverter::Finish() {
  if (!started_) return;
  if (processed_ >= total_) textReplaced_ = base_->Finish();
  base_->Close();
}

void* CFcDlConverter::TakeInfo() {
  if (!previewReady_) return nullptr;
  previewReady_ = false;
  return base_->Preview().Data();
}

ImcConverterFactory FcDlConverterFactory(const ServerConfig& config) {
  const ServerConfig* c = &config;
  return [c](const CFcParams& params, const std::string&, const ImcConverterKind& kind) -> std::unique_ptr<IImcConverter> {
    if (kind.className != "Wk1FcSDC" && kind.className != "Wk1FcGPU") return nullptr;
    return std::make_unique<CFcDlConverter>(MakeWk1Converter(params, *c), *c);
  };
}

}  // namespace zelov56
