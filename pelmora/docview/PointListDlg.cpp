#include "pelmora/docview/PointListDlg.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <cstdio>
#include <memory>

#include "common/ui/ColorBtn.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/ReticleDoc.h"
#include "pelmora/docview/ReticleCfgSheet.h"
#include "pelmora/docview/src/ControlIds.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kStringCaption = 524;
constexpr unsigned kRed = 0x0000FF;

void PaintSwatch(CColorBtn* button, unsigned colour) { button->SetColor(colour); }

}  // namespace

std::function<bool(QWidget*, int&, int&)>& CPointListDlg::settingsSheet() {
  static std::function<bool(QWidget*, int&, int&)> sheet;
  return sheet;
}

CPointListDlg::CPointListDlg(CReticleCustomDoc* document, QWidget* parent)
    : QDialog(parent, Qt::Tool), document_(document) {
  setObjectName(IdName(110));
  setWindowTitle(QStringLiteral("PointList"));
  auto* grid = new QGridLayout(this);
  list_ = new QTableWidget(this);
  list_->setObjectName(IdName(IDC_LIST));
  grid->addWidget(list_, 0, 0, 1, 6);

  auto* del = new QPushButton(tr("Delete"), this);
  del->setObjectName(IdName(IDC_DELETE));
  connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
  grid->addWidget(del, 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("X"), this), 1, 1);
  x_ = new QLineEdit(this);
  x_->setObjectName(IdName(IDC_X));
  x_->setReadOnly(true);
  grid->addWidget(x_, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Y"), this), 1, 3);
  y_ = new QLineEdit(this);
  y_->setObjectName(IdName(IDC_Y));
  y_->setReadOnly(true);
  grid->addWidget(y_, 1, 4);

  const std::pair<int, const char*> colours[3] = {
      {IDC_COLOR_POINT, "Point"}, {IDC_COLOR_CURRENT, "Current"}, {IDC_COLOR_AXIS, "Axis"}};
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(new QLabel(tr(colours[i].second), this), 2, 2 * i);
    // The colour buttons with their 20-colour popup tell the list of every chosen colour.
    auto* button = new CColorBtn1(this);
    button->setObjectName(IdName(colours[i].first));
    button->setFixedWidth(40);
    connect(button, &CColorBtn::colorChanged, this,
            [this](int controlId, COLORREF colour) { OnColorChanged(controlId, colour); });
    colours_[i] = button;
    grid->addWidget(button, 2, 2 * i + 1);
  }
  auto* settings = new QPushButton(tr("Settings..."), this);
  settings->setObjectName(IdName(IDC_SETTINGS));
  connect(settings, &QPushButton::clicked, this, [this] { OnSettings(); });
  grid->addWidget(settings, 3, 0, 1, 2);

  const struct {
    int icon;
    int id;
    int tip;
    const char* text;
    void (CPointListDlg::*action)();
  } tools[] = {{312, IDC_OPEN, 527, "Open", &CPointListDlg::OnOpen},
               {313, IDC_SAVE, 528, "Save", &CPointListDlg::OnSave},
               {314, IDC_SAVE_AS, 529, "Save As", &CPointListDlg::OnSaveAs}};
  int column = 2;
  for (const auto& t : tools) {
    QToolButton* button = SetIconButton(t.icon, t.id, t.tip, t.text);
    auto action = t.action;
    connect(button, &QToolButton::clicked, this, [this, action] { (this->*action)(); });
    grid->addWidget(button, 3, column++);
  }
  const struct {
    int icon;
    int id;
    int tip;
    const char* text;
  } zooms[] = {{1344, IDC_ZOOM_IN, 1349, "+"}, {1345, IDC_ZOOM_OUT, 1350, "-"}, {1346, IDC_ACTUAL_SIZE, 1351, "1:1"}};
  column = 0;
  for (const auto& z : zooms) {
    QToolButton* button = SetIconButton(z.icon, z.id, z.tip, z.text);
    const int id = z.id;
    connect(button, &QToolButton::clicked, this, [this, id] {
      if (id == IDC_ZOOM_IN) OnZoomIn();
      else if (id == IDC_ZOOM_OUT) OnZoomOut();
      else OnActualSize();
    });
    grid->addWidget(button, 4, column++);
  }
  SetupList();
  if (document_) {
    PaintSwatch(colours_[0], document_->OtherColour());
    PaintSwatch(colours_[1], document_->SelectedColour());
    PaintSwatch(colours_[2], document_->AxisColour());
    pointSelectType = document_->GetPointSelectType();
  }
}

CPointListDlg::~CPointListDlg() = default;

