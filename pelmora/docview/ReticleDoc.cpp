#include "pelmora/docview/ReticleDoc.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <cstdio>
#include <filesystem>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/PointListDlg.h"
#include "pelmora/docview/ReticleView.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"
#include "ulvolib/Utility/LocalTime.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kStringNameDiffers = 519;
constexpr int kStringSizeDiffers = 520;
constexpr int kStringCannotOpen = 521;
constexpr int kStringExtentDiffers = 523;
constexpr int kStringMeasurement = 524;
constexpr int kStringSaveChanges = 525;
constexpr int kStringSaveChangesTo = 526;
constexpr const char* kFilter = "Mesurement Files (*.csv);;All Files (*)";

AppOptions* Options() {
  CDocManager* manager = CDocManager::Get();
  return manager ? manager->Options() : nullptr;
}

}  // namespace

// --- CReticleDoc: the measurement log ---

CReticleDoc::CReticleDoc() = default;
CReticleDoc::~CReticleDoc() = default;

bool CReticleDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

std::string CReticleDoc::InitialFolder() {
  AppOptions* options = Options();
  return options ? options->option.rootFolder : std::string();
}

bool CReticleDoc::SelectMeasurementFile() {
  const QString path = QFileDialog::getSaveFileName(nullptr, QString(), QString::fromStdString(InitialFolder()),
                                                    QString::fromLatin1(kFilter));
  if (path.isEmpty()) return false;
  return OpenMeasurementFile(path.toStdString().c_str());
}

bool CReticleDoc::OpenMeasurementFile(const char* path) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(path, ec);
  log_.reset();
  auto file = std::make_unique<std::ofstream>(path, existed ? std::ios::app : std::ios::trunc);
  if (!*file) {
    pw::messageBox(std::string("can not open ") + path, LoadString(120), pw::MB_OK | pw::MB_ICONWARNING);
    return false;
  }
  log_ = std::move(file);
  if (!existed) {
    const ulvo::LocalTime t = ulvo::currentLocalTime();
    std::string item;
    GetItemName(&item);
    char header[1024];
    std::snprintf(header, sizeof header, "Frame No.,Time,X,Y,X0,Y0,%4d/%02d/%02d,%02d:%02d:%02d,%s\n",
                  t.year, t.month, t.day, t.hour, t.minute, t.second, item.c_str());
    WriteMeasurementLine(header);
  }
  return true;
}

bool CReticleDoc::WriteMeasurementLine(const char* text) {
  if (!log_) return false;
  *log_ << text;
  log_->flush();
  if (!*log_) {
    log_->clear();
    return false;
  }
  return true;
}

bool CReticleDoc::AddPoint(double x, double y, COLORREF) {
  if (!log_) return false;
  FramePos pos;
  GetCurrentPos(&pos);
  std::string time;
  FormatFrameTime(&pos, GetFrameRate(), &time);
  char line[128];
  std::snprintf(line, sizeof line, "%ld,%s,%.2f,%.2f,%.2f,%.2f\n", static_cast<long>(pos.frame),
                time.c_str(), x, y, GetOriginX(), GetOriginY());
  return WriteMeasurementLine(line);
}

bool CReticleDoc::CloseMeasurement() {
  if (!log_) return false;
  log_->close();
  log_.reset();
  return true;
}

// --- CReticleCustomDoc: point tracking ---

CReticleCustomDoc::CReticleCustomDoc() = default;

CReticleCustomDoc::~CReticleCustomDoc() {
  pointData_.reset();
  pointList_.reset();
}

bool CReticleCustomDoc::OnNewDocument() { return CReticleDoc::OnNewDocument(); }

void CReticleCustomDoc::SetReferencePoint(const double pair[2]) {
  reference_[0] = pair[0];
  reference_[1] = pair[1];
  if (pointList_) pointList_->SetReferenceAndRedraw(PointPair{pair[0], pair[1]});
}

bool CReticleCustomDoc::GetReferencePoint(double pair[2]) const {
  pair[0] = reference_[0];
  pair[1] = reference_[1];
  return reference_[0] != -1.0;
}

