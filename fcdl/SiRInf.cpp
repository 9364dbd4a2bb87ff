#include "fcdl/SiRInf.h"

#include <exception>
#include <string>

#include "common/DebugLog.h"
#include "platform/gdi/DeviceContext.h"

namespace fcdl {

namespace gdi = platform::gdi;

namespace {

constexpr const char* kSource = "fcdl\\SiRInf";

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kLightCyan = 0x00FFFF80;
constexpr COLORREF kYellow = 0x0000FFFF;
constexpr COLORREF kBlue = 0x00FF0000;

constexpr int kPartHeights[kSiSizeClasses] = {16, 24, 36, 72};
constexpr int kEventLabelHeights[kSiSizeClasses] = {16, 24, 40, 80};

struct Part {
  std::array<int, kSiSizeClasses> widths;
  COLORREF text;
  COLORREF back;
  int weight = 400;
  int italic = 0;
  int fontSource = 0;
  const int* heights = kPartHeights;
};

SiRecords Records(const Part& p) {
  SiRecords out;
  for (int c = 0; c < kSiSizeClasses; ++c) {
    out[c] = SiRecord{0, 0, p.widths[c], p.text, p.back, p.weight, p.italic, p.fontSource, p.heights[c]};
  }
  return out;
}

SiTemplate Text(const char* label, const char* value, std::array<int, 4> labelWidths,
                std::array<int, 4> valueWidths, COLORREF valueText = kLightCyan) {
  return {label, value, Records({labelWidths, kWhite, kBlack}), Records({valueWidths, valueText, kBlack})};
}

std::unique_ptr<SiRItem> CreateItem(int index, const SiTemplate& t) {
  if (index == SiRInf::kEventMarkItem) return RIElps::Create(t);
  if (index == SiRInf::kCommentItem) return RIRMsg::Create(t);
  return RIText::Create(t);
}

}  // namespace

const std::array<SiTemplate, 12>& SiItemTemplates() {
  static const std::array<SiTemplate, 12> kTemplates = {{
      {"Event Mark", "*", Records({{0, 0, 0, 0}, kBlack, kBlack, 0, 0, 0, kEventLabelHeights}),
       Records({{14, 21, 32, 63}, kBlack, kYellow})},
      Text("Frame", "*******", {36, 54, 81, 162}, {84, 126, 189, 378}),
      Text("Trigger Time", "****/**/** **:**:**", {60, 90, 135, 270}, {132, 198, 297, 594}),
      Text("Trigger", "****", {36, 54, 81, 162}, {48, 72, 108, 216}),
      Text("Scene", "****", {36, 54, 81, 162}, {36, 54, 81, 162}),
      Text("ID", "*", {12, 18, 27, 54}, {18, 27, 40, 81}, kYellow),
      {"vey", "----", Records({{30, 45, 68, 135}, kBlue, kWhite, 700}),
       Records({{48, 72, 108, 216}, kBlack, kWhite, 500, 1})},
      Text("Shutter", "****", {42, 63, 95, 189}, {42, 63, 94, 189}),
      Text("Rec", "****", {24, 36, 54, 108}, {36, 54, 81, 162}),
      Text("CID", "", {18, 27, 41, 81}, {30, 45, 67, 135}),
      {"Nickname", "----", Records({{68, 102, 153, 306}, kWhite, kBlack, 400, 0, 1}),
       Records({{174, 261, 391, 783}, kLightCyan, kBlack, 400, 0, 1})},
      Text("comment", "----", {0, 0, 0, 0}, {0, 0, 0, 0}),
  }};
  return kTemplates;
}

SiRInf::SiRInf() {
  const auto& templates = SiItemTemplates();
  for (int i = 0; i < kItems; ++i) {
    items_[i] = CreateItem(i, templates[i]);
    raw_[i] = items_[i].get();
  }
  eventInfo.marksOnly = 1;
}

SiRInf::~SiRInf() = default;

RIRMsg* SiRInf::Comment() const { return static_cast<RIRMsg*>(items_[kCommentItem].get()); }

void SiRInf::ReplaceItem(int index, std::unique_ptr<SiRItem> item) {
  if (index < 0 || index >= kItems) return;
  // The comment slot holds only a comment.
  if (index == kCommentItem && item && !dynamic_cast<RIRMsg*>(item.get())) return;
  items_[index] = std::move(item);
  raw_[index] = items_[index].get();
}

void SiRInf::SetTarget(gdi::DC* dc, int32_t width, int32_t height) {
  target_ = dc;
  targetWidth_ = width;
  targetHeight_ = height;
  Layout(width, height);
}

void SiRInf::Layout(int32_t width, int32_t height) {
  const SiRItem* first = items_[0].get();
  const int c = SiClass(first ? first->sizeClass : 0);
  // Each row fills from the right edge leftwards: value, then label.
  int64_t cursor = width;
  for (int i = 0; i <= 5; ++i) {
    SiRItem* item = items_[i].get();
    if (!item) continue;
    item->values[c].x = static_cast<int32_t>(cursor - item->values[c].width);
    item->labels[c].x = item->values[c].x - item->labels[c].width;
    cursor = item->labels[c].x;
  }
  cursor = width;
  for (int i = 6; i <= 10; ++i) {
    SiRItem* item = items_[i].get();
    if (!item) continue;
    item->values[c].x = static_cast<int32_t>(cursor - item->values[c].width);
    item->labels[c].x = item->values[c].x - item->labels[c].width;
    cursor = item->labels[c].x;
    const int32_t y = height - item->Label().height;
    item->SetTop(y, y);
  }
  if (RIRMsg* comment = Comment()) comment->SetArea(width, height, Board(), Bottom());
}

void SiRInf::BuildDrawList() {
  drawList_.Clear();
  if (RIRMsg* comment = Comment()) comment->Emit(drawList_);
  // The event-mark item adds nothing: the event marks draw its state.
  for (int i = 1; i <= 10; ++i) {
    if (items_[i]) items_[i]->Emit(drawList_);
  }
}

bool SiRInf::Draw() {
  return Guarded([this] {
    BuildDrawList();
    if (!target_) return;
    drawList_.DrawAll(target_);
    // The marks and the picture go by the size of the frame drawn on; a board that was
    // never given one uses the converted frame's.
    const bool sized = targetWidth_ > 0 && targetHeight_ > 0;
    const int32_t width = sized ? targetWidth_ : frameWidth;
    const int32_t height = sized ? targetHeight_ : frameHeight;
    eventInfo.right = width;
    eventInfo.height = height;
    eventInfo.Draw(*target_);
    DrawPicture(width, height);
  });
}

bool SiRInf::Guarded(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const ulvo::ulvoException& e) {
    ReportDrawFailure(e);
  } catch (const std::exception& e) {
    ReportDrawFailure(ulvo::ulvoException(kSource, __LINE__, 0, 0, std::string("superimpose draw error: ") + e.what()));
  } catch (...) {
    ReportDrawFailure(ulvo::ulvoException(kSource, __LINE__, 0, 0, "superimpose draw error."));
  }
  return false;
}

