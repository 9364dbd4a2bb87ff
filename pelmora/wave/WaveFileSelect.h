#pragma once
// CWaveFileSelect: "Select File" (template 442), the choice among several waveform files found
// for a recording. One radio button per path (ids 1296 on), the path beside it shortened in its
// middle when it does not fit; the first path is chosen until the user picks another.

#include <QDialog>

#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QRadioButton;

namespace pelmora {

class CWaveFileSelect : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kFirstButtonId = 1296;
  static constexpr int kGroupId = 1010;

  CWaveFileSelect(const std::vector<std::string>& paths, QWidget* parent = nullptr);
  ~CWaveFileSelect() override;

  int DoModal() { return exec(); }
  void SelectFile(int index);
  // The first checked button, or -1.
  int GetCheckedIndex() const;
  void OnFileButton(int id);
  const std::string& GetSelectedFile() const { return result_; }
  // The text of button i (the path, shortened in its middle to the space).
  QString ShownText(int index) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateFileButtons();
  void ElidePaths();

  std::vector<std::string> paths_;
  std::vector<QRadioButton*> buttons_;
  QGroupBox* group_ = nullptr;
  int selected_ = -1;
  std::string result_;
};

}  // namespace pelmora
