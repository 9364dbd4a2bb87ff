#include "pelmora/wkdlg/WkNewFuncDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "pelmora/wkdlg/IpAddressSettingDlg.h"
#include "pelmora/wkdlg/Wk1NewFuncDocument.h"
#include "pelmora/wkdlg/WkBoxes.h"

namespace pelmora {
namespace {

constexpr int kWkDlgIdOk = 1;
constexpr int kWkDlgPlaybackControls[] = {2176, 2179, 2204, 2182, 2186, 2188, 2190, 2191, 2192, 2193, 2154};

QString WkDlgName(int id) { return QStringLiteral("id%1").arg(id); }

template <class W>
W* WkDlgFind(const QWidget* root, int id) {
  return root->findChild<W*>(WkDlgName(id));
}

// Builds one group of the template: rows of a label and the row's controls.
class WkDlgGroupBuilder {
 public:
  WkDlgGroupBuilder(QWidget* owner, QGroupBox* box) : owner_(owner), grid_(new QGridLayout(box)) {}
  void Row(const char* label) {
    ++row_;
    column_ = 1;
    if (label) grid_->addWidget(new QLabel(QString::fromUtf8(label), owner_), row_, 0);
  }
  QComboBox* Combo(int id, bool editable = false) {
    auto* box = new QComboBox(owner_);
    box->setEditable(editable);
    if (editable) box->setInsertPolicy(QComboBox::NoInsert);
    return Place(box, id);
  }
  QPushButton* Button(int id, const char* text) { return Place(new QPushButton(QString::fromUtf8(text), owner_), id); }
  QLabel* Static(int id) {
    auto* label = new QLabel(owner_);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(60);
    return Place(label, id);
  }
  template <class W>
  W* Place(W* widget, int id) {
    widget->setObjectName(WkDlgName(id));
    grid_->addWidget(widget, row_, column_++);
    return widget;
  }

