#pragma once
// CGVChList: the channel settings list of the graph settings dialog (control 1717): one row per
// channel of the selected Y axis, its identity as text and its line colour, line style and
// linear-equation switch in editable cells. Colour cells report double clicks to the dialog
// (dblClkCell), the linear-equation cell opens the combo list's in-place combo, and the
// line-style cell opens CLineStyleCB, a combo whose items are drawn line samples. Every ended
// edit reaches the dialog synchronously through endLabelEdit with the list's control id.

#include <QComboBox>
#include <QPen>
#include <QPointer>

#include <set>
#include <string>

#include "addin/common/WvadGraph.h"
#include "common/ui/ComboListCtrl.h"

namespace pelmora {

// One entry of the line-style table: the identifier a channel stores, its pen style and width.
struct LineStyleEntry {
  int id;
  Qt::PenStyle style;
  int width;
};
inline constexpr int kLineStyleCount = 10;
const LineStyleEntry* LineStyleTable();
// Position of an identifier in the table, -1 when it is not there.
int LineStylePosition(int id);
// The pen a line-style identifier draws with (a thin solid pen when it is not in the table).
QPen LineStylePen(int id, const QColor& color);

class CGVChList;

class CLineStyleCB : public QObject {
  Q_OBJECT
 public:
  static CLineStyleCB* GetInstance();
  static void DeleteInstance();
  ~CLineStyleCB() override;

  // Opens the combo over the cell with the cell's identifier selected (position 0 when it is
  // not in the table); the drop-down reaches 11 cell heights below the cell.
  QComboBox* Show(CGVChList* list, int row, int column, const QRect& cell, int startId);
  QComboBox* Window() const { return window_; }
  // Ends the edit: "%d" of the starting identifier when cancelled, else of the selected
  // position's (empty when none), reported to the list; then the combo closes.
  void Commit();
  void Cancel();

  int row = -1;
  int column = -1;
  bool cancelled = false;
  std::uint8_t startId = 255;
  QSize itemSize;
  int itemCount = 0;

 private:
  QPointer<QComboBox> window_;
  QPointer<CGVChList> list_;
  bool committed_ = false;
};

class CGVChList : public CComboListCtrl {
  Q_OBJECT
 public:
  static constexpr int kControlId = 1717;
  static constexpr COLORREF kReadOnlyBackground = 0xC0C0C0;

  explicit CGVChList(QWidget* parent = nullptr);
  ~CGVChList() override;

  // The columns: "Input Device" only with two or more wave blocks, then "Channel No", "Channel
  // Name", "Line Color", "Line Style" and "Apply Linear Equation".
  void SetupColumns(bool deviceColumn);
  bool AddChannelRow(const std::string& deviceName, int channelNumber, const std::string& channelName,
                     const std::string& choiceText, addin::GraphChannel* channel);
  addin::GraphChannel* ChannelAt(int row) const;
  bool IsLineStyleColumn(int column) const { return lineStyleColumns_.count(column) != 0; }
  // Opens the line-style combo over a cell (as a click on a line-style cell of the focused row).
  QComboBox* OpenLineStyleCombo(int row, int column);
  // An ended edit of a cell (from either in-place combo): the dialog hears it at once.
  void OnEndEdit(int row, int column, const QString& text);

  void GetCellBkColor(int row, int column, COLORREF* color) const override;

  bool deviceColumn = false;
  int colorColumn = -1;
  int lineStyleColumn = -1;
  int linearEquationColumn = -1;
  COLORREF readOnlyBackground = kReadOnlyBackground;

 signals:
  void endLabelEdit(int controlId, int row, int column, const QString& text);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::set<int> lineStyleColumns_;
};

}  // namespace pelmora