void SiRInf::ReportDrawFailure(const ulvo::ulvoException& error) {
  pelmora::SdbgLog::Instance().Write(std::string(error.file ? error.file : "") + " line:" + std::to_string(error.line) +
                                     ", " + error.message);
  if (onError_) onError_(error);
}

gdi::POINT SiRInf::PicturePosition(int32_t width, int32_t height) const {
  const int32_t pw = picture_ ? picture_->width() : 0;
  const int32_t ph = picture_ ? picture_->height() : 0;
  const int32_t m = pictureMargin;
  switch (pictureCorner) {
    case 1: return {m, m};
    case 2: return {m, height - m - ph};
    case 3: return {width - m - pw, m};
    case 4: return {width - m - pw, height - m - ph};
    default: return {0, 0};
  }
}

void SiRInf::DrawPicture(int32_t width, int32_t height) {
  if (!pictureSwitch || width == 0 || height == 0 || !picture_) return;
  // A picture larger than the frame is not drawn.
  if (picture_->width() > width || picture_->height() > height) return;
  const gdi::POINT at = PicturePosition(width, height);
  gdi::DC source;
  source.SelectObject(picture_.get());
  target_->BitBlt(at.x, at.y, picture_->width(), picture_->height(), &source, 0, 0, gdi::SRCCOPY);
  source.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
}

}  // namespace fcdl