void CPointListDlg::SetupList() {
  list_->setColumnCount(3);
  list_->setHorizontalHeaderLabels({Q(LoadString(503)), Q(LoadString(504)), Q(LoadString(505))});
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setShowGrid(true);
  list_->verticalHeader()->hide();
  list_->setColumnWidth(0, 75);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { OnListRClick(at); });
  connect(list_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { OnItemChanged(row); });
  list_->installEventFilter(this);
}

int CPointListDlg::OnListKeyDown(int) { return 1; }

bool CPointListDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) OnListKeyDown(static_cast<QKeyEvent*>(event)->key());
  return QDialog::eventFilter(watched, event);
}

void CPointListDlg::OnListRClick(const QPoint& at) {
  std::unique_ptr<QMenu> menu(CreateContextMenu());
  if (menu) menu->exec(list_->viewport()->mapToGlobal(at));
}

void CPointListDlg::OnItemChanged(int row) {
  if (!document_ || updating_) return;
  if (row >= 0) ApplyRow(row);
  document_->RedrawReticleView(false);
}

namespace {
CLuvexChildFrame* PointListActiveFrame() {
  CDocManager* manager = CDocManager::Get();
  return manager ? dynamic_cast<CLuvexChildFrame*>(manager->ActiveChildFrame()) : nullptr;
}
}  // namespace

void CPointListDlg::OnZoomIn() {
  if (CLuvexChildFrame* frame = PointListActiveFrame()) frame->ZoomIn();
}

void CPointListDlg::OnZoomOut() {
  if (CLuvexChildFrame* frame = PointListActiveFrame()) frame->ZoomOut();
}

void CPointListDlg::OnActualSize() {
  if (CLuvexChildFrame* frame = PointListActiveFrame()) frame->ActualSize();
}

int CPointListDlg::GetSelectedRow() const {
  const int row = list_->currentRow();
  return row >= 0 && row < list_->rowCount() ? row : -1;
}

void CPointListDlg::SelectItem(int row) {
  if (row < 0 || row >= list_->rowCount()) return;
  const bool before = updating_;
  updating_ = true;
  list_->setCurrentCell(row, 0);
  list_->selectRow(row);
  updating_ = before;
  ApplyRow(row);
}

void CPointListDlg::ApplyRow(int row) {
  if (!document_) return;
  CPointData point;
  frame_.GetPoint(row, point);
  PointPair pair;
  if (point.GetStatus() == CPointData::kValid) {
    pair = {point.GetX0(), point.GetY0()};
  } else {
    frame_.GetReference(pair);
  }
  const double origin[2] = {pair.x, pair.y};
  document_->SetOrigin(origin);
  frame_.SetReference(pair);
  SetReferenceAndRedraw(pair);
}

void CPointListDlg::UpdateRow(int row, const CPointData& point, bool advance) {
  if (row == -1) row = GetSelectedRow();
  if (row < 0) return;
  frame_.SetPoint(row, point);
  if (row >= list_->rowCount()) list_->setRowCount(row + 1);
  const bool valid = point.GetStatus() == CPointData::kValid;
  const QString texts[3] = {Q(point.GetNumberText()), valid ? Q(point.FormatX()) : QString(),
                            valid ? Q(point.FormatY()) : QString()};
  for (int column = 0; column < list_->columnCount(); ++column) {
    auto* item = list_->item(row, column);
    if (!item) {
      item = new QTableWidgetItem;
      list_->setItem(row, column, item);
    }
    item->setText(texts[column]);
  }
  OnListCustomDraw();
  if (advance && row + 1 < list_->rowCount()) {
    CPointData next;
    frame_.GetPoint(row + 1, next);
    if (next.GetStatus() != CPointData::kValid) SelectItem(row + 1);
  }
}

void CPointListDlg::FillList(bool releaseBeforeSelect) {
  int row = 0;
  if (pointSelectType == 1) {
    row = GetSelectedRow();
    if (row < 0) row = 0;
  }
  updating_ = true;
  list_->clearContents();
  list_->setRowCount(0);
  list_->setRowCount(frame_.GetPointCount());
  for (const auto& [number, point] : frame_.Points()) UpdateRow(number, point, false);
  if (releaseBeforeSelect) {
    updating_ = false;
    SelectItem(row);
  } else {
    SelectItem(row);
    updating_ = false;
  }
}

void CPointListDlg::PlacePoint(int row, const CPointData& point) {
  frame_.SetModified(true);
  reference_ = {point.GetX0(), point.GetY0()};
  UpdateRow(row, point, true);
}

void CPointListDlg::SetReferenceAndRedraw(const PointPair& pair) {
  reference_ = pair;
  OnListCustomDraw();
}

QToolButton* CPointListDlg::SetIconButton(int iconId, int controlId, int tipId, const char* text) {
  auto* button = new QToolButton(this);
  button->setObjectName(IdName(controlId));
  // The program draws no icon images of its own: the button shows its short text.
  button->setText(tr(text));
  button->setProperty("iconId", iconId);
  toolTip_.AddTool(button, LoadString(tipId));
  return button;
}

