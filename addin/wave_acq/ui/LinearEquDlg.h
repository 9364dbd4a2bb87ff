#pragma once
// The small dialogs of the acquisition configuration: the linear equation of a channel (not
// used, from two measured points, or gradient and intercept as typed), the choice between two
// device models, and the settings-file dialog of the configuration sets.

#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace quillon {

class CLinearEqu : public QDialog {
 public:
  // `measure` reads the channel's voltage (the configuration dialog's measurement); index -1 is
  // the collective row, which cannot measure.
  CLinearEqu(QWidget* parent, std::string deviceName, int channelIndex, std::function<double()> measure);

  int type = 0;
  float physical1 = 0, physical2 = 0, gradient = 0, intercept = 0, measured1 = 0, measured2 = 0;

  // Shows the fields (the dialog's initialisation).
  void Init();
  void SetType(int t);
  void Measure(int which);
  // Takes and checks the values (Update, and OK's first step); false: not done.
  bool Update();
  void accept() override;
  // Gradient and intercept from the two points, when both pairs differ.
  void Recompute();

 protected:
  // Enter takes the measured voltages from their edits and leaves the dialog open.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Enable();
  void ShowMeasured();
  void TakeMeasured();
  std::string device_;
  int index_;
  std::function<double()> measure_;
  QRadioButton* unused_;
  QRadioButton* measurement_;
  QRadioButton* manual_;
  QLineEdit* phys1_;
  QLineEdit* phys2_;
  QLineEdit* meas1_;
  QLineEdit* meas2_;
  QLineEdit* grad_;
  QLineEdit* icpt_;
  std::vector<QWidget*> pairControls_;
  std::vector<QWidget*> resultControls_;
  QPushButton* update_;
};

class SelAdDevTypDlg : public QDialog {
 public:
  SelAdDevTypDlg(std::string current, std::vector<std::string> names, QWidget* parent = nullptr);
  const std::string& Chosen() const { return chosen_; }
  void Choose(int which);

 private:
  std::string chosen_;
  std::vector<std::string> names_;
};

// The configuration-set file dialog (Qt's own, not the platform's), open or save variant:
// "ini" files, opening in the folder the caller names; after OK the chosen full path.
class CSimpleFileDlg {
 public:
  CSimpleFileDlg(bool save, std::string folder, QWidget* parent)
      : save_(save), folder_(std::move(folder)), parent_(parent) {}
  // True when a file was chosen.
  bool DoModal();
  const std::string& GetPathName() const { return path_; }

 private:
  bool save_;
  std::string folder_;
  QWidget* parent_;
  std::string path_;
};

}  // namespace quillon
