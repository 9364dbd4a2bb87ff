#pragma once
// The conversion range dialog (template 323, "Conversion Range"): begin and end of a range as
// times in seconds or as frame numbers ([OPTION] FRAME_DISP), checked against the limits of
// the recording before they are accepted. The job list uses it for conversion ranges; the
// download dialogs use it, with their own caption and label, for download and save ranges,
// optionally with a list of reference frame rates.

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace pelmora {

class CFCRangeDlg : public QDialog {
  Q_OBJECT
 public:
  // Begin and end, lower and upper limit in seconds or frames; either may be an unset marker.
  // With `fill` the fields start with the given begin and end.
  CFCRangeDlg(double begin, double end, double lower, double upper, bool fill, QWidget* parent = nullptr);

  int DoModal();

  // Reads one field: 0 with the value in `result`, or the id of the error text. "---" gives
  // the default. With time display a value other than 0 and the markers moves away from 0 by
  // 1e-11 (in single precision).
  static int ParseRangeValue(const std::string& text, double defaultValue, bool timeDisplay, double& result);
  // The text of a value in a field or in the limits line.
  static std::string FieldText(double value, bool timeDisplay);
  static std::string LimitText(double value, bool timeDisplay);

  // "OK": reads and checks the fields; on success the results take the values and true is
  // answered (the dialog is not closed by this call). A refusal has been shown.
  bool Validate();

  // Set by the caller before DoModal.
  std::string captionText;
  std::string labelText;
  int focusKind = 0;  // 3 or 7: begin first, 4 or 8: end first
  bool useReferenceRates = false;
  std::vector<int32_t> referenceRates;
  int32_t referenceRate = 0;

  // The results (seconds, or frames with frame display).
  double resultBegin;
  double resultEnd;

  // The texts built at construction.
  std::string beginText, endText, limitsText;

 protected:
  void showEvent(QShowEvent* event) override;
  void accept() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void InitDialog();
  void OnFirstFocus();

  double lower_, upper_;
  bool fill_;
  bool timeDisplay_;
  bool initialised_ = false;
  bool firstFocusPending_ = true;
  QLabel* refLabel_;
  QComboBox* refRates_;
  QLabel* beginLabel_;
  QLineEdit* begin_;
  QLabel* endLabel_;
  QLineEdit* end_;
  QLabel* limitsLabel_;
  QLabel* limits_;
};

}  // namespace pelmora
