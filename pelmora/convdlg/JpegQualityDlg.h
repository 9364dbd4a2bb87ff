#pragma once
// The quality slider dialog (template 259, "JPEG Quality Setting") of JPEG and motion-JPEG
// output: slider 1169 from 1 to 100 and the number 1171 beside it. JpegQualityDlg takes the
// caption "MJPEG Quality Setting" unless told to keep its own; JpegQualityDlg2 takes the
// caption it is given. The caller reads `quality` after DoModal.

#include <QDialog>

#include <string>

class QLineEdit;
class QSlider;

namespace pelmora {

class JpegQualityDlg : public QDialog {
  Q_OBJECT
 public:
  JpegQualityDlg(int quality, bool keepCaption, QWidget* parent = nullptr);
  int DoModal();
  // Moves the slider as the user would; the number follows.
  void SetSliderPosition(int position);

  int quality;

 protected:
  virtual void SetCaption();
  void showEvent(QShowEvent* event) override;

  bool keepCaption_;

 private:
  void OnScroll(int position);

  bool initialised_ = false;
  QSlider* slider_;
  QLineEdit* number_;
};

class JpegQualityDlg2 : public JpegQualityDlg {
  Q_OBJECT
 public:
  JpegQualityDlg2(const std::string& caption, int quality, QWidget* parent = nullptr);

 protected:
  void SetCaption() override;

 private:
  std::string caption_;
};

}  // namespace pelmora
