#include "pelmora/camdocs/camgrid/DlgDispSet.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "pelmora/camdocs/camgrid/CameraGridHosts.h"
#include "pelmora/camdocs/camgrid/MultiCameraTabListAll.h"
#include "pelmora/camdocs/camgrid/MultiCameraTabListJd.h"
#include "pelmora/shell/StringTable.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace {

constexpr int kDispSetWidth = 861;   // 574 x 249 dialog units
constexpr int kDispSetHeight = 405;
constexpr int kDispSetInset = 4;     // the frame width around the grid
constexpr const char* kRectSection = "RectSize";

std::string DispSetSettingsPath() {
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  return hosts.settingsPath ? hosts.settingsPath() : std::string();
}

QRect WorkArea() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

CDlgDispSet::CDlgDispSet(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("id%1").arg(kTemplateId));
  setWindowTitle(QString::fromStdString(DialogText(kTemplateId, 0, "The list of camera setup")));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  resize(kDispSetWidth, kDispSetHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kDispSetInset, kDispSetInset, kDispSetInset, kDispSetInset);
}

CDlgDispSet::~CDlgDispSet() { DestroyGrid(); }

int CDlgDispSet::OnInitDialog() {
  if (grid_) return 1;
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  const bool jd = hosts.jdGuiCompatible && hosts.jdGuiCompatible();
  if (jd) grid_ = new CMultiCameraTabListJd();
  else grid_ = new CMultiCameraTabListAll();
  grid_->SetControlMode(controlMode_);
  grid_->SetConnectionKind(connectionKind_);
  grid_->Create(this, kGridId);
  layout()->addWidget(grid_);
  return 1;
}

void CDlgDispSet::DestroyGrid() {
  delete grid_;
  grid_ = nullptr;
}

void CDlgDispSet::ShowPageKind(int kind) {
  if (grid_ == nullptr) return;
  const int tab = grid_->GetTabOfPage(kind);
  if (tab < 0) return;
  if (grid_->Tabs()->currentIndex() != tab) grid_->Tabs()->setCurrentIndex(tab);
  grid_->RefreshPage();
}

void CDlgDispSet::SetGridMode(int mode) {
  if (mode == connectionKind_) return;
  connectionKind_ = mode;
  if (grid_ == nullptr) return;
  // The connection page's address column follows the kind: define the columns again.
  grid_->SetConnectionKind(mode);
  grid_->InitColumns();
  grid_->ReselectPage();
}

void CDlgDispSet::UpdateCamera(CDevCtlDoc* doc) {
  if (grid_) grid_->UpdateCamera(doc);
}

void CDlgDispSet::SetDocuments(const std::vector<CDevCtlDoc*>& docs) {
  if (grid_) grid_->SetDocuments(docs);
}

void CDlgDispSet::ShowGrid() {
  show();
  raise();
  if (grid_) grid_->ReselectPage();
}

void CDlgDispSet::PlaceFromSettings() {
  int x = -1, y = -1, w = -1, h = -1;
  if (const std::string path = DispSetSettingsPath(); !path.empty()) {
    const ulvo::RIniFile ini(path);
    x = ini.GetInt(kRectSection, "X", -1);
    y = ini.GetInt(kRectSection, "Y", -1);
    w = ini.GetInt(kRectSection, "Width", -1);
    h = ini.GetInt(kRectSection, "Height", -1);
  }
  const QRect area = WorkArea();
  // The window is never narrower than its tabs need (nor lower than its controls): the saved
  // place is taken when the window it gives, at that size, lies in the work area.
  const QSize least = minimumSize().expandedTo(minimumSizeHint());
  const int wide = w > 0 ? std::max(w, least.width()) : w, high = h > 0 ? std::max(h, least.height()) : h;
  // (The far corner is added in 64 bits: the file's width and height may be any numbers.)
  const long long right = static_cast<long long>(x) + wide, bottom = static_cast<long long>(y) + high;
  if (wide > 0 && high > 0 && area.contains(QPoint(x, y)) && right <= area.right() && bottom <= area.bottom()) {
    setGeometry(x, y, wide, high);
    return;
  }
  move(area.center() - QPoint(width() / 2, height() / 2));
}

void CDlgDispSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (grid_) grid_->ReselectPage();
  PlaceFromSettings();
}

void CDlgDispSet::SaveRect() {
  const std::string path = DispSetSettingsPath();
  if (path.empty()) return;
  ulvo::WIniFile ini(path);
  const QRect r = geometry();
  ini.WriteInt(kRectSection, "X", r.x());
  ini.WriteInt(kRectSection, "Y", r.y());
  ini.WriteInt(kRectSection, "Width", r.width());
  ini.WriteInt(kRectSection, "Height", r.height());
}

void CDlgDispSet::closeEvent(QCloseEvent* event) {
  SaveRect();
  if (grid_) grid_->SavePageWidths(grid_->CurrentTab());
  QDialog::closeEvent(event);
}

std::unique_ptr<ICameraGridWindow> MakeCameraGridWindow(QWidget* owner) {
  auto window = std::make_unique<CDlgDispSet>(owner);
  window->SetControlMode(1);
  window->OnInitDialog();
  return window;
}

void RunCameraGridModal(const std::vector<CDevCtlDoc*>& docs, int connectionKind, QWidget* owner) {
  CDlgDispSet window(owner);
  window.SetControlMode(0);
  window.SetGridMode(connectionKind);
  window.OnInitDialog();
  window.SetDocuments(docs);
  window.exec();
}

}  // namespace pelmora
