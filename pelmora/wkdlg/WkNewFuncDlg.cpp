#include "pelmora/wkdlg/WkNewFuncDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace pelmora {
namespace {

constexpr int kIdOk = 1;
constexpr int kPlaybackControls[] = {2176, 2179, 2204, 2182, 2186, 2188, 2190, 2191, 2192, 2193, 2154};

QString Id(int id) { return QStringLiteral("id%1").arg(id); }

template <class W>
W* Find(const QWidget* root, int id) {
  return root->findChild<W*>(Id(id));
}

}  // namespace

CWkNewFuncDlg::ImgTrgDialogRunner& CWkNewFuncDlg::ImgTrgDialog() {
  static ImgTrgDialogRunner runner;
  return runner;
}

CWkNewFuncDlg::DresDialogRunner& CWkNewFuncDlg::DresDialog() {
  static DresDialogRunner runner;
  return runner;
}

CWkNewFuncDlg::CWkNewFuncDlg(WkCameraDocument* document, QWidget* parent) : QDialog(parent), document(document) {
  EnsureControls();
}

void CWkNewFuncDlg::EnsureControls() {
  auto* grid = qobject_cast<QGridLayout*>(layout());
  if (!grid) grid = new QGridLayout(this);
  int row = grid->rowCount();
  auto add = [&](QWidget* w, int id) {
    if (Find<QWidget>(this, id)) {
      delete w;
      return;
    }
    w->setObjectName(Id(id));
    grid->addWidget(w, row / 4, row % 4);
    ++row;
  };
  auto combo = [this](bool editable) {
    auto* c = new QComboBox(this);
    c->setEditable(editable);
    return c;
  };
  auto button = [this](const char* text) { return new QPushButton(QString::fromUtf8(text), this); };
  add(combo(false), 2157);
  add(combo(true), 2158);
  add(button("CUSTOM..."), 2166);
  add(button("CUSTOM..."), 2168);
  add(combo(false), 2176);
  add(button("保存..."), 2179);
  add(button("保存..."), 2204);
  add(button("詳細..."), 2182);
  add(button("CUSTOM..."), 2186);
  add(button("CUSTOM..."), 2188);
  add(combo(false), 2190);
  add(combo(false), 2191);
  add(button("保存..."), 2192);
  add(button("読込..."), 2193);
  add(button("適用"), 2154);
  add(new QRadioButton(QStringLiteral("等分割"), this), 2180);
  add(new QRadioButton(QStringLiteral("カスタム"), this), 2196);
  add(combo(false), 2197);
  add(button("保存..."), 2198);
  add(button("読込..."), 2199);

  auto connectButton = [this](int id, void (CWkNewFuncDlg::*handler)()) {
    if (auto* b = Find<QPushButton>(this, id)) connect(b, &QPushButton::clicked, this, handler);
  };
  connectButton(2166, &CWkNewFuncDlg::OnRecImgTrgCustom);
  connectButton(2168, &CWkNewFuncDlg::OnRecDresCustom);
  connectButton(2186, &CWkNewFuncDlg::OnPlayImgTrgCustom);
  connectButton(2188, &CWkNewFuncDlg::OnPlayDresCustom);
  connectButton(2182, &CWkNewFuncDlg::OnPlayWindowingDetail);
  for (int id : {2180, 2196})
    if (auto* r = Find<QRadioButton>(this, id)) connect(r, &QRadioButton::clicked, this, &CWkNewFuncDlg::OnSegmentDivisionMode);
  if (auto* c = Find<QComboBox>(this, 2157))
    connect(c, &QComboBox::activated, this, &CWkNewFuncDlg::UpdateTriggerCountEnable);
}

void CWkNewFuncDlg::OnRecImgTrgCustom() {
  CItCustomParam copy = recImgTrg;
  if (ImgTrgDialog() && ImgTrgDialog()(copy, false, nullptr) == kIdOk) recImgTrg = copy;
}

void CWkNewFuncDlg::OnRecDresCustom() {
  CCustomDresParam copy = recDres;
  if (DresDialog() && DresDialog()(copy, false, nullptr) == kIdOk) recDres = copy;
}

void CWkNewFuncDlg::OnPlayImgTrgCustom() {
  CItCustomParam copy = playImgTrg;
  if (ImgTrgDialog()) ImgTrgDialog()(copy, true, nullptr);
}

void CWkNewFuncDlg::OnPlayDresCustom() {
  CCustomDresParam copy = playDres;
  if (DresDialog()) DresDialog()(copy, true, nullptr);
}

void CWkNewFuncDlg::OnPlayWindowingDetail() {
  const std::string text = document ? document->GetIfszText() : std::string();
  CPWindowingDlg dialog(document ? document->GetCameraController() : nullptr, document ? document->GetCameraNumber() : 0,
                        playWindowing, text, nullptr);
  dialog.exec();
}

void CWkNewFuncDlg::OnSegmentDivisionMode() { UpdateSegmentDivisionControls(); }

void CWkNewFuncDlg::UpdateSegmentDivisionControls() {
  auto* equal = Find<QRadioButton>(this, 2180);
  const bool checked = equal && equal->isChecked();
  auto enable = [this](int id, bool on) {
    if (auto* w = Find<QWidget>(this, id)) w->setEnabled(on);
  };
  enable(2197, checked);
  enable(2198, !checked);
  enable(2199, !checked);
}

void CWkNewFuncDlg::UpdateTriggerCountEnable() {
  auto* mode = Find<QComboBox>(this, 2157);
  auto* count = Find<QWidget>(this, 2158);
  if (!count) return;
  bool on = false;
  if (mode && mode->currentIndex() >= 0) {
    const std::string text = mode->itemText(mode->currentIndex()).toStdString();
    for (const char* multi : {"MULTI(A)", "MULTI(C)", "MULTIS(A)", "MULTIS(L)"})
      if (text == multi) on = true;
  }
  count->setEnabled(on);
}

void CWkNewFuncDlg::EnablePlaybackControls(bool enable) {
  for (int id : kPlaybackControls)
    if (auto* w = Find<QWidget>(this, id)) w->setEnabled(enable);
}

void CWkNewFuncDlg::FillCombo(int id, const std::vector<std::string>& texts) {
  auto* box = Find<QComboBox>(this, id);
  if (!box) return;
  for (const std::string& text : texts) box->addItem(QString::fromStdString(text));
}

bool CWkNewFuncDlg::GetComboSelText(int id, std::string& text) const {
  auto* box = Find<QComboBox>(this, id);
  if (!box || box->currentIndex() < 0) return false;
  text = box->itemText(box->currentIndex()).toStdString();
  return true;
}

void CWkNewFuncDlg::SelectComboText(int id, const std::string& text) {
  auto* box = Find<QComboBox>(this, id);
  if (!box) return;
  const QString wanted = QString::fromStdString(text);
  for (int i = 0; i < box->count(); ++i) {
    if (box->itemText(i) == wanted) {
      box->setCurrentIndex(i);
      return;
    }
  }
  // No item: the text becomes the control's text (seen in a box with an edit field).
  if (box->isEditable()) {
    box->setCurrentIndex(-1);
    box->setEditText(wanted);
  }
}

}  // namespace pelmora
