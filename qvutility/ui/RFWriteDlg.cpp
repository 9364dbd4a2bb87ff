#include "qvutility/ui/RFWriteDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include "qvutility/core/Texts.h"

namespace qvutility {

namespace {

QLabel* Label(QWidget* parent, int id) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("id%1").arg(id));
  return label;
}

// A small animation of our own: a moving run of blocks, one shape per clip.
QString AnimationFrame(int clip, int frame) {
  if (clip == 0) return {};
  if (clip == 165) return QStringLiteral("[ ====== OK ====== ]");
  const int width = 16, at = frame % width;
  QString bar(width, QLatin1Char(' '));
  for (int i = 0; i < 3; ++i) bar[(at + i) % width] = clip == 150 ? QLatin1Char('>') : QLatin1Char('#');
  return QStringLiteral("[") + bar + QStringLiteral("]");
}

}  // namespace

CRFWriteDlg::CRFWriteDlg(CZeloV5Ctl& host, const std::vector<CSFormatDt>& records, int16_t node, QWidget* parent)
    : CBaseDialog(149, parent), machine_(std::make_unique<CRFWriteMachine>(host, records, node, *this)) {
  setWindowTitle(QString::fromStdString(Text(416)));
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  auto* grid = new QGridLayout(this);
  animationLabel_ = Label(this, 1028);
  animationLabel_->setFont(QFont(QStringLiteral("Monospace")));
  phaseTitle_ = Label(this, 1026);
  action_ = Label(this, 1027);
  overall_ = new QProgressBar(this);
  overall_->setObjectName(QStringLiteral("id1030"));
  progressTitle_ = Label(this, 1033);
  phase_ = new QProgressBar(this);
  phase_->setObjectName(QStringLiteral("id1029"));
  icon_ = Label(this, 1032);
  icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  icon_->hide();
  result_ = Label(this, 1031);
  result_->setWordWrap(true);
  result_->hide();
  button_ = new QPushButton(QString::fromStdString(Text(403)), this);
  button_->setObjectName(QStringLiteral("id1025"));
  grid->addWidget(animationLabel_, 0, 0, 1, 2);
  grid->addWidget(phaseTitle_, 1, 0, 1, 2);
  grid->addWidget(overall_, 2, 0, 1, 2);
  grid->addWidget(action_, 3, 0, 1, 2);
  grid->addWidget(progressTitle_, 4, 0, 1, 2);
  grid->addWidget(phase_, 5, 0, 1, 2);
  grid->addWidget(icon_, 6, 0);
  grid->addWidget(result_, 6, 1);
  grid->addWidget(button_, 7, 1, Qt::AlignRight);
  connect(button_, &QPushButton::clicked, this, &CRFWriteDlg::OnButton);
  tick_.setSingleShot(true);
  tick_.setInterval(static_cast<int>(CRFWriteMachine::kTickPeriod.count()));
  // The tick posts the step, as the window's own message, so that it runs from the loop.
  connect(&tick_, &QTimer::timeout, this, [this] { QMetaObject::invokeMethod(this, [this] { RunStep(); }, Qt::QueuedConnection); });
  animation_.setInterval(120);
  connect(&animation_, &QTimer::timeout, this, [this] { animationLabel_->setText(AnimationFrame(clip_, ++frame_)); });
  resize(420, 260);
}

CRFWriteDlg::~CRFWriteDlg() {
  tick_.stop();
  animation_.stop();
}

bool CRFWriteDlg::OnInitDialog() {
  overall_->setRange(0, 400);
  phase_->setRange(0, 100);
  if (machine_->Start()) tick_.start();
  return true;
}

void CRFWriteDlg::RunStep() {
  tick_.stop();
  if (machine_->Tick()) tick_.start();
}

void CRFWriteDlg::OnButton() {
  if (machine_->Button()) {
    tick_.stop();
    EndDialog(1);
  }
}

void CRFWriteDlg::SetPhaseTitle(const std::string& text, bool visible) {
  phaseTitle_->setText(QString::fromStdString(text));
  phaseTitle_->setVisible(visible);
}
void CRFWriteDlg::SetProgressTitle(const std::string& text) { progressTitle_->setText(QString::fromStdString(text)); }
void CRFWriteDlg::SetAction(const std::string& text, bool visible) {
  action_->setText(QString::fromStdString(text));
  action_->setVisible(visible);
}
void CRFWriteDlg::SetOverall(int value) { overall_->setValue(value); }
void CRFWriteDlg::SetPhase(int value) { phase_->setValue(value); }
void CRFWriteDlg::ShowResult(const std::string& text) {
  result_->setText(QString::fromStdString(text));
  result_->show();
  icon_->show();
}
void CRFWriteDlg::SetButton(const std::string& text, bool enabled) {
  button_->setText(QString::fromStdString(text));
  button_->setEnabled(enabled);
}
void CRFWriteDlg::PlayClip(int clip) {
  clip_ = clip;
  animationLabel_->setText(AnimationFrame(clip, frame_));
  if (clip == 0 || clip == 165) animation_.stop();
  else animation_.start();
}

void CRFWriteDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  CBaseDialog::keyPressEvent(event);
}

void CRFWriteDlg::closeEvent(QCloseEvent* event) {
  // Only the button ends the dialog.
  event->ignore();
}

}  // namespace qvutility