void CReticleCustomDoc::SetOrigin(const double pair[2]) {
  SetOriginX(pair[0]);
  SetOriginY(pair[1]);
  originPair_[0] = pair[0];
  originPair_[1] = pair[1];
}

void CReticleCustomDoc::GetEffectiveReference(double pair[2]) const {
  if (GetReferencePoint(pair)) return;
  PointPair frameRef;
  if (pointList_ && pointList_->CurrentFrame().GetReference(frameRef)) {
    pair[0] = frameRef.x;
    pair[1] = frameRef.y;
    return;
  }
  if (pointData_) {
    pair[0] = pointData_->defaultReference.x;
    pair[1] = pointData_->defaultReference.y;
  }
}

void CReticleCustomDoc::ApplyReferenceAsOrigin() {
  double pair[2] = {0, 0};
  GetEffectiveReference(pair);
  SetOrigin(pair);
}

int CReticleCustomDoc::GetPointSelectType() const {
  AppOptions* options = Options();
  return options ? options->program.pointSelType : 0;
}

void CReticleCustomDoc::SetPointSelectType(int type) {
  if (AppOptions* options = Options()) options->program.pointSelType = type;
}

int CReticleCustomDoc::GetSaveRgb() const {
  AppOptions* options = Options();
  return options ? options->program.pointSaveRgb : 0;
}

void CReticleCustomDoc::SetSaveRgb(int save) {
  if (AppOptions* options = Options()) options->program.pointSaveRgb = save;
  if (pointData_) pointData_->SetSaveSampledRgb(save == 1);
}

CReticleView* CReticleCustomDoc::FirstReticleView() const {
  for (CView* view : Views()) {
    if (auto* reticle = dynamic_cast<CReticleView*>(view)) return reticle;
  }
  return nullptr;
}

void CReticleCustomDoc::RedrawReticleView(bool erase) {
  if (CReticleView* view = FirstReticleView()) view->RedrawImage(erase);
}

void CReticleCustomDoc::ClearViewMeasuring() {
  if (CReticleView* view = FirstReticleView()) {
    view->control.crossCursor = false;
    view->RedrawImage(true);
  }
}

void CReticleCustomDoc::SetAxisColor(const COLORREF* colour) {
  axisColour_ = *colour;
  if (CReticleView* view = FirstReticleView()) view->control.reticleColour = *colour;
}

void CReticleCustomDoc::CreatePointData() {
  std::string item;
  GetItemName(&item);
  int w = -1, h = -1;
  GetPointImageSize(&w, &h);
  pointData_ = std::make_unique<CTotalFrameData>();
  pointData_->SetImageName(item);
  pointData_->SetWidthText(std::to_string(w));
  pointData_->SetHeightText(std::to_string(h));
  pointData_->SetSaveSampledRgb(GetSaveRgb() == 1);
}

bool CReticleCustomDoc::BuildFrameData(const FramePos& pos, CFrameData& frame) const {
  if (pointData_ && pointData_->GetFrame(pos, frame)) return true;
  double pair[2] = {0, 0};
  GetEffectiveReference(pair);
  std::string time;
  FormatFrameTime(&pos, GetFrameRate(), &time);
  frame = CFrameData();
  frame.SetPos(pos);
  frame.SetTimeText(time);
  frame.InitPoints(pointData_ ? pointData_->GetMaxPointCount() : 10);
  frame.SetReference(PointPair{pair[0], pair[1]});
  return false;
}

void CReticleCustomDoc::PlacePointListDlg() {
  if (!pointList_) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
  const QStyle* style = pointList_->style();
  const int top = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                  style->pixelMetric(QStyle::PM_TitleBarHeight) + 24;
  pointList_->move(screenWidth - pointList_->width(), top);
  pointList_->show();
}

bool CReticleCustomDoc::StartMeasurement(const FramePos* pos) {
  if (AppOptions* options = Options()) {
    selectedColour_ = options->program.ptcsColorSel;
    otherColour_ = options->program.ptcsColorOther;
    axisColour_ = options->program.axisColor;
  }
  SetAxisColor(&axisColour_);
  CreatePointData();
  pointList_.reset();
  pointList_ = std::make_unique<CPointListDlg>(this);
  const double zero[2] = {0.0, 0.0};
  SetReferencePoint(zero);
  CFrameData frame;
  BuildFrameData(*pos, frame);
  pointList_->CurrentFrame() = frame;
  pointList_->SetFilePath(pointData_->GetPath());
  pointList_->FillList(true);
  PlacePointListDlg();
  measuring_ = true;
  pointListVisible_ = 1;
  return true;
}

