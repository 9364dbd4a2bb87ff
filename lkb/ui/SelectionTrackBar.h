#pragma once
// A horizontal track bar that also shows a selection: the stretch of the bar between a start
// and an end position, drawn as a band over the groove with a mark above either end. The playback bar
// and the video window's local bar show their loop this way.

#include <QSlider>

namespace lkb {

class SelectionTrackBar : public QSlider {
  Q_OBJECT
 public:
  // Set apart from the highlight the style may fill the groove with up to the handle.
  static constexpr QRgb kSelectionColour = qRgb(230, 120, 0);

  explicit SelectionTrackBar(QWidget* parent = nullptr);

  int selStart() const { return selStart_; }
  int selEnd() const { return selEnd_; }
  void setSelStart(int position);
  void setSelEnd(int position);
  // Start and end back to 0; nothing is drawn.
  void clearSelection();
  // A selection is drawn only while it runs forward (end after start).
  bool selectionShown() const { return selEnd_ > selStart_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int selStart_ = 0;
  int selEnd_ = 0;
};

}  // namespace lkb