 private:
  QWidget* owner_;
  QGridLayout* grid_;
  int row_ = -1;
  int column_ = 1;
};

}  // namespace

int RunWkNewFuncDialog(WkCameraDocument& camera, QWidget* parent) {
  CWkNewFuncDlg dialog(&camera, parent);
  return dialog.DoModal();
}

CWkNewFuncDlg::ImgTrgDialogRunner& CWkNewFuncDlg::ImgTrgDialog() {
  static ImgTrgDialogRunner runner;
  return runner;
}

CWkNewFuncDlg::DresDialogRunner& CWkNewFuncDlg::DresDialog() {
  static DresDialogRunner runner;
  return runner;
}

CWkNewFuncDlg::IpDialogRunner& CWkNewFuncDlg::IpDialog() {
  static IpDialogRunner runner;
  return runner;
}

CWkNewFuncDlg::CWkNewFuncDlg(WkCameraDocument* document, QWidget* parent) : CBaseDialog(522, parent), document(document) {
  setWindowTitle(QStringLiteral("WK 新機能評価"));
  BuildLayout();
  ConnectControls();
}

void CWkNewFuncDlg::BuildLayout() {
  auto* top = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;
  top->addLayout(groups);

  auto* recBox = new QGroupBox(QStringLiteral("録画パラメータ"), this);
  WkDlgGroupBuilder rec(this, recBox);
  rec.Row("SEG");
  rec.Combo(IDC_REC_SEG);
  rec.Row("録画トリガモード");
  rec.Combo(IDC_REC_METHOD);
  rec.Combo(IDC_REC_BLOCKS, true);
  rec.Button(IDC_REC_TRIG_SAVE, "保存...");
  rec.Button(IDC_REC_TRIG_LOAD, "読込...");
  rec.Row("ウィンドイング");
  rec.Combo(IDC_REC_WINDOWING, true);
  rec.Button(IDC_REC_WND_SAVE, "保存...");
  rec.Button(IDC_REC_WND_LOAD, "読込...");
  rec.Button(IDC_REC_WINDOWING_DETAIL, "詳細...");
  rec.Row("イメージトリガ");
  rec.Combo(IDC_REC_IT_MODE);
  rec.Combo(IDC_REC_IT_RULE);
  rec.Combo(IDC_REC_IT_LEVEL);
  rec.Button(IDC_REC_IT_CUSTOM, "CUSTOM...");
  rec.Row("DRES");
  rec.Combo(IDC_REC_DRES);
  rec.Button(IDC_REC_DRES_CUSTOM, "CUSTOM...");
  rec.Row("ｵﾌﾟﾃｨｶﾙﾌﾞﾗｯｸ");
  rec.Combo(IDC_REC_OBREC);
  rec.Combo(IDC_REC_OB);
  rec.Row("輝度特性");
  rec.Combo(IDC_REC_LUTSEL);
  rec.Button(IDC_REC_LUT_SAVE, "保存...");
  rec.Button(IDC_REC_LUT_LOAD, "読込...");
  rec.Row("アナログゲイン");
  rec.Combo(IDC_REC_GAIN);
  rec.Row("アナログFPN補正");
  rec.Combo(IDC_REC_FPN);
  rec.Row(nullptr);
  rec.Button(IDC_APPLY_REC, "適用");
  groups->addWidget(recBox);

  auto* playBox = new QGroupBox(QStringLiteral("再生パラメータ"), this);
  WkDlgGroupBuilder play(this, playBox);
  play.Row("SEG");
  play.Combo(IDC_PLAY_SEG, true);
  play.Row("録画トリガモード");
  play.Static(IDC_PLAY_METHOD);
  play.Static(IDC_PLAY_BLOCKS);
  play.Button(IDC_PLAY_TRIG_SAVE, "保存...");
  play.Row("ウィンドイング");
  play.Static(IDC_PLAY_WINDOWING);
  play.Button(IDC_PLAY_WND_SAVE, "保存...");
  play.Button(IDC_PLAY_WINDOWING_DETAIL, "詳細...");
  play.Row("イメージトリガ");
  play.Static(IDC_PLAY_IT_MODE);
  play.Static(IDC_PLAY_IT_RULE);
  play.Static(IDC_PLAY_IT_LEVEL);
  play.Button(IDC_PLAY_IT_CUSTOM, "CUSTOM...");
  play.Row("DRES");
  play.Static(IDC_PLAY_DRES);
  play.Button(IDC_PLAY_DRES_CUSTOM, "CUSTOM...");
  play.Row("ｵﾌﾟﾃｨｶﾙﾌﾞﾗｯｸ");
  play.Static(IDC_PLAY_OBREC);
  play.Combo(IDC_PLAY_OB);
  play.Row("輝度特性");
  play.Combo(IDC_PLAY_LUTSEL);
  play.Button(IDC_PLAY_LUT_SAVE, "保存...");
  play.Button(IDC_PLAY_LUT_LOAD, "読込...");
  play.Row("アナログゲイン");
  play.Static(IDC_PLAY_GAIN);
  play.Row("アナログFPN補正");
  play.Static(IDC_PLAY_FPN);
  play.Row(nullptr);
  play.Button(IDC_APPLY_PLAY, "適用");
  groups->addWidget(playBox);

  auto* deviceBox = new QGroupBox(QStringLiteral("カメラ機器情報"), this);
  WkDlgGroupBuilder device(this, deviceBox);
  device.Row("セグメント分割");
  device.Place(new QRadioButton(QStringLiteral("等分割"), this), IDC_SEG_EQUAL);
  device.Place(new QRadioButton(QStringLiteral("カスタム"), this), IDC_SEG_CUSTOM);
  device.Combo(IDC_SEG_COUNT, true);
  device.Button(IDC_SEG_SAVE, "保存...");
  device.Button(IDC_SEG_LOAD, "読込...");
  device.Row("モニタ画面解像度");
  device.Combo(IDC_DISPLAY_MODE, true);
  device.Row(nullptr);
  device.Button(IDC_IP_ADDRESS, "IPアドレス設定");
  device.Place(new QCheckBox(QStringLiteral("適用時カメラを再起動"), this), IDC_REBOOT);
  device.Button(IDC_APPLY_DEVICE, "適用");
  top->addWidget(deviceBox);

  auto* bottom = new QHBoxLayout;
  auto* read = new QPushButton(QStringLiteral("カメラ状態読込"), this);
  read->setObjectName(WkDlgName(IDC_READ_STATE));
  bottom->addWidget(read);
  bottom->addStretch();
  bottom->addWidget(AddPushButton(kWkDlgIdOk, QStringLiteral("閉じる")));
  top->addLayout(bottom);
}

void CWkNewFuncDlg::ConnectControls() {
  auto button = [this](int id, auto handler) {
    if (auto* b = WkDlgFind<QPushButton>(this, id)) connect(b, &QPushButton::clicked, this, handler);
  };
  button(IDC_READ_STATE, &CWkNewFuncDlg::OnReadCameraState);
  button(IDC_APPLY_REC, &CWkNewFuncDlg::OnApplyRecord);
  button(IDC_APPLY_PLAY, &CWkNewFuncDlg::OnApplyPlay);
  button(IDC_APPLY_DEVICE, &CWkNewFuncDlg::OnApplyDevice);
  button(IDC_REC_IT_CUSTOM, &CWkNewFuncDlg::OnRecImgTrgCustom);
  button(IDC_REC_DRES_CUSTOM, &CWkNewFuncDlg::OnRecDresCustom);
  button(IDC_PLAY_IT_CUSTOM, &CWkNewFuncDlg::OnPlayImgTrgCustom);
  button(IDC_PLAY_DRES_CUSTOM, &CWkNewFuncDlg::OnPlayDresCustom);
  button(IDC_REC_WINDOWING_DETAIL, &CWkNewFuncDlg::OnRecWindowingDetail);
  button(IDC_PLAY_WINDOWING_DETAIL, &CWkNewFuncDlg::OnPlayWindowingDetail);
  button(IDC_IP_ADDRESS, &CWkNewFuncDlg::OnIpAddress);
  for (int id : {IDC_SEG_EQUAL, IDC_SEG_CUSTOM})
    connect(WkDlgFind<QRadioButton>(this, id), &QRadioButton::clicked, this, &CWkNewFuncDlg::OnSegmentDivisionMode);
  connect(WkDlgFind<QComboBox>(this, IDC_REC_METHOD), &QComboBox::activated, this,
          &CWkNewFuncDlg::UpdateTriggerCountEnable);
  connect(WkDlgFind<QComboBox>(this, IDC_REC_SEG), &QComboBox::activated, this, &CWkNewFuncDlg::OnRecSegChange);
  connect(WkDlgFind<QComboBox>(this, IDC_PLAY_SEG), &QComboBox::activated, this, &CWkNewFuncDlg::OnPlaySegChange);

  const char* const trigFilter = "Rec Trig Files (*.csv)|*.csv|All Files (*.*)|*.*||";
  const char* const segFilter = "Segment Info Files (*.txt)|*.txt|All Files (*.*)|*.*||";
  const char* const wndFilter = "Wnding Files (*.txt)|*.txt|All Files (*.*)|*.*||";
  const char* const lutFilter = "LUT TABLE File (*.txt)|*.txt|All Files (*.*)|*.*||";
  struct FileButton {
    int id;
    bool save;
    const char* filter;
    const char* ext;
    std::function<bool(const std::string&)> work;
  };
  const FileButton files[] = {
      {IDC_REC_TRIG_SAVE, true, trigFilter, "csv", [this](const std::string& p) { return SaveRecTrigFile(p); }},
      {IDC_REC_TRIG_LOAD, false, trigFilter, "csv", [this](const std::string& p) { return LoadRecTrigFile(p); }},
      {IDC_PLAY_TRIG_SAVE, true, trigFilter, "csv", [this](const std::string& p) { return SavePlayRecTrigFile(p); }},
      {IDC_SEG_SAVE, true, segFilter, "txt", [this](const std::string& p) { return SaveSegmentFile(p); }},
      {IDC_SEG_LOAD, false, segFilter, "txt", [this](const std::string& p) { return LoadSegmentFile(p); }},
      {IDC_REC_WND_SAVE, true, wndFilter, "txt", [this](const std::string& p) { return SaveRecWindowingFile(p); }},
      {IDC_PLAY_WND_SAVE, true, wndFilter, "txt", [this](const std::string& p) { return SavePlayWindowingFile(p); }},
      {IDC_REC_WND_LOAD, false, wndFilter, "txt", [this](const std::string& p) { return LoadRecWindowingFile(p); }},
      {IDC_REC_LUT_SAVE, true, lutFilter, "txt", [this](const std::string& p) { return SaveLutFile(p, false); }},
      {IDC_PLAY_LUT_SAVE, true, lutFilter, "txt", [this](const std::string& p) { return SaveLutFile(p, true); }},
      {IDC_REC_LUT_LOAD, false, lutFilter, "txt", [this](const std::string& p) { return LoadLutFile(p, false); }},
      {IDC_PLAY_LUT_LOAD, false, lutFilter, "txt", [this](const std::string& p) { return LoadLutFile(p, true); }},
  };
  for (const FileButton& f : files) {
    connect(WkDlgFind<QPushButton>(this, f.id), &QPushButton::clicked, this,
            [this, f] { RunFileButton(f.save, f.filter, f.ext, f.work); });
  }
}

// ---- sub-dialogs ----

void CWkNewFuncDlg::OnRecImgTrgCustom() {
  CItCustomParam copy = recImgTrg;
  if (ImgTrgDialog() && ImgTrgDialog()(copy, false, this) == kWkDlgIdOk) {
    recImgTrg = copy;
    recItKnown_ = true;
  }
}

void CWkNewFuncDlg::OnRecDresCustom() {
  CCustomDresParam copy = recDres;
  if (DresDialog() && DresDialog()(copy, false, this) == kWkDlgIdOk) {
    recDres = copy;
    recDresKnown_ = true;
  }
}

void CWkNewFuncDlg::OnPlayImgTrgCustom() {
  CItCustomParam copy = playImgTrg;
  if (ImgTrgDialog()) ImgTrgDialog()(copy, true, this);
}

void CWkNewFuncDlg::OnPlayDresCustom() {
  CCustomDresParam copy = playDres;
  if (DresDialog()) DresDialog()(copy, true, this);
}

void CWkNewFuncDlg::OnRecWindowingDetail() {
  const std::string text = document ? document->GetIfszText() : std::string();
  CWindowingDlg dialog(document ? document->GetCameraController() : nullptr, document ? document->GetCameraNumber() : 0,
                       recWindowing, text, this);
  if (dialog.exec() == QDialog::Accepted) {
    recWindowing = dialog.Setting();
    recWindowingKnown_ = true;
  }
}

void CWkNewFuncDlg::OnPlayWindowingDetail() {
  const std::string text = document ? document->GetIfszText() : std::string();
  CPWindowingDlg dialog(document ? document->GetCameraController() : nullptr, document ? document->GetCameraNumber() : 0,
                        playWindowing, text, this);
  dialog.exec();
}

void CWkNewFuncDlg::OnIpAddress() {
  EthConfig copy = ethConfig;
  int result = 0;
  if (IpDialog()) {
    result = IpDialog()(copy, this);
  } else {
    CIpAddressSettingDlg dialog(this);
    result = dialog.DoModalFor(copy);
  }
  if (result != kWkDlgIdOk) return;
  auto differs = [](const EthConfig& a, const EthConfig& b) {
    return a.texts[1] != b.texts[1] || a.texts[2] != b.texts[2] || a.texts[3] != b.texts[3];
  };
  if (!differs(copy, ethConfig)) return;
  ethConfig = copy;
  ethChanged = differs(ethConfig, ethConfigRead);
}

// ---- control rules ----

void CWkNewFuncDlg::OnSegmentDivisionMode() { UpdateSegmentDivisionControls(); }

void CWkNewFuncDlg::UpdateSegmentDivisionControls() {
  auto* equal = WkDlgFind<QRadioButton>(this, IDC_SEG_EQUAL);
  const bool checked = equal && equal->isChecked();
  auto enable = [this](int id, bool on) {
    if (auto* w = WkDlgFind<QWidget>(this, id)) w->setEnabled(on);
  };
  enable(IDC_SEG_COUNT, checked);
  enable(IDC_SEG_SAVE, !checked);
  enable(IDC_SEG_LOAD, !checked);
}

void CWkNewFuncDlg::UpdateTriggerCountEnable() {
  auto* mode = WkDlgFind<QComboBox>(this, IDC_REC_METHOD);
  auto* count = WkDlgFind<QWidget>(this, IDC_REC_BLOCKS);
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
  for (int id : kWkDlgPlaybackControls)
    if (auto* w = WkDlgFind<QWidget>(this, id)) w->setEnabled(enable);
}

// ---- combo boxes and statics ----

void CWkNewFuncDlg::FillCombo(int id, const std::vector<std::string>& texts) {
  auto* box = WkDlgFind<QComboBox>(this, id);
  if (!box) return;
  const bool wasEmpty = box->count() == 0;
  for (const std::string& text : texts) box->addItem(QString::fromStdString(text));
  // A list shows nothing until a value is shown: its first entry is not the camera's value.
  if (wasEmpty && !box->isEditable()) box->setCurrentIndex(-1);
}

bool CWkNewFuncDlg::GetComboSelText(int id, std::string& text) const {
  auto* box = WkDlgFind<QComboBox>(this, id);
  if (!box || box->currentIndex() < 0) return false;
  text = box->itemText(box->currentIndex()).toStdString();
  return true;
}

std::string CWkNewFuncDlg::ControlText(int id) const {
  if (auto* box = WkDlgFind<QComboBox>(this, id)) return box->currentText().toStdString();
  if (auto* label = WkDlgFind<QLabel>(this, id)) return label->text().toStdString();
  return {};
}

void CWkNewFuncDlg::SelectComboText(int id, const std::string& text) {
  auto* box = WkDlgFind<QComboBox>(this, id);
  if (!box) return;
  const QString wanted = QString::fromStdString(text);
  for (int i = 0; i < box->count(); ++i) {
    if (box->itemText(i) == wanted) {
      box->setCurrentIndex(i);
      return;
    }
  }
  // No item: the text becomes the control's text in a box with an edit field; a list shows
  // nothing.
  box->setCurrentIndex(-1);
  if (box->isEditable()) box->setEditText(wanted);
}

void CWkNewFuncDlg::SetStaticText(int id, const std::string& text) {
  if (auto* label = WkDlgFind<QLabel>(this, id)) label->setText(QString::fromStdString(text));
}

std::string CWkNewFuncDlg::RuleNameOfCamera(const std::string& camera) {
  if (camera == "START") return "固定";
  if (camera == "FOLLOW") return "追従";
  if (camera == "MANUAL") return "TODO：未対応";
  return camera;
}

std::string CWkNewFuncDlg::RuleNameToCamera(const std::string& shown) {
  if (shown == "固定") return "START";
  if (shown == "追従") return "FOLLOW";
  if (shown == "TODO：未対応") return "MANUAL";
  return shown;
}

void CWkNewFuncDlg::ShowError(const std::string& text) {
  ShowWkRefusal(text, this);
}

}  // namespace pelmora