bool CReticleCustomDoc::CommitCurrentFrame() {
  if (!measuring_ || !pointData_ || !pointList_) return false;
  const CFrameData shown = pointList_->CurrentFrame();
  const FramePos pos = shown.GetPos();
  CFrameData stored;
  pointData_->GetFrame(pos, stored);
  PointPair storedRef, shownRef;
  stored.GetReference(storedRef);
  shown.GetReference(shownRef);
  const PointPair defaultRef = pointData_->defaultReference;
  const bool changed = shown.IsModified();
  if (!changed && !(stored.HasReference() && (PointPairDiffers(storedRef, shownRef) ||
                                              PointPairDiffers(defaultRef, shownRef)))) {
    return false;
  }
  pointData_->SetDirty(true);
  pointData_->defaultReference = shownRef;
  pointData_->SetFrame(pos, shown);
  pointData_->SetLastLineCounter(shown.GetLineCounter());
  pointList_->ClearModified();
  return true;
}

bool CReticleCustomDoc::RefreshPointList() {
  if (!pointData_ || !pointList_) return false;
  CommitCurrentFrame();
  FramePos pos;
  GetCurrentPos(&pos);
  CFrameData frame;
  BuildFrameData(pos, frame);
  pointList_->CurrentFrame() = frame;
  pointList_->FillList(false);
  return true;
}

bool CReticleCustomDoc::AddPoint(double x, double y, COLORREF colour) {
  if (!pointData_ || !pointList_) return false;
  int row = pointList_->GetSelectedRow();
  if (row < 0) row = 0;
  CPointData point;
  point.SetNumber(row);
  point.SetX(x);
  point.SetY(y);
  point.SetStatus(CPointData::kValid);
  point.SetX0(GetOriginX());
  point.SetY0(GetOriginY());
  point.SetColor(colour);
  point.SetColorSampled(true);
  pointList_->PlacePoint(row, point);
  return true;
}

bool CReticleCustomDoc::ShowCursorPoint(double x, double y) {
  if (!pointData_ || !pointList_) return false;
  pointList_->ShowXY(x, y);
  return true;
}

bool CReticleCustomDoc::GetFramePoints(int* selected, std::list<CPointData>* out) const {
  if (!pointList_) return false;
  *selected = pointList_->GetSelectedRow();
  const CFrameData& frame = pointList_->CurrentFrame();
  CPointData point;
  for (int n = 0; n < frame.GetPointCount(); ++n) {
    frame.GetPoint(n, point);
    out->push_back(point);
  }
  return !out->empty();
}

bool CReticleCustomDoc::AppendFramePoints(CFrameData* frame) {
  if (!pointData_ || !frame) return false;
  return frame->AppendToFile(pointData_->GetPath());
}

bool CReticleCustomDoc::SavePointData() { return pointData_ && pointData_->Save(); }

bool CReticleCustomDoc::CommitAndSave() {
  CommitCurrentFrame();
  return SavePointData();
}

bool CReticleCustomDoc::SelectPointFile(std::string* path, bool open) {
  const QString folder = QString::fromStdString(InitialFolder());
  const QString chosen =
      open ? QFileDialog::getOpenFileName(pointList_.get(), QString(), folder, QString::fromLatin1(kFilter))
           : QFileDialog::getSaveFileName(pointList_.get(), QString(), folder, QString::fromLatin1(kFilter));
  if (chosen.isEmpty()) return false;
  *path = chosen.toStdString();
  if (!open && std::filesystem::path(*path).extension().empty()) *path += ".csv";
  return true;
}

bool CReticleCustomDoc::SavePointDataAs() {
  if (!measuring_ || !pointData_ || !pointList_) return false;
  CommitCurrentFrame();
  std::string path;
  if (!SelectPointFile(&path, false)) return false;
  pointData_->SetPath(path);
  pointList_->SetFilePath(path);
  SavePointData();
  return true;
}

