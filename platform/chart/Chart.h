#pragma once
// The charting library the waveform graphs draw through: a chart is a child window addressed
// only through its handle and numbered properties. Integer, text and array properties are set
// and read one call each; the chart keeps every property it is given, draws what the numbered
// roles below describe (subsets per axis area with their colours and line types, titles, grid
// lines, the cursor, two table annotations, marker lines) and stores the others unread.
//
// Subsets hold 32-bit floating point X and Y values; ranges, spacings and marker positions are
// 64-bit floating point (set as one-element arrays); colours are 0x00BBGGRR. Long waveforms are
// drawn as one minimum/maximum pair per pixel column. The data image is kept between repaints:
// moving the cursor or refilling a table redraws only the cursor, the tables and the markers.
//
// The chart tells its parent window of user actions with a ChartCommandEvent sent to the parent
// widget: wParam holds the child id (low word) and the notification code (high word), lParam
// the chart handle.

#include <QEvent>

#include <cstdint>
#include <string>

class QWidget;

namespace platform::chart {

class ChartWindow;
using HCHART = ChartWindow*;

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

inline constexpr int kObjectGraph = 304;
inline constexpr std::uint32_t kStyleVisible = 0x10000000u;

// Notification codes (high word of wParam).
inline constexpr int kNotifyCursorMove = 3953;
inline constexpr int kNotifyClicked = 3954;
inline constexpr int kNotifyRepaint = 3971;
inline constexpr int kNotifyKeyDown = 3976;
// wParam of a command sent to the chart that resets its zoom.
inline constexpr std::uintptr_t kCommandResetZoom = 53053;

// Flags of the last key (second value of the last-key property).
inline constexpr int kKeyFlagShift = 0x02;
inline constexpr int kKeyFlagControl = 0x04;

// Hot-spot type of a data point under the mouse.
inline constexpr int kHotSpotDataPoint = 5;

// Properties with a role (the chart stores any other number it is given).
namespace prop {
inline constexpr int kMainTitle = 2105;
inline constexpr int kSubTitle = 2110;
inline constexpr int kSubsets = 2115;
inline constexpr int kPoints = 2120;
inline constexpr int kSubsetLabels = 2125;  // [subset] text
inline constexpr int kXData = 2135;         // [subset, point] float
inline constexpr int kYData = 2140;         // [subset, point] float
inline constexpr int kPrinting = 2170;
inline constexpr int kSubsetColors = 2190;  // [subset]
inline constexpr int kDeskColor = 2320;
inline constexpr int kInvertedDeskColor = 2325;
inline constexpr int kDeskColor2 = 2330;
inline constexpr int kGridColor = 2335;
inline constexpr int kGraphBackColor = 2340;
inline constexpr int kImageBitmap = 2575;   // read: const QImage* of the whole chart
inline constexpr int kHotSpot = 2610;       // read: left, top, right, bottom, type, subset, point
inline constexpr int kLastKey = 2612;       // read: key code, modifier flags
inline constexpr int kCursorType = 2617;    // 0 none, 1 vertical line, 2 cross, 3 square
inline constexpr int kCursorSubset = 2618;
inline constexpr int kCursorPoint = 2619;
inline constexpr int kLastMouse = 2637;     // read: x, y
inline constexpr int kSkipUpdates = 2916;
inline constexpr int kTableSymbol = 2953;   // [row, column] of the working table
inline constexpr int kTableText = 2954;     // [row, column] text
inline constexpr int kTableColor = 2955;    // [row, column]
inline constexpr int kTableRows = 2951;
inline constexpr int kTableColumns = 2952;
inline constexpr int kTableColumnWidth = 2959;  // [column] characters
inline constexpr int kTableLocation = 2961;
inline constexpr int kTableBorder = 2962;
inline constexpr int kTableBackColor = 2963;
inline constexpr int kTableShown = 2968;
inline constexpr int kWorkingTable = 2977;
inline constexpr int kSubsetsOnAxis = 3001;  // [axis]
inline constexpr int kAxisTitle = 3005;      // working axis
inline constexpr int kWorkingAxis = 3006;
inline constexpr int kPlotRect = 3049;       // read: left, top, right, bottom
inline constexpr int kYScaleControl = 3050;  // working axis: 0 automatic, 3 manual
inline constexpr int kAxisRect = 3051;       // read, working axis
inline constexpr int kManualYMin = 3055;     // working axis
inline constexpr int kManualYMax = 3060;     // working axis
inline constexpr int kGridLines = 3100;      // working axis: 0 both, 1 horizontal, 2 vertical, 3 none
inline constexpr int kMarkerHLineY = 3213;   // [0]
inline constexpr int kMarkerHLineType = 3216;
inline constexpr int kMarkerHLineColor = 3217;
inline constexpr int kMarkerVLineX = 3218;   // [0]
inline constexpr int kMarkerVLineType = 3221;
inline constexpr int kMarkerVLineColor = 3222;
inline constexpr int kMarkerSymbolColor = 3236;
inline constexpr int kMarkerSymbolType = 3246;
inline constexpr int kZoomMinX = 3248;
inline constexpr int kZoomMaxX = 3249;
inline constexpr int kManualYGrid = 3262;    // working axis
inline constexpr int kYGridSpacing = 3263;   // working axis
inline constexpr int kYGridSpacing2 = 3264;
inline constexpr int kSubsetLineTypes = 3271;  // [subset]
inline constexpr int kZoomMode = 3282;
inline constexpr int kZoomWindow = 3283;
inline constexpr int kMarkerSymbolX = 3291;  // [0]
inline constexpr int kMarkerSymbolY = 3292;  // [0]
inline constexpr int kManualXScale = 3615;   // 3: manual minimum and maximum
inline constexpr int kManualXMin = 3620;
inline constexpr int kManualXMax = 3625;
inline constexpr int kManualXGrid = 3644;
inline constexpr int kXGridSpacing = 3645;
inline constexpr int kXGridSpacing2 = 3646;
}  // namespace prop

// What the parent widget receives for a notification.
class ChartCommandEvent : public QEvent {
 public:
  static QEvent::Type EventType();
  ChartCommandEvent(std::uintptr_t wParam, std::intptr_t lParam) : QEvent(EventType()), wParam(wParam), lParam(lParam) {}
  int ChildId() const { return static_cast<int>(wParam & 0xFFFF); }
  int Code() const { return static_cast<int>((wParam >> 16) & 0xFFFF); }
  std::uintptr_t wParam;
  std::intptr_t lParam;
};

// Creates a chart window (kind 304) as a child of `parent` over the rectangle; null on failure.
HCHART CreateChart(int objectKind, std::uint32_t style, const Rect& rect, QWidget* parent, int childId);
void DestroyChart(HCHART chart);
// Whether the handle names a chart window that exists.
bool IsChart(HCHART chart);
QWidget* ChartWidget(HCHART chart);

// Integer properties: non-zero on success. Reading an unknown property gives 0.
int SetInt(HCHART chart, int property, std::intptr_t value);
std::intptr_t GetInt(HCHART chart, int property);
int SetText(HCHART chart, int property, const std::string& text);
// Whole array: `count` values of the property's element type (two-dimensional properties in
// subset-major order; X values given as one row of the point count serve every subset).
// Non-zero on success.
int SetArray(HCHART chart, int property, const void* values, int count);
// Copies the array into `buffer` (large enough for it); the number of values, negative when the
// property cannot be read.
int GetArray(HCHART chart, int property, void* buffer);
// One element; texts are passed as `const char*`.
void SetElement(HCHART chart, int property, int index, const void* value);
void SetCell(HCHART chart, int property, int first, int second, const void* value);
// 1 on success.
int GetCell(HCHART chart, int property, int subset, int point, void* buffer);

// Takes over every property (full) or those set since (partial) and rebuilds the data image.
int Reinitialize(HCHART chart);
int PartReinitialize(HCHART chart);
int RebuildImage(HCHART chart, int, int);
// Draws table annotation n on the chart window now.
void DrawTable(HCHART chart, int table, int);
// Pixel to axis index and graph coordinates; non-zero on success.
int PixelToGraph(HCHART chart, int* axis, int x, int y, double* xValue, double* yValue, int, int, int);
// Prints the chart (to the PDF file of SetPrintOutputFile when one is set, else through the
// print dialog when `withDialog` is 1, else to the default printer).
void PrintChart(HCHART chart, int withDialog, int);
// A process-wide PDF file that printing goes to instead of a printer (empty: printers).
void SetPrintOutputFile(const std::string& path);

// What a chart holds, for checks: a text property (the working axis's title for the axis
// title), a cell text of a table annotation, and how often the data image was drawn.
std::string GetText(HCHART chart, int property);
std::string GetTableText(HCHART chart, int table, int row, int column);
int DataImageBuilds(HCHART chart);

// The smallest and largest of n values (unchanged outputs when n is 0).
void FloatRange(const float* values, std::int64_t n, float& low, float& high);

// Window operations the graphs use on the chart handle.
void SendCommand(HCHART chart, std::uintptr_t wParam);
void InvalidateChart(HCHART chart);
void UpdateChart(HCHART chart);
void PaintChart(HCHART chart);
int MoveChart(HCHART chart, int x, int y, int width, int height, bool repaint);

}  // namespace platform::chart
