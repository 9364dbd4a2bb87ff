#include "platform/vfw/qt/CodecDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdlib>
#include <cstring>

namespace platform::vfw {

CodecDialog::CodecDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Video Compression"));
  auto* form = new QFormLayout;
  codec_ = new QComboBox(this);
  codec_->setObjectName("codec");
  ICINFO info;
  for (uint32_t i = 0; ICInfo(ICTYPE_VIDEO, i, &info); ++i) {
    handlers_.push_back(info.fccHandler);
    codec_->addItem(QString::fromStdString(info.szDescription));
  }
  form->addRow(tr("Compressor:"), codec_);
  quality_ = new QSpinBox(this);
  quality_->setObjectName("quality");
  quality_->setRange(1, 100);
  quality_->setValue(75);
  form->addRow(tr("Compression quality:"), quality_);
  keyFrames_ = new QCheckBox(tr("Key frame every"), this);
  keyFrames_->setObjectName("keyFrames");
  keyEvery_ = new QSpinBox(this);
  keyEvery_->setObjectName("keyEvery");
  keyEvery_->setRange(1, 9999);
  keyEvery_->setValue(1);
  keyEvery_->setSuffix(tr(" frames"));
  form->addRow(keyFrames_, keyEvery_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(codec_, &QComboBox::currentIndexChanged, this, [this] { updateEnables(); });
  connect(keyFrames_, &QCheckBox::toggled, this, [this] { updateEnables(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  updateEnables();
}

void CodecDialog::updateEnables() {
  HIC hic = ICOpen(ICTYPE_VIDEO, handler(), ICMODE_QUERY);
  ICINFO info;
  const bool hasQuality = hic != nullptr && ICGetInfo(hic, &info, sizeof info) > 0 &&
                          (info.dwFlags & VIDCF_QUALITY) != 0;
  ICClose(hic);
  quality_->setEnabled(hasQuality);
  keyEvery_->setEnabled(keyFrames_->isChecked());
}

bool CodecDialog::selectHandler(FOURCC handler) {
  for (size_t i = 0; i < handlers_.size(); ++i)
    if (FourCCEqualNoCase(handlers_[i], handler)) {
      codec_->setCurrentIndex(static_cast<int>(i));
      return true;
    }
  return false;
}

FOURCC CodecDialog::handler() const {
  const int i = codec_->currentIndex();
  return i >= 0 && static_cast<size_t>(i) < handlers_.size() ? handlers_[i] : kFccDIB;
}

void CodecDialog::setQuality(int percent) { quality_->setValue(percent); }
int CodecDialog::quality() const { return quality_->value(); }

void CodecDialog::setKeyFrameEvery(int frames) {
  keyFrames_->setChecked(frames > 0);
  if (frames > 0) keyEvery_->setValue(frames);
}

void CodecDialog::setOptions(const AVICOMPRESSOPTIONS& options) {
  if (options.fccHandler != 0) selectHandler(options.fccHandler);
  if (options.dwQuality > 0) setQuality(static_cast<int>(options.dwQuality / 100));
  setKeyFrameEvery((options.dwFlags & AVICOMPRESSF_KEYFRAMES) ? static_cast<int>(options.dwKeyFrameEvery) : 0);
}

void CodecDialog::fillOptions(AVICOMPRESSOPTIONS& options) const {
  std::free(options.lpParms);
  options.lpParms = nullptr;
  options.cbParms = 0;
  options.fccType = streamtypeVIDEO;
  options.fccHandler = handler();
  options.dwQuality = static_cast<uint32_t>(quality() * 100);
  options.dwFlags = AVICOMPRESSF_VALID;
  options.dwKeyFrameEvery = 0;
  if (keyFrames_->isChecked()) {
    options.dwFlags |= AVICOMPRESSF_KEYFRAMES;
    options.dwKeyFrameEvery = static_cast<uint32_t>(keyEvery_->value());
  }
  HIC hic = ICOpen(ICTYPE_VIDEO, options.fccHandler, ICMODE_COMPRESS);
  if (hic != nullptr) {
    const uint8_t q[4] = {static_cast<uint8_t>(options.dwQuality), static_cast<uint8_t>(options.dwQuality >> 8), 0, 0};
    ICSendMessage(hic, ICM_SETSTATE, reinterpret_cast<intptr_t>(q), 4);
    std::vector<uint8_t> state;
    ICSendMessage(hic, ICM_GETSTATE, reinterpret_cast<intptr_t>(&state), 0);
    if (!state.empty()) {
      options.lpParms = std::malloc(state.size());
      std::memcpy(options.lpParms, state.data(), state.size());
      options.cbParms = static_cast<uint32_t>(state.size());
    }
    ICClose(hic);
  }
}

void InstallCodecDialog() {
  SetSaveOptionsDialog([](void* parent, uint32_t, int count, PAVISTREAM*, AVICOMPRESSOPTIONS** options) {
    if (count < 1 || options == nullptr || options[0] == nullptr) return 0;
    CodecDialog dialog(static_cast<QWidget*>(parent));
    dialog.setOptions(*options[0]);
    if (dialog.exec() != QDialog::Accepted) return 0;
    for (int i = 0; i < count; ++i)
      if (options[i] != nullptr) dialog.fillOptions(*options[i]);
    return 1;
  });
  SetCompressorChooser([](void* owner, COMPVARS* vars) {
    CodecDialog dialog(static_cast<QWidget*>(owner));
    AVICOMPRESSOPTIONS current;
    current.fccHandler = vars->fccHandler != 0 ? vars->fccHandler : kFccDIB;
    current.dwQuality = vars->lQ > 0 ? static_cast<uint32_t>(vars->lQ) : 0;
    current.dwKeyFrameEvery = vars->lKey > 0 ? static_cast<uint32_t>(vars->lKey) : 0;
    current.dwFlags = vars->lKey > 0 ? AVICOMPRESSF_KEYFRAMES : 0;
    dialog.setOptions(current);
    if (dialog.exec() != QDialog::Accepted) return 0;
    AVICOMPRESSOPTIONS chosen;
    dialog.fillOptions(chosen);
    ICCompressorFree(vars);
    const bool uncompressed = FourCCEqualNoCase(chosen.fccHandler, kFccDIB);
    vars->fccType = ICTYPE_VIDEO;
    vars->fccHandler = uncompressed ? 0 : chosen.fccHandler;
    vars->lQ = static_cast<int32_t>(chosen.dwQuality);
    vars->lKey = static_cast<int32_t>(chosen.dwKeyFrameEvery);
    vars->lDataRate = 0;
    vars->hic = uncompressed ? nullptr : ICOpen(ICTYPE_VIDEO, chosen.fccHandler, ICMODE_COMPRESS);
    if (vars->hic != nullptr && chosen.lpParms != nullptr)
      ICSendMessage(vars->hic, ICM_SETSTATE, reinterpret_cast<intptr_t>(chosen.lpParms), chosen.cbParms);
    vars->dwFlags = vars->hic != nullptr ? ICMF_COMPVARS_VALID : 0;
    std::free(chosen.lpParms);
    return 1;
  });
}

}  // namespace platform::vfw