bool CReticleCustomDoc::QuerySavePointData(bool allowCancel) {
  if (!measuring_ || !pointData_ || !pointList_) return true;
  CommitCurrentFrame();
  if (!pointData_->IsDirty()) return true;
  std::string item;
  GetItemName(&item);
  const std::string& path = pointData_->GetPath();
  const std::string text =
      path.empty() ? FormatText(LoadString(kStringSaveChanges).c_str(), item.c_str())
                   : FormatText(LoadString(kStringSaveChangesTo).c_str(), path.c_str(), item.c_str());
  const int answer = pw::messageBox(pointList_.get(), text, LoadString(kStringMeasurement),
                                    (allowCancel ? pw::MB_YESNOCANCEL : pw::MB_YESNO) | pw::MB_ICONQUESTION);
  if (answer == pw::IDCANCEL) return false;
  if (answer == pw::IDYES) {
    if (!path.empty()) {
      SavePointData();
      return true;
    }
    return SavePointDataAs();
  }
  return true;
}

int CReticleCustomDoc::EndMeasurement(bool allowCancel) {
  if (!QuerySavePointData(allowCancel)) return 0;
  measuring_ = false;
  if (pointList_) pointList_->hide();
  const int r = CloseMeasurement() ? 1 : 0;
  ClearViewMeasuring();
  return r;
}

bool CReticleCustomDoc::CloseMeasurement() {
  pointData_.reset();
  if (AppOptions* options = Options()) {
    options->program.ptcsColorSel = selectedColour_;
    options->program.ptcsColorOther = otherColour_;
    options->program.axisColor = axisColour_;
  }
  return true;
}

bool CReticleCustomDoc::OpenMeasurementFile(const char* path) {
  int w = -1, h = -1;
  GetPointImageSize(&w, &h);
  std::string item;
  GetItemName(&item);
  int check = 0;
  try {
    check = CTotalFrameData::CheckCsvHeader(path ? path : "", item, w, h);
  } catch (...) {
    pw::messageBox(FormatText(LoadString(kStringCannotOpen).c_str(), path ? path : ""),
                   LoadString(kStringMeasurement), pw::MB_OK | pw::MB_ICONWARNING);
    return false;
  }
  if (check != 0) {
    const int id = check == -3 ? kStringSizeDiffers : kStringNameDiffers;
    if (pw::messageBox(LoadString(id), LoadString(kStringMeasurement), pw::MB_YESNO | pw::MB_ICONWARNING) != pw::IDYES) {
      return false;
    }
  }
  pointData_ = std::make_unique<CTotalFrameData>();
  pointData_->SetPath(path);
  pointData_->SetImageName(item);
  pointData_->SetWidthText(std::to_string(w));
  pointData_->SetHeightText(std::to_string(h));
  pointData_->SetSaveSampledRgb(GetSaveRgb() == 1);
  pointData_->Load();
  if (w < static_cast<int>(pointData_->maxExtentX) + 1 || h < static_cast<int>(pointData_->maxExtentY) + 1) {
    if (pw::messageBox(LoadString(kStringExtentDiffers), LoadString(kStringMeasurement),
                       pw::MB_YESNO | pw::MB_ICONWARNING) != pw::IDYES) {
      return false;
    }
  }
  return true;
}

bool CReticleCustomDoc::SelectMeasurementFile() {
  std::string path;
  if (!SelectPointFile(&path, true)) return false;
  if (!OpenMeasurementFile(path.c_str())) return false;
  if (!pointList_) return false;
  FramePos pos;
  GetCurrentPos(&pos);
  CFrameData frame;
  BuildFrameData(pos, frame);
  pointList_->CurrentFrame() = frame;
  pointList_->SetFilePath(pointData_->GetPath());
  pointList_->FillList(true);
  return false;
}

void CReticleCustomDoc::ShowPointList() {
  if (pointList_) pointList_->show();
  pointListVisible_ = 1;
}

void CReticleCustomDoc::HidePointList() {
  if (pointList_) pointList_->hide();
  pointListVisible_ = 0;
}

}  // namespace pelmora
