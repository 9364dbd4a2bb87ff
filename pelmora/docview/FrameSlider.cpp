#include "pelmora/docview/FrameSlider.h"

#include <QSlider>

#include <algorithm>
#include <sstream>

namespace pelmora {

class CFrameSliderStandIn::Slider : public QSlider {
 public:
  explicit Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("id1084"));
    setMinimumWidth(200);
  }
};

FrameSliderFactory& frameSliderFactory() {
  static FrameSliderFactory factory;
  return factory;
}

std::unique_ptr<IFrameSlider> CreateFrameSlider(QWidget* parent) {
  if (const auto& factory = frameSliderFactory()) {
    if (auto slider = factory(parent)) return slider;
  }
  return std::make_unique<CFrameSliderStandIn>(parent);
}

CFrameSliderStandIn::CFrameSliderStandIn(QWidget* parent) : slider_(new Slider(parent)) {
  QObject::connect(slider_, &QSlider::valueChanged, slider_, [this](int value) {
    if (showing_) return;
    current_ = Clamp(value);
    if (onChangeFrame) onChangeFrame(current_);
  });
}

CFrameSliderStandIn::~CFrameSliderStandIn() = default;

QWidget* CFrameSliderStandIn::Widget() { return slider_; }

int32_t CFrameSliderStandIn::Clamp(int32_t frame) const {
  return std::clamp(frame, begin_, std::max(begin_, end_));
}

void CFrameSliderStandIn::Show() {
  showing_ = true;
  slider_->setRange(begin_, std::max(begin_, end_));
  slider_->setValue(current_);
  showing_ = false;
}

void CFrameSliderStandIn::PutCurrentFrame(int32_t frame) {
  current_ = Clamp(frame);
  Show();
  if (onChangeFrame) onChangeFrame(current_);
}

void CFrameSliderStandIn::PutSliderEnable(bool enable) {
  enabled_ = enable;
  slider_->setEnabled(enable);
}

void CFrameSliderStandIn::PutThumbVisible(bool visible) { thumbVisible_ = visible; }

void CFrameSliderStandIn::PutSamplingTime(int32_t ms) {
  if (ms >= 0) samplingTime_ = ms;
}

bool CFrameSliderStandIn::SetFrameRange(int32_t begin, int32_t end) {
  begin_ = begin;
  end_ = std::max(begin, end);
  current_ = Clamp(current_);
  Show();
  return true;
}

bool CFrameSliderStandIn::GetRange(int32_t& begin, int32_t& end) const {
  begin = begin_;
  end = std::max(begin_, end_);
  return true;
}

bool CFrameSliderStandIn::SetSubRange(int32_t begin, int32_t end) {
  end = std::max(begin, end);
  if (begin < begin_ || end > end_) return true;  // outside the range: kept as it was
  subBegin_ = begin;
  subEnd_ = end;
  return true;
}

bool CFrameSliderStandIn::SetCurrent(int32_t frame) {
  current_ = Clamp(frame);
  Show();
  return true;
}

bool CFrameSliderStandIn::SetEventFrameList(const std::string& list) {
  eventList_ = list;
  std::istringstream in(list);
  long value = 0;
  return static_cast<bool>(in >> value);
}

bool CFrameSliderStandIn::SetEventFrameList2(const std::string& list) {
  eventList2_ = list;
  return false;
}

bool CFrameSliderStandIn::SetBlockInfo(int16_t, const std::string&) { return true; }

bool CFrameSliderStandIn::SetTrigger(int32_t frame) {
  trigger_ = frame;
  return frame >= begin_ && frame <= std::max(begin_, end_);
}

}  // namespace pelmora