unsigned CPointListDlg::RowTextColour(int row) const {
  CPointData point;
  frame_.GetPoint(row, point);
  if (point.GetStatus() == CPointData::kValid &&
      (point.GetX0() != reference_.x || point.GetY0() != reference_.y)) {
    return kRed;
  }
  return 0;
}

void CPointListDlg::OnListCustomDraw() {
  for (int row = 0; row < list_->rowCount(); ++row) {
    const QColor colour = ToQColor(RowTextColour(row));
    for (int column = 0; column < list_->columnCount(); ++column) {
      if (auto* item = list_->item(row, column)) item->setForeground(colour);
    }
  }
}

void CPointListDlg::ShowXY(double x, double y) {
  x_->setText(QString::fromStdString(FormatText(LoadString(506).c_str(), x)));
  y_->setText(QString::fromStdString(FormatText(LoadString(506).c_str(), y)));
}

void CPointListDlg::SetFilePath(const std::string& path) {
  std::string caption = LoadString(kStringCaption);
  if (!path.empty()) {
    const auto slash = path.find_last_of('/');
    caption += "[" + (slash == std::string::npos ? path : path.substr(slash + 1)) + "]";
  }
  setWindowTitle(Q(caption));
  filePath_ = path;
}

QMenu* CPointListDlg::CreateContextMenu() {
  if (GetSelectedRow() < 0) return nullptr;
  auto* menu = new QMenu(QStringLiteral("Point List"), this);
  QAction* remove = menu->addAction(tr("Delete"), this, [this] { OnDelete(); });
  remove->setObjectName(IdName(ID_DELETE_POINT));
  remove->setEnabled(CanDelete());
  return menu;
}

bool CPointListDlg::CanDelete() const {
  CPointData point;
  frame_.GetPoint(GetSelectedRow(), point);
  return point.GetStatus() == CPointData::kValid;
}

void CPointListDlg::OnDelete() {
  const int row = GetSelectedRow();
  CPointData point;
  frame_.GetPoint(row, point);
  updating_ = true;
  bool deleted = false;
  PointPair pair;
  if (point.GetStatus() == CPointData::kValid) {
    point.SetStatus(CPointData::kDeleted);
    frame_.SetModified(true);
    if (row >= 0) UpdateRow(row, point, false);
    pair = {point.GetX0(), point.GetY0()};
    deleted = true;
  } else if (document_) {
    double effective[2] = {0, 0};
    document_->GetEffectiveReference(effective);
    pair = {effective[0], effective[1]};
  }
  updating_ = false;
  if (!deleted || !document_) return;
  const double origin[2] = {pair.x, pair.y};
  document_->SetOrigin(origin);
  SetReference(pair);
  OnListCustomDraw();
  document_->RedrawReticleView(false);
}

void CPointListDlg::OnColorChanged(int controlId, unsigned colour) {
  if (!document_) return;
  switch (controlId) {
    case IDC_COLOR_POINT:
      document_->SetPointColours(document_->SelectedColour(), colour);
      PaintSwatch(colours_[0], colour);
      break;
    case IDC_COLOR_CURRENT:
      document_->SetPointColours(colour, document_->OtherColour());
      PaintSwatch(colours_[1], colour);
      break;
    case IDC_COLOR_AXIS: {
      const COLORREF axis = colour;
      document_->SetAxisColor(&axis);
      PaintSwatch(colours_[2], colour);
      break;
    }
    default:
      return;
  }
  document_->RedrawReticleView(false);
}

void CPointListDlg::OnOpen() {
  if (document_ && document_->QuerySavePointData(true)) document_->SelectMeasurementFile();
}

void CPointListDlg::OnSave() {
  if (!document_) return;
  if (!filePath_.empty()) document_->CommitAndSave();
  else document_->SavePointDataAs();
}

void CPointListDlg::OnSaveAs() {
  if (document_) document_->SavePointDataAs();
}

void CPointListDlg::OnSettings() {
  if (!document_) return;
  // The measurement settings sheet, unless another runner is installed (tests answer it).
  const std::function<bool(QWidget*, int&, int&)> sheet =
      settingsSheet() ? settingsSheet() : std::function<bool(QWidget*, int&, int&)>(RunReticleCfgSheet);
  int selectType = pointSelectType;
  int saveRgb = document_->GetSaveRgb();
  if (!sheet(this, selectType, saveRgb)) return;
  pointSelectType = selectType;
  document_->SetPointSelectType(selectType);
  document_->SetSaveRgb(saveRgb);
}

void CPointListDlg::reject() {
  if (document_) document_->EndMeasurement(true);
}

void CPointListDlg::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (document_ && document_->EndMeasurement(true) == 1) return;
}

}  // namespace pelmora
