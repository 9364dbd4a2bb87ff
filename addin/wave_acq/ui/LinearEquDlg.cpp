#include "addin/wave_acq/ui/LinearEquDlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>

#include "addin/wave_acq/ui/NumberChecks.h"
#include "addin/wave_acq/ui/Texts.h"
#include "platform/window/MessageBox.h"

namespace quillon {

namespace {

QString Fixed(float v) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
  return QString::fromUtf8(text);
}
QString Short(float v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", 6, static_cast<double>(v));
  return QString::fromUtf8(text);
}

template <class W>
W* Named(W* w, int id) {
  w->setObjectName(QStringLiteral("id%1").arg(id));
  return w;
}

}  // namespace

CLinearEqu::CLinearEqu(QWidget* parent, std::string deviceName, int channelIndex, std::function<double()> measure)
    : QDialog(parent), device_(std::move(deviceName)), index_(channelIndex), measure_(std::move(measure)) {
  setWindowTitle(UiText("Linear Equation"));
  auto* grid = new QGridLayout(this);
  unused_ = Named(new QRadioButton(UiText("Unused"), this), 5006);
  measurement_ = Named(new QRadioButton(UiText("Measurement"), this), 5007);
  manual_ = Named(new QRadioButton(UiText("Manual Input"), this), 5008);
  grid->addWidget(unused_, 0, 0);
  grid->addWidget(measurement_, 0, 1);
  grid->addWidget(manual_, 0, 2);
  auto* v1 = Named(new QLabel(UiText("Value1"), this), 5009);
  auto* v2 = Named(new QLabel(UiText("Value2"), this), 5010);
  phys1_ = Named(new QLineEdit(this), 5017);
  phys2_ = Named(new QLineEdit(this), 5018);
  auto* m1 = Named(new QPushButton(UiText("Measure1"), this), 5013);
  auto* m2 = Named(new QPushButton(UiText("Measure2"), this), 5014);
  meas1_ = Named(new QLineEdit(this), 5011);
  meas2_ = Named(new QLineEdit(this), 5012);
  grid->addWidget(v1, 1, 0);
  grid->addWidget(phys1_, 1, 1);
  grid->addWidget(m1, 1, 2);
  grid->addWidget(meas1_, 1, 3);
  grid->addWidget(v2, 2, 0);
  grid->addWidget(phys2_, 2, 1);
  grid->addWidget(m2, 2, 2);
  grid->addWidget(meas2_, 2, 3);
  auto* gl = Named(new QLabel(UiText("Gradient"), this), 5019);
  auto* il = Named(new QLabel(UiText("Intercept"), this), 5020);
  grad_ = Named(new QLineEdit(this), 5015);
  icpt_ = Named(new QLineEdit(this), 5016);
  grid->addWidget(gl, 3, 0);
  grid->addWidget(grad_, 3, 1);
  grid->addWidget(il, 4, 0);
  grid->addWidget(icpt_, 4, 1);
  update_ = Named(new QPushButton(UiText("Update"), this), 5048);
  grid->addWidget(update_, 3, 3);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("id1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("id2");
  buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
  grid->addWidget(buttons, 5, 0, 1, 4);
  pairControls_ = {v1, v2, phys1_, phys2_, m1, m2, meas1_, meas2_};
  resultControls_ = {gl, il, grad_, icpt_};
  connect(unused_, &QRadioButton::clicked, this, [this] { SetType(0); });
  connect(measurement_, &QRadioButton::clicked, this, [this] { SetType(1); });
  connect(manual_, &QRadioButton::clicked, this, [this] { SetType(2); });
  connect(m1, &QPushButton::clicked, this, [this] { Measure(1); });
  connect(m2, &QPushButton::clicked, this, [this] { Measure(2); });
  connect(update_, &QPushButton::clicked, this, [this] { Update(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &CLinearEqu::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CLinearEqu::Init() {
  ShowMeasured();
  unused_->setChecked(type < 1 || type > 2);
  if (index_ < 0) {
    measurement_->hide();
  } else {
    measurement_->setChecked(type == 1);
  }
  manual_->setChecked(type == 2);
  phys1_->setText(Fixed(physical1));
  phys2_->setText(Fixed(physical2));
  grad_->setText(Fixed(gradient));
  icpt_->setText(Fixed(intercept));
  Enable();
}

void CLinearEqu::ShowMeasured() {
  meas1_->setText(Short(measured1));
  meas2_->setText(Short(measured2));
}

void CLinearEqu::Enable() {
  for (QWidget* w : pairControls_) w->setEnabled(type == 1);
  for (QWidget* w : resultControls_) w->setEnabled(type == 1 || type == 2);
  grad_->setReadOnly(type != 2);
  icpt_->setReadOnly(type != 2);
  update_->setEnabled(type == 1);
}

void CLinearEqu::SetType(int t) {
  type = t;
  Enable();
  ShowMeasured();
}

void CLinearEqu::Recompute() {
  if (measured1 != measured2 && physical1 != physical2) {
    gradient = (physical1 - physical2) / (measured1 - measured2);
    intercept = (measured1 * physical2 - measured2 * physical1) / (measured1 - measured2);
  }
}

void CLinearEqu::Measure(int which) {
  const float v = measure_ ? static_cast<float>(measure_()) : 0.0f;
  (which == 1 ? measured1 : measured2) = v;
  Recompute();
  ShowMeasured();
}

void CLinearEqu::TakeMeasured() {
  bool ok1 = false;
  bool ok2 = false;
  const float m1 = meas1_->text().toFloat(&ok1);
  const float m2 = meas2_->text().toFloat(&ok2);
  if (ok1) measured1 = m1;
  if (ok2) measured2 = m2;
  if (!ok1 || !ok2) platform::window::messageBox("Please enter a number.", {}, platform::window::MB_OK, this);
}

void CLinearEqu::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    TakeMeasured();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool CLinearEqu::Update() {
  TakeMeasured();
  const std::pair<QLineEdit*, float*> fields[] = {
      {phys1_, &physical1}, {phys2_, &physical2}, {grad_, &gradient}, {icpt_, &intercept}};
  for (const auto& [edit, value] : fields) {
    float v = 0;
    const int message = CheckRealText(edit->text().toStdString(), v);
    if (message != 0) {
      platform::window::messageBox(Text(message), Text(5029), platform::window::MB_ICONERROR, this);
      return false;
    }
    *value = v;
  }
  if (type == 1) {
    Recompute();
    grad_->setText(Fixed(gradient));
    icpt_->setText(Fixed(intercept));
  }
  return true;
}

void CLinearEqu::accept() {
  if (Update()) QDialog::accept();
}

SelAdDevTypDlg::SelAdDevTypDlg(std::string current, std::vector<std::string> names, QWidget* parent)
    : QDialog(parent), chosen_(std::move(current)), names_(std::move(names)) {
  setWindowTitle(UiText("Select Device Type"));
  auto* layout = new QVBoxLayout(this);
  auto* head = new QLabel(UiText("A different kind of input device was found."), this);
  head->setAlignment(Qt::AlignCenter);
  layout->addWidget(head);
  layout->addWidget(new QLabel(UiText("A different model cannot be used at the same time. \nPlease select either model. "), this));
  auto* first = Named(new QRadioButton(UiText("Device 1"), this), 5045);
  auto* second = Named(new QRadioButton(UiText("Device 2"), this), 5046);
  layout->addWidget(first);
  layout->addWidget(second);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  if (names_.size() < 2) return;
  first->setText(QString::fromStdString(names_[0]));
  second->setText(QString::fromStdString(names_[1]));
  if (chosen_.empty()) chosen_ = names_[0];
  (chosen_ == names_[0] ? first : second)->setChecked(true);
  connect(first, &QRadioButton::clicked, this, [this] { Choose(0); });
  connect(second, &QRadioButton::clicked, this, [this] { Choose(1); });
}

void SelAdDevTypDlg::Choose(int which) {
  if (which >= 0 && which < 2 && static_cast<std::size_t>(which) < names_.size()) {
    chosen_ = names_[static_cast<std::size_t>(which)];
  }
}

bool CSimpleFileDlg::DoModal() {
  path_.clear();
  QFileDialog dialog(parent_, QString(), QString::fromStdString(folder_),
                     "INI Files (*.ini);;All Files (*)");
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setDefaultSuffix("ini");
  dialog.setAcceptMode(save_ ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save_ ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path_ = dialog.selectedFiles().front().toStdString();
  return !path_.empty();
}

}  // namespace quillon
