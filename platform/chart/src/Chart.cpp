#include "platform/chart/Chart.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <set>

#include "platform/chart/src/ChartWindow.h"

namespace platform::chart {

namespace {
std::set<ChartWindow*>& LiveCharts() {
  static std::set<ChartWindow*> charts;
  return charts;
}
std::string& PrintOutputFile() {
  static std::string path;
  return path;
}
}  // namespace

QEvent::Type ChartCommandEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

HCHART CreateChart(int objectKind, std::uint32_t style, const Rect& rect, QWidget* parent, int childId) {
  if (objectKind != kObjectGraph || parent == nullptr || rect.right < rect.left || rect.bottom < rect.top) return nullptr;
  auto* chart = new ChartWindow(parent, childId);
  chart->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  LiveCharts().insert(chart);
  QObject::connect(chart, &QObject::destroyed, [chart] { LiveCharts().erase(chart); });
  if (style & kStyleVisible) chart->show();
  return chart;
}

void DestroyChart(HCHART chart) {
  if (!IsChart(chart)) return;
  LiveCharts().erase(chart);
  delete chart;
}

bool IsChart(HCHART chart) { return chart != nullptr && LiveCharts().count(chart) != 0; }
QWidget* ChartWidget(HCHART chart) { return IsChart(chart) ? chart : nullptr; }

int SetInt(HCHART chart, int property, std::intptr_t value) { return IsChart(chart) ? chart->SetInt(property, value) : 0; }
std::intptr_t GetInt(HCHART chart, int property) { return IsChart(chart) ? chart->GetInt(property) : 0; }
int SetText(HCHART chart, int property, const std::string& text) { return IsChart(chart) ? chart->SetText(property, text) : 0; }
int SetArray(HCHART chart, int property, const void* values, int count) {
  return IsChart(chart) ? chart->SetArray(property, values, count) : 0;
}
int GetArray(HCHART chart, int property, void* buffer) { return IsChart(chart) ? chart->GetArray(property, buffer) : -1; }
void SetElement(HCHART chart, int property, int index, const void* value) {
  if (IsChart(chart)) chart->SetElement(property, index, value);
}
void SetCell(HCHART chart, int property, int first, int second, const void* value) {
  if (IsChart(chart)) chart->SetCell(property, first, second, value);
}
int GetCell(HCHART chart, int property, int subset, int point, void* buffer) {
  return IsChart(chart) ? chart->GetCell(property, subset, point, buffer) : 0;
}
int Reinitialize(HCHART chart) { return IsChart(chart) ? chart->Reinitialize() : 0; }
int PartReinitialize(HCHART chart) { return IsChart(chart) ? chart->Reinitialize() : 0; }
int RebuildImage(HCHART chart, int, int) { return IsChart(chart) ? chart->Rebuild() : 0; }
void DrawTable(HCHART chart, int, int) {
  if (IsChart(chart)) chart->update();
}
int PixelToGraph(HCHART chart, int* axis, int x, int y, double* xValue, double* yValue, int, int, int) {
  return IsChart(chart) ? chart->PixelToGraph(axis, x, y, xValue, yValue) : 0;
}
void PrintChart(HCHART chart, int withDialog, int) {
  if (IsChart(chart)) chart->Print(withDialog);
}
void SetPrintOutputFile(const std::string& path) { PrintOutputFile() = path; }

std::string GetText(HCHART chart, int property) { return IsChart(chart) ? chart->Text(property) : std::string(); }
std::string GetTableText(HCHART chart, int table, int row, int column) {
  return IsChart(chart) ? chart->TableText(table, row, column) : std::string();
}
int DataImageBuilds(HCHART chart) { return IsChart(chart) ? chart->DataImageBuilds() : 0; }

void SendCommand(HCHART chart, std::uintptr_t wParam) {
  if (IsChart(chart)) chart->Command(wParam);
}
void InvalidateChart(HCHART chart) {
  if (IsChart(chart)) chart->update();
}
void UpdateChart(HCHART chart) {
  if (IsChart(chart)) chart->repaint();
}
void PaintChart(HCHART chart) {
  if (IsChart(chart)) chart->Rebuild();
}
int MoveChart(HCHART chart, int x, int y, int width, int height, bool repaint) {
  if (!IsChart(chart) || width < 0 || height < 0) return 0;
  chart->setGeometry(x, y, width, height);
  if (repaint) chart->update();
  return 1;
}

void ChartWindow::Print(int withDialog) {
  const QImage& image = ComposedImage();
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  if (!PrintOutputFile().empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(PrintOutputFile()));
  } else if (withDialog == 1) {
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  QPainter painter;
  if (!painter.begin(&printer)) return;
  const QRect page = painter.viewport();
  QSize size = image.size();
  size.scale(page.size(), Qt::KeepAspectRatio);
  painter.setViewport(page.x(), page.y(), size.width(), size.height());
  painter.setWindow(image.rect());
  painter.drawImage(0, 0, image);
}

}  // namespace platform::chart
