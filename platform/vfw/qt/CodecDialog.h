#pragma once
// The codec-choice dialog (what AVISaveOptions shows): the installed video codecs, the quality
// and the key-frame rate. The choices are methods a test can call; InstallCodecDialog makes
// AVISaveOptions show this dialog.

#include <QDialog>

#include "platform/vfw/vfw.h"

class QComboBox;
class QSpinBox;
class QCheckBox;

namespace platform::vfw {

class CodecDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CodecDialog(QWidget* parent = nullptr);

  // Takes the current options (handler, quality, key-frame rate) as the dialog's choices.
  void setOptions(const AVICOMPRESSOPTIONS& options);
  // Writes the choices into the options: fccType "vids", the handler, quality (0 to 10000),
  // key-frame rate with AVICOMPRESSF_KEYFRAMES when set, AVICOMPRESSF_VALID, and the codec's
  // state block in lpParms (freed by AVISaveOptionsFree).
  void fillOptions(AVICOMPRESSOPTIONS& options) const;

  // The handlers the list offers, in order.
  std::vector<FOURCC> handlers() const { return handlers_; }
  bool selectHandler(FOURCC handler);
  FOURCC handler() const;
  void setQuality(int percent);
  int quality() const;
  void setKeyFrameEvery(int frames);  // 0: off

 private:
  void updateEnables();

  std::vector<FOURCC> handlers_;
  QComboBox* codec_ = nullptr;
  QSpinBox* quality_ = nullptr;
  QCheckBox* keyFrames_ = nullptr;
  QSpinBox* keyEvery_ = nullptr;
};

// Makes AVISaveOptions show the dialog (modal) for the first stream's options, and
// ICCompressorChoose for the compression variables. Every program that writes AVI files
// installs it at start.
void InstallCodecDialog();

}  // namespace platform::vfw
