// The QV Detail settings dialog: controls, filling, enable rules by camera state and the
// refresh by parameter.
#include "pelmora/setdlg/QvParameterSetDlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "common/BlockList.h"
#include "common/ui/DialogControls.h"
#include "common/ui/NumberEdit.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/setdlg/CommentEdit.h"
#include "pelmora/setdlg/CustomFrameSetDlg.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/shell/ParamList.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr const char* kQvDash = "---";
constexpr int kQvAestHighAccuracy = 1935;
constexpr int kQvAestShort = 4261;

// Labels that show "---" while the camera's memory holds no recording (refresh).
const std::vector<int> kQvEmptyLabels = {1200, 1201, 1203, 1205, 1206, 1209, 1239, 1240,
                                         1241, 1557, 1558, 1231, 1246, 1571, 1573, 1213};

bool QvIsBlockCombo(int id) { return id == 1239 || id == 1240 || id == 1241; }

std::string QvLong(long value) { return FormatText("%ld", value); }

}  // namespace

QvParameterSetHosts& CurrentQvParameterSetHosts() {
  static QvParameterSetHosts hosts;
  return hosts;
}

CQvParameterSetDlg::CQvParameterSetDlg(CDevCtlDoc* doc, CDevCtrlChildFrame* owner, QWidget* parent,
                                       unsigned templateId)
    : CBaseDialog(templateId, parent), m_pDoc(doc), m_pOwner(owner), m_nTemplate(templateId) {
  BuildControls();
}

CQvParameterSetDlg::~CQvParameterSetDlg() = default;

void CQvParameterSetDlg::BuildControlLists() {
  m_lists.recordColour = {1156, 1145, 1143, 1142, 1141, 1140, 1139, 1135, 1137, 1136, 1138, 1134, 1129, 1128, 1191,
                          1372, 1374, 1550, 1552, 1245, 1244, 1576, 1577, 1578, 1397, 1399, 1581, 1130, 1795};
  m_lists.recordMono = {1156, 1145, 1143, 1141, 1139, 1135, 1137, 1136, 1134, 1138, 1129, 1128, 1191,
                        1372, 1374, 1550, 1552, 1245, 1244, 1576, 1577, 1578, 1397, 1399, 1581, 1130};
  m_lists.playMono = {1146, 1154, 1152, 1150, 1147, 1157, 1159, 1144, 1239, 1240, 1241, 1587};
  m_lists.playColour = {1155, 1146, 1154, 1153, 1152, 1150, 1147, 1157, 1159, 1144, 1239, 1240, 1241, 1587, 1796};
  m_lists.video = {1148, 1094, 1149, 1151, 1402};
  m_lists.appliedEdits = {1191, 1129, 1128, 1157, 1159, 1144, 1147, 1149, 1151, 1130};
  m_lists.excluded = {kIdRotation};
}

void CQvParameterSetDlg::BuildControls() {
  setWindowTitle(tr("Detail settings"));
  auto* top = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;
  top->addLayout(groups);
  const bool v4 = IsV4();
  auto combo = [this](int id) {
    auto* c = WithId(new QComboBox(this), id);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(c, &QComboBox::activated, this, [this, id] {
      if (!filling_ && !selecting_) OnComboSelChange(id);
    });
    return c;
  };
  auto label = [this](int id) { return WithId(new QLabel(QString::fromLatin1(kQvDash), this), id); };
  auto edit = [this](int id) -> QLineEdit* {
    QLineEdit* e = (id == 1147 || id == 1157 || id == 1159) ? new CNumberEdit(this) : new QLineEdit(this);
    WithId(e, id);
    connect(e, &QLineEdit::textEdited, this, [this] { OnEditChange(); });
    e->installEventFilter(this);
    return e;
  };
  auto spinFor = [this](int spinId, int editId) {
    auto* spin = WithId(new UpDown(1, this), spinId);
    connect(spin, &UpDown::deltaPos, this, [this, spinId, editId](int d) {
      const auto it = m_spinRanges.find(spinId);
      int64_t v = std::atoll(ControlText(this, editId).c_str()) + d;
      if (it != m_spinRanges.end() && it->second.first <= it->second.second)
        v = std::clamp<int64_t>(v, it->second.first, it->second.second);
      SetControlText(this, editId, std::to_string(v));
      OnEditChange();
    });
    return spin;
  };
  auto check = [this](int id, const QString& text = {}) { return WithId(new QCheckBox(text, this), id); };
  auto addRow = [this](QGridLayout* g, int& n, const QString& text, QWidget* a, QWidget* b = nullptr,
                       QWidget* c = nullptr) {
    g->addWidget(new QLabel(text, this), n, 0);
    g->addWidget(a, n, 1);
    if (b) g->addWidget(b, n, 2);
    if (c) g->addWidget(c, n, 3);
    ++n;
  };

  // Recording parameters.
  auto* rec = new QGroupBox(tr("Recording parameters"), this);
  auto* r = new QGridLayout(rec);
  int row = 0;
  addRow(r, row, tr("ID"), edit(1191), spinFor(1192, 1191));
  addRow(r, row, tr("Scene No."), edit(1129), spinFor(1187, 1129));
  if (!v4) {
    auto* rate = WithId(new QRadioButton(tr("Frame Rate"), this), kIdRatePriority);
    auto* size = WithId(new QRadioButton(tr("Frame Size"), this), kIdSizePriority);
    connect(rate, &QRadioButton::clicked, this, [this] { SetRatePriority(1); });
    connect(size, &QRadioButton::clicked, this, [this] { SetRatePriority(0); });
    addRow(r, row, tr("Priority"), rate, size);
  }
  addRow(r, row, tr("Frame Rate"), combo(1134), check(kIdCustomRate));
  addRow(r, row, tr("Frame Size"), combo(1138), check(kIdCustomSize));
  if (v4) {
    addRow(r, row, tr("Rec Trigger Mode"), check(kIdTriggerMode), label(1244));
  } else {
    addRow(r, row, tr("Rec Trigger Mode"), check(kIdTriggerMode), label(1244), label(1245));
  }
  addRow(r, row, tr("Trigger Timing"), combo(1136), check(kIdCustomTrigger));
  addRow(r, row, tr("Shutter"), combo(1137), check(kIdCustomShutter));
  if (!v4) {
    addRow(r, row, tr("AE"), combo(1550));
    addRow(r, row, tr("Pixel Bit Depth"), combo(1577));
    addRow(r, row, tr("Exposure phase"), edit(1130));
  }
  auto* lowLight = check(kIdLowLight, tr("LOWLIGHT"));
  lowLight->setEnabled(false);
  addRow(r, row, tr("Low Light"), combo(1143), lowLight);
  addRow(r, row, tr("Knee"), combo(1145));
  addRow(r, row, tr("Gain"), combo(1135));
  addRow(r, row, tr("Gamma"), combo(1139));
  addRow(r, row, tr("White Balance"), combo(1140));
  addRow(r, row, tr("Enhance"), combo(1141));
  addRow(r, row, tr("Chroma"), combo(1142));
  if (!v4) {
    addRow(r, row, tr("Black Balance"), combo(1578));
    addRow(r, row, tr("AOI"), combo(1552));
    addRow(r, row, tr("DRES Mode"), combo(1576));
    addRow(r, row, tr("Rec Sync Signal"), label(1212));
    addRow(r, row, tr("RGB Matrix"), combo(1795));
  } else {
    addRow(r, row, tr("SensorGain"), combo(1148));
  }
  m_commentEdit = WithId(new CCommentEdit(this), 1128);
  connect(m_commentEdit, &QLineEdit::textEdited, this, [this] { OnEditChange(); });
  m_commentEdit->installEventFilter(this);
  addRow(r, row, tr("Comment"), m_commentEdit);
  groups->addWidget(rec);

  // Playback parameters.
  auto* play = new QGroupBox(tr("Playback Parameters"), this);
  auto* p = new QGridLayout(play);
  row = 0;
  addRow(p, row, tr("Segment No"), combo(1232));
  addRow(p, row, tr("Scene No."), label(1200));
  addRow(p, row, tr("Frame Rate"), label(1201));
  addRow(p, row, tr("Frame Size"), label(1203));
  if (v4) {
    addRow(p, row, tr("Trigger Mode"), label(1231));
  } else {
    addRow(p, row, tr("Trigger Mode"), label(1231), label(1246));
  }
  addRow(p, row, tr("Trigger Timing"), label(1205));
  addRow(p, row, tr("Shutter"), label(1206));
  if (v4) {
    addRow(p, row, tr("SensorGain"), label(1210));
  } else {
    addRow(p, row, tr("Pixel Bit Depth"), label(1573));
    addRow(p, row, tr("Exposure phase"), label(1574));
    addRow(p, row, tr("AOI"), label(1558));
    addRow(p, row, tr("DRES Mode"), label(1571));
    addRow(p, row, tr("Rec Sync Signal"), label(1213));
  }
  m_playCommentEdit = WithId(new CCommentEdit(this), 1144);
  connect(m_playCommentEdit, &QLineEdit::textEdited, this, [this] { OnEditChange(); });
  m_playCommentEdit->installEventFilter(this);
  addRow(p, row, tr("Comment"), m_playCommentEdit);
  addRow(p, row, tr("Knee"), combo(1146));
  addRow(p, row, tr("Gain"), combo(1150));
  addRow(p, row, tr("Gamma"), combo(1152));
  addRow(p, row, tr("White Balance"), combo(1153));
  addRow(p, row, tr("Enhance"), combo(1154));
  addRow(p, row, tr("Chroma"), combo(1155));
  addRow(p, row, tr("Black Balance"), combo(1587));
  if (!v4) addRow(p, row, tr("RGB Matrix"), combo(1796));
  if (v4) {
    addRow(p, row, tr("Current Frame"), edit(1147), spinFor(1188, 1147));
    addRow(p, row, tr("Start Frame"), edit(1157), spinFor(1189, 1157));
    addRow(p, row, tr("End Frame"), edit(1159), spinFor(1190, 1159));
    addRow(p, row, tr("Top / Bottom frame"), label(1207), label(1208));
  } else {
    addRow(p, row, tr("Current (Block, Frame)"), combo(1239), edit(1147), spinFor(1188, 1147));
    addRow(p, row, tr("Start (Block, Frame)"), combo(1240), edit(1157), spinFor(1189, 1157));
    addRow(p, row, tr("End (Block, Frame)"), combo(1241), edit(1159), spinFor(1190, 1159));
    addRow(p, row, tr("Top (Block, Frame)"), label(1243), label(1207));
    addRow(p, row, tr("Bottom (Block, Frame)"), label(1242), label(1208));
  }
  addRow(p, row, tr("Trigger Time"), label(1209));
  groups->addWidget(play);

  // General parameters and video.
  auto* general = new QGroupBox(tr("General parameters"), this);
  auto* g = new QGridLayout(general);
  row = 0;
  addRow(g, row, tr("Save Range Mode"), label(1214));
  addRow(g, row, tr("Black Balance Update"), check(kIdBlackBalance, v4 ? tr("BB") : tr("B")),
         label(2091));
  if (v4) {
    auto* delay = edit(1765);
    delay->setMaxLength(10);
    addRow(g, row, tr("Trigger Delay (us)"), delay);
    addRow(g, row, tr("Trigger Input"), combo(1151));
  } else {
    addRow(g, row, tr("All Camera Auto View"), combo(1148));
    addRow(g, row, tr("Camera Time"), label(1211));
    addRow(g, row, tr("BATT.STATUS"), label(1204));
    addRow(g, row, tr("Trigger Filter (us)"), label(1215));
    addRow(g, row, tr("EST Filter (us)"), label(1216));
    addRow(g, row, tr("Zoom"), combo(1094));
    addRow(g, row, tr("X Position"), edit(1149));
    addRow(g, row, tr("Y Position"), edit(1151), check(kIdCentre, tr("C")));
    addRow(g, row, tr("Rotation"), combo(kIdRotation));
    auto* variable = check(kIdVariableRate);
    variable->hide();
    g->addWidget(variable, row++, 1);
    auto* hidden = combo(1093);
    hidden->addItems({tr("ON"), tr("OFF")});
    hidden->hide();
  }
  groups->addWidget(general);

  auto* buttons = new QHBoxLayout;
  auto* apply = WithId(new QPushButton(tr("&Apply"), this), kIdApply);
  auto* close = WithId(new QPushButton(tr("&Close"), this), kIdClose);
  auto* live = check(kIdLive, tr("ON"));
  live->hide();
  for (QPushButton* b : {apply, close}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  top->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(apply, &QPushButton::clicked, this, [this] { ApplyEdits(false); });
  connect(live, &QCheckBox::clicked, this, [this] { OnViewLive(); });
  connect(Control<QCheckBox>(this, kIdCustomRate), &QCheckBox::clicked, this, [this] { OnCustomFrameCheck(kIdCustomRate); });
  connect(Control<QCheckBox>(this, kIdCustomSize), &QCheckBox::clicked, this, [this] { OnCustomFrameCheck(kIdCustomSize); });
  connect(Control<QCheckBox>(this, kIdTriggerMode), &QCheckBox::clicked, this, [this] { OnTriggerModeCheck(); });
  connect(Control<QCheckBox>(this, kIdCustomTrigger), &QCheckBox::clicked, this, [this] { OnCustomTriggerCheck(); });
  connect(Control<QCheckBox>(this, kIdCustomShutter), &QCheckBox::clicked, this, [this] { OnCustomShutterCheck(); });
  connect(lowLight, &QCheckBox::clicked, this, [this] { OnLowLightCheck(); });
  connect(Control<QCheckBox>(this, kIdBlackBalance), &QCheckBox::clicked, this, [this] { OnBlackBalanceCheck(); });
  if (auto* centre = Control<QCheckBox>(this, kIdCentre))
    connect(centre, &QCheckBox::clicked, this, [this] { OnCentreCheck(); });
  for (int id : {1002, 1003, 1370, 1372, 1374, 1397, 1399, 1402, 1581, 2090}) {
    const std::string tip = ToolTipText(id);
    if (QWidget* w = ControlWidget(this, id); w && !tip.empty()) w->setToolTip(Q(tip));
  }
}

// --- small helpers ---

void CQvParameterSetDlg::SetText(int id, const std::string& text) { SetControlText(this, id, text); }

bool CQvParameterSetDlg::IsMonochrome() const { return m_pDoc && m_pDoc->GetColorType() == "BW"; }

bool CQvParameterSetDlg::IsPlayMonochrome() const {
  // The recording's own filter; a document without one follows the camera.
  if (auto* v5 = dynamic_cast<CZeloV5Doc*>(m_pDoc); v5 && !v5->m_strPlayFilter.empty()) return v5->m_strPlayFilter == "BW";
  return IsMonochrome();
}

std::string CQvParameterSetDlg::ToolTipText(int id) {
  const std::string text = LoadString(id);
  if (text.empty()) return {};
  const size_t newline = text.find('\n');
  if (newline == std::string::npos) return text;
  return text.substr(0, std::min<size_t>(newline, 79));
}

std::string CQvParameterSetDlg::GetComboText(int id) const {
  auto* combo = Control<QComboBox>(this, id);
  if (!combo || combo->currentIndex() < 0) return {};
  return S(combo->currentText());
}

void CQvParameterSetDlg::SelectComboText(int id, const std::string& text) {
  auto* combo = Control<QComboBox>(this, id);
  if (!combo) return;
  selecting_ = true;
  combo->setCurrentIndex(combo->findText(Q(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
  selecting_ = false;
}

std::string CQvParameterSetDlg::RecSyncText() const {
  const std::string text = m_pDoc->GetRecSyncSignalText();
  const std::string longForm = LoadString(kQvAestHighAccuracy);
  if (!longForm.empty() && text == longForm) return LoadString(kQvAestShort);
  return text;
}

void CQvParameterSetDlg::EnableApplyButton(bool enable) { EnableControl(this, kIdApply, enable); }

void CQvParameterSetDlg::SetCurrentFrameText(const FramePos& pos) { SetText(1147, QvLong(pos.frame)); }

// --- filling ---

int CQvParameterSetDlg::FillCombo(int id, const std::string& current) {
  CDevCtlDoc* doc = m_pDoc;
  if (!doc) return 0;
  if (std::find(m_lists.excluded.begin(), m_lists.excluded.end(), id) != m_lists.excluded.end()) return 0;
  // On the VOKA Eye form 1148 is the sensor gain, filled by the form itself.
  if (IsV4() && id == 1148) return 0;
  QWidget* control = ControlWidget(this, id);
  if (!control) return 0;
  if (id == 1244 || id == 1245) {
    SetText(id, current);
    control->setEnabled(!current.empty() && doc->IsCameraConnected());
    return 1;
  }
  auto* combo = qobject_cast<QComboBox*>(control);
  if (!combo) return 0;
  std::vector<std::string> list;
  int flag = 0;
  switch (id) {
    case 1093:
      filling_ = true;
      combo->clear();
      filling_ = false;
      combo->setEnabled(false);
      return 1;
    case 1094: flag = doc->GetViewMagnificationList(list); break;
    case 1134: flag = doc->GetFrameRateList(list); break;
    case 1138: flag = doc->GetFrameSizeList(list); break;
    case 1135:
    case 1150: flag = doc->GetGainList(list); break;
    case 1136: flag = doc->GetTriggerTimingList(list); break;
    case 1137: flag = doc->GetShutterList(list); break;
    case 1139:
    case 1152: flag = doc->GetGammaList(list); break;
    case 1140: flag = doc->GetWhiteBalanceList(list); break;
    case 1153: flag = doc->GetPlayWhiteBalanceList(list); break;
    case 1141:
    case 1154: flag = doc->GetEnhanceList(list); break;
    case 1142: flag = doc->GetChromaList(list); break;
    case 1155: flag = doc->GetPlayChromaList(list); break;
    case 1143: flag = doc->GetLowLightList(list); break;
    case 1145:
    case 1146: flag = doc->GetKneeList(list); break;
    case 1148: flag = doc->GetAutoViewList(list); break;
    case 1156: flag = doc->GetOnOffChoicesJd(list); break;
    case 1232: flag = doc->GetSegmentList(list); break;
    case 1239: {
      const int block = std::atoi(current.c_str()) - 1;
      SetFrameSpinRange(doc->GetBlockList(), block, 1188);
      SetText(1209, doc->GetTriggerTimeText());
      flag = doc->GetBlockNumberList(list);
      break;
    }
    case 1240:
    case 1241: flag = doc->GetBlockNumberList(list); break;
    case 1550: flag = doc->GetAELevelList(list); break;
    case 1552: flag = doc->GetAOIList(list); break;
    case 1576: flag = doc->GetDynamicRangeChoices(list); break;
    case 1577: flag = doc->GetBitDepthList(list); break;
    case 1578:
    case 1587: flag = doc->GetBlackBalanceStateChoices(list); break;
    case 1795: flag = doc->GetRgbMatrixList(list); break;
    case 1796: flag = doc->GetPlayRgbMatrixList(list); break;
    case kIdRotation: flag = doc->GetRotationList(list); break;
    default: return 0;
  }
  if (flag == 0) list.clear();
  if (current.empty()) flag = 0;
  filling_ = true;
  combo->clear();
  for (const std::string& text : list) combo->addItem(Q(text));
  combo->setCurrentIndex(-1);
  if (flag == 1) {
    flag = doc->IsCameraConnected() ? 1 : 0;
    if (flag == 1) combo->setCurrentIndex(combo->findText(Q(current), Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
  filling_ = false;
  combo->setEnabled(flag != 0);
  return 1;
}

void CQvParameterSetDlg::SetFrameSpinRange(const SBILIST& list, int block, int spinId) {
  int32_t lo = 0, hi = -1;
  if (list.kind == 1) {
    list.GetFrameBounds(lo, hi);
  } else {
    SBIITEM item;
    if (list.GetBlockByNumber(block, item)) {
      lo = item.recStart;
      hi = item.recEnd;
    }
  }
  m_spinRanges[spinId] = {lo, hi};
}

void CQvParameterSetDlg::SetRangeSpinRanges(const SBILIST& list, const FramePos& start, const FramePos& end) {
  SetFrameSpinRange(list, start.block, 1189);
  SetFrameSpinRange(list, end.block, 1190);
}

void CQvParameterSetDlg::RefillBlockCombos() {
  CDevCtlDoc* doc = m_pDoc;
  if (!doc) return;
  const SBILIST& list = doc->GetBlockList();
  if (!list.HasBlocks()) return;
  FillCombo(1239, std::to_string(doc->GetCurrentPos().block + 1));
  FillCombo(1240, std::to_string(doc->GetRangeStart().block + 1));
  FillCombo(1241, std::to_string(doc->GetRangeEnd().block + 1));
}

void CQvParameterSetDlg::SetButtonIconsWithout(int skipped) {
  // (control, icon)
  static constexpr std::pair<int, int> kIcons[] = {{1374, 201}, {1370, 214}, {1372, 205}, {1581, 415}, {1397, 200},
                                                   {1399, 263}, {2090, 1367}, {1402, 426}, {1933, 507}};
  for (const auto& [control, icon] : kIcons)
    if (control != skipped) SetDlgItemIcon(this, icon, control);
}

void CQvParameterSetDlg::RefillSegmentCombo() {
  if (m_pDoc) FillCombo(1232, std::to_string(m_pDoc->GetCurrentSegment()));
}

void CQvParameterSetDlg::FillCurrentValues() {
  CDevCtlDoc* doc = m_pDoc;
  FillCombo(1142, doc->GetRecChromaText());
  FillCombo(1141, doc->GetRecEnhanceText());
  FillCombo(1140, doc->GetRecWhiteBalanceText());
  FillCombo(1139, doc->GetRecGammaText());
  FillCombo(1135, doc->GetRecGainText());
  FillCombo(1137, doc->GetRecShutterText());
  FillCombo(1136, doc->GetTriggerTimingText());
  FillCombo(1134, doc->GetFrameRateText());
  FillCombo(1138, doc->GetFrameSizeText());
  FillCombo(1145, doc->GetRecKneeText());
  FillCombo(1146, doc->GetPlayKneeText());
  FillCombo(1155, doc->GetPlayChromaText());
  FillCombo(1154, doc->GetPlayEnhanceText());
  FillCombo(1153, doc->GetPlayWhiteBalanceText());
  FillCombo(1152, doc->GetPlayGammaText());
  FillCombo(1150, doc->GetPlayGainText());
  FillCombo(1576, doc->GetDresText());
  FillCombo(1577, doc->GetBitDepthText());
  FillCombo(1148, doc->GetAutoViewText());
  FillCombo(1578, doc->GetRecBlackBalanceText());
  FillCombo(1587, doc->GetPlayBlackBalanceText());
  FillCombo(1094, doc->GetViewMagnificationText());
  FillCombo(1795, doc->GetRgbMatrixText());
  FillCombo(1796, doc->GetPlayRgbMatrixText());
  FillCombo(1156, doc->GetOnOffText());
  const CAESettingParam& ae = doc->m_aeSetting;
  FillCombo(1550, ae.GetDisplayText());
  FillCombo(1552, ae.area);
}

void CQvParameterSetDlg::ShowFilters() {
  auto tenth = [](const std::string& text) { return FormatText("%0.1f", std::atof(text.c_str()) * 0.1); };
  SetText(1215, tenth(m_pDoc->GetTrigFilterText()));
  SetText(1216, tenth(m_pDoc->GetEstFilterText()));
}

void CQvParameterSetDlg::ShowPlayAESetting(bool empty) {
  const std::string text = m_pDoc->GetPlayAESettingText();
  if (empty || text.empty()) {
    SetText(1557, kQvDash);
    SetText(1558, kQvDash);
    return;
  }
  CAESettingParam ae(text);
  SetText(1557, ae.GetDisplayText());
  SetText(1558, ae.area);
}

void CQvParameterSetDlg::ShowTopBottom(bool empty) {
  if (empty) {
    SetText(1207, kQvDash);
    SetText(1208, kQvDash);
    return;
  }
  const FramePos topPos = m_pDoc->GetFirstPos();
  const FramePos bottomPos = m_pDoc->GetLastPos();
  SetText(1243, std::to_string(topPos.block + 1));
  SetText(1207, QvLong(topPos.frame));
  SetText(1242, std::to_string(bottomPos.block + 1));
  SetText(1208, QvLong(bottomPos.frame));
}

void CQvParameterSetDlg::ShowPlaybackLabels(bool empty) {
  CDevCtlDoc* doc = m_pDoc;
  if (empty) {
    for (int id : kQvEmptyLabels) {
      if (auto* combo = Control<QComboBox>(this, id)) {
        filling_ = true;
        combo->clear();
        combo->addItem(QString::fromLatin1(kQvDash));
        filling_ = false;
      } else {
        SetText(id, kQvDash);
      }
    }
    return;
  }
  SetText(1200, doc->GetPlaySceneText());
  SetText(1201, doc->GetPlayFrameRateText());
  SetText(1203, doc->GetPlayFrameSizeText());
  SetText(1205, doc->GetPlayTriggerSelectText());
  SetText(1206, doc->GetPlayShutterText());
  SetText(1209, doc->GetTriggerTimeText());
  SetText(1231, doc->GetPlayRecMethodText());
  SetText(1246, doc->GetBlockCountText());
  SetText(1571, doc->GetPlayDresText());
  SetText(1573, doc->GetPlayBitDepthText());
  SetText(1213, doc->GetPlayRecSyncSignalText());
  ShowPlayAESetting(false);
  RefillBlockCombos();
}

void CQvParameterSetDlg::ShowDocumentValues() {
  CDevCtlDoc* doc = m_pDoc;
  FillCombo(1245, doc->GetMultiBlockCountText());
  FillCombo(1244, doc->GetRecMethodText());
  SetText(1204, doc->GetBatteryStatusText());
  SetText(1214, doc->GetServerModeText());
  SetText(1212, RecSyncText());
  SetText(1211, doc->GetCameraTimeText());
  SetText(1149, doc->GetScrollXText());
  SetText(1151, doc->GetScrollYText());
  ShowFilters();
  UpdateLowLight(doc->m_strState);
  EnableControl(this, kIdCustomShutter, doc->IsCustomShutterValid());
  SetText(1191, doc->GetDeviceIdText());
  SetText(1128, doc->GetRecMessageText());
  SetText(1129, doc->GetRecSceneText());
  SetText(1130, doc->GetExposurePhaseText());
  const bool ready = doc->IsStateReady();
  std::vector<std::string> segments;
  doc->GetSegmentList(segments);
  const bool segmentUsable = segments.size() >= 2 && ready;
  UpdateEnableState(doc->m_nNode, doc->m_strState);
  const bool empty = doc->IsMemoryEmpty();
  if (empty) {
    for (int id : {1200, 1201, 1203, 1205, 1206, 1231, 1246, 1571, 1573, 1213, 1574, 1557, 1558, 1559})
      SetText(id, kQvDash);
  } else {
    FillCombo(1146, doc->GetPlayKneeText());
    const FramePos current = doc->GetCurrentPos();
    const FramePos start = doc->GetRangeStart();
    const FramePos end = doc->GetRangeEnd();
    const SBILIST& list = doc->GetBlockList();
    SetRangeSpinRanges(list, start, end);
    SetFrameSpinRange(list, current.block, 1188);
    RefillBlockCombos();
    SetText(1147, QvLong(current.frame));
    SetText(1157, QvLong(start.frame));
    SetText(1159, QvLong(end.frame));
    SetText(1144, doc->GetCommentText());
    SetText(1200, doc->GetPlaySceneText());
    SetText(1201, doc->GetPlayFrameRateText());
    SetText(1203, doc->GetPlayFrameSizeText());
    SetText(1205, doc->GetPlayTriggerSelectText());
    SetText(1206, doc->GetPlayShutterText());
    SetText(1231, doc->GetPlayRecMethodText());
    SetText(1246, doc->GetBlockCountText());
    SetText(1571, doc->GetPlayDresText());
    SetText(1573, doc->GetPlayBitDepthText());
    SetText(1213, doc->GetPlayRecSyncSignalText());
    SetText(1574, doc->GetPlayExposurePhaseText());
    ShowPlayAESetting(false);
    RefillSegmentCombo();
    EnableControl(this, 1232, segmentUsable);
  }
  EnablePlaybackControls(!empty && ready);
  if (segmentUsable) RefillSegmentCombo();
  SetText(1209, doc->GetTriggerTimeText());
  ShowTopBottom(empty);
  const ParameterSetHosts& h = CurrentParameterSetHosts();
  const int priority = h.frameRatePriority ? h.frameRatePriority() : 1;
  if (auto* b = Control<QRadioButton>(this, kIdRatePriority)) b->setChecked(priority != 0);
  if (auto* b = Control<QRadioButton>(this, kIdSizePriority)) b->setChecked(priority == 0);
  SetText(2091, doc->GetBlackBalanceStateText());
}

bool CQvParameterSetDlg::OnInitDialog() {
  if (!m_pDoc) return false;
  BuildControlLists();
  SetButtonIcons();
  m_commentEdit->setMaxLength(CCommentEdit::kMaxChars);
  m_playCommentEdit->setMaxLength(CCommentEdit::kMaxChars);
  if (QWidget* scene = ControlWidget(this, 1129)) scene->setFocus();
  m_spinRanges[1187] = {0, 65535};
  m_spinRanges[1192] = {0, 127};
  for (int id : m_lists.excluded) EnableControl(this, id, false);
  FillCurrentValues();
  ShowDocumentValues();
  EnableApplyButton(false);
  return true;
}

// --- enable rules ---

void CQvParameterSetDlg::EnableRecordControls(bool enable) {
  CDevCtlDoc* doc = m_pDoc;
  EnableControl(this, kIdRatePriority, enable);
  EnableControl(this, kIdSizePriority, enable);
  const QvParameterSetHosts& hosts = CurrentQvParameterSetHosts();
  // The custom frame buttons follow the camera's capability, not whether a custom frame is in use.
  const bool customFrame = hosts.supportsCustomFrame ? hosts.supportsCustomFrame(doc) : FsSupportsCustomFrame(doc);
  for (int id : IsMonochrome() ? m_lists.recordMono : m_lists.recordColour) {
    if (id == 1143) {
      // Low light can be switched off here but only UpdateLowLight switches it on.
      if (IsControlEnabled(this, 1143)) EnableControl(this, 1143, enable);
    } else if (id == 1795) {
      EnableControl(this, id, enable && !doc->GetRgbMatrixText().empty());
    } else if (id == kIdCustomRate || id == kIdCustomSize) {
      EnableControl(this, id, customFrame);
    } else {
      EnableControl(this, id, enable);
    }
  }
}

void CQvParameterSetDlg::EnablePlaybackControls(bool enable) {
  const bool blockKind = m_pDoc->GetBlockList().kind == 2;
  for (int id : IsPlayMonochrome() ? m_lists.playMono : m_lists.playColour) {
    if (QvIsBlockCombo(id)) {
      EnableControl(this, id, enable && blockKind);
    } else if (id == 1796) {
      EnableControl(this, id, enable && !m_pDoc->GetPlayRgbMatrixText().empty());
    } else {
      EnableControl(this, id, enable);
    }
  }
}

void CQvParameterSetDlg::EnableVideoControls(bool enable) {
  for (int id : m_lists.video) {
    // The rotation is offered only while the camera is connected and reports one.
    if (id == kIdRotation)
      EnableControl(this, id, enable && m_pDoc->IsCameraConnected() && !m_pDoc->GetRotationText().empty() &&
                                  m_pDoc->GetRotationText() != "---");
    else
      EnableControl(this, id, enable);
  }
}

void CQvParameterSetDlg::EnableRangeControls(bool enable) {
  for (int id : {1147, 1157, 1159, 1188, 1189, 1190}) EnableControl(this, id, enable);
  for (int id : {1239, 1240, 1241}) {
    auto* combo = Control<QComboBox>(this, id);
    if (combo && combo->count() > 1) combo->setEnabled(enable);
  }
}

void CQvParameterSetDlg::EnableLowLightCombo() {
  auto* box = Control<QCheckBox>(this, kIdLowLight);
  EnableControl(this, 1143, box && box->isEnabled() && box->isChecked());
}

void CQvParameterSetDlg::UpdateLowLight(const std::string& state) {
  CDevCtlDoc* doc = m_pDoc;
  auto* box = Control<QCheckBox>(this, kIdLowLight);
  if (!box) return;
  const std::string text = doc->GetLowLightRateText();
  if (text.empty()) {
    box->setChecked(false);
    box->setEnabled(false);
  } else {
    box->setChecked(doc->GetLowLightSwitchText() == "ON");
    box->setEnabled(state == "VIEW");
  }
  FillCombo(1143, text);
  EnableLowLightCombo();
}

void CQvParameterSetDlg::UpdateEnableState(int node, const std::string& state) {
  (void)node;
  CDevCtlDoc* doc = m_pDoc;
  if (!doc) return;
  const bool ready = state == "READY";
  const bool playback = !doc->IsMemoryEmpty() && ready;
  const bool recording =
      !(state == "ARM" || state == "REC" || state == "SAVE" || state == "PLAY" || state == "LOOP");
  EnablePlaybackControls(playback);
  EnableRecordControls(recording);
  EnableVideoControls(recording);
  if (std::find(m_lists.video.begin(), m_lists.video.end(), kIdBlackBalance) == m_lists.video.end())
    EnableControl(this, kIdBlackBalance, ready);
  if (recording) FillCombo(1145, doc->GetRecKneeText());
  if (playback) FillCombo(1146, doc->GetPlayKneeText());
  if (recording) FillCombo(1576, doc->GetDresText());
  auto* segments = Control<QComboBox>(this, 1232);
  if (std::find(m_lists.excluded.begin(), m_lists.excluded.end(), 1232) == m_lists.excluded.end())
    EnableControl(this, 1232, ready && segments && segments->count() > 1);
  UpdateLowLight(state);
  const bool ae = doc->IsCameraConnected() && !doc->m_aeSetting.area.empty() && (state == "VIEW" || state == "READY");
  EnableControl(this, 1550, ae);
  EnableControl(this, 1552, ae);
}

// --- refresh by parameter ---

int CQvParameterSetDlg::OnParamChanged(int node, int paramId) {
  CDevCtlDoc* doc = m_pDoc;
  if (!doc || !doc->IsActiveInFrame()) return 0;
  const int id = paramId & 0xFFFF;
  const bool empty = doc->IsMemoryEmpty();
  switch (id) {
    case 69:
    case 2034:
    case 2038:
      FillCombo(1245, doc->GetMultiBlockCountText());
      FillCombo(1244, doc->GetRecMethodText());
      FillCombo(1136, doc->GetTriggerTimingText());
      break;
    case 75:
    case 1083: FillCombo(1148, doc->GetAutoViewText()); break;
    case 1016: SetText(1191, doc->GetDeviceIdText()); break;
    case 1069: RefillSegmentCombo(); break;
    case 1078:
    case 1085: SetText(1211, doc->GetCameraTimeText()); break;
    case 1088: FillCombo(1094, doc->GetViewMagnificationText()); break;
    case 1089:
      if (IsV4()) break;  // 1151 is the trigger input there
      SetText(1149, doc->GetScrollXText());
      SetText(1151, doc->GetScrollYText());
      break;
    case 1090: SetText(2091, doc->GetBlackBalanceStateText()); break;
    case 1107: FillCombo(kIdRotation, doc->GetRotationText()); break;
    case 2002:
    case 2026:
    case 2502:
    case 2503:
      FillCombo(1134, doc->GetFrameRateText());
      FillCombo(1138, doc->GetFrameSizeText());
      FillCombo(1137, doc->GetRecShutterText());
      break;
    case 2004: SetText(1129, doc->GetRecSceneText()); break;
    case 2014: SetText(1128, doc->GetRecMessageText()); break;
    case 2058: SetText(1130, doc->GetExposurePhaseText()); break;
    case 2005: FillCombo(1136, doc->GetTriggerTimingText()); break;
    case 2020: FillCombo(1135, doc->GetRecGainText()); break;
    case 2021: FillCombo(1140, doc->GetRecWhiteBalanceText()); break;
    case 2022: FillCombo(1141, doc->GetRecEnhanceText()); break;
    case 2023: FillCombo(1139, doc->GetRecGammaText()); break;
    case 2024: FillCombo(1142, doc->GetRecChromaText()); break;
    case 2025: FillCombo(1145, doc->GetRecKneeText()); break;
    case 2033: FillCombo(1137, doc->GetRecShutterText()); break;
    case 2036: SetText(1212, RecSyncText()); break;
    case 2052: {
      const CAESettingParam& ae = doc->m_aeSetting;
      FillCombo(1550, ae.GetDisplayText());
      FillCombo(1552, ae.area);
      break;
    }
    case 2053: FillCombo(1576, doc->GetDresText()); break;
    case 2055: FillCombo(1577, doc->GetBitDepthText()); break;
    case 2057: FillCombo(1578, doc->GetRecBlackBalanceText()); break;
    case 2061: FillCombo(1795, doc->GetRgbMatrixText()); break;
    case 3001: SetText(1147, QvLong(doc->GetCurrentPos().frame)); break;
    case 3002:
    case 3026:
    case 3033:
    case 3502:
    case 3503:
      if (!empty) {
        SetText(1206, doc->GetPlayShutterText());
        SetText(1201, doc->GetPlayFrameRateText());
        SetText(1203, doc->GetPlayFrameSizeText());
      }
      break;
    case 3004: if (!empty) SetText(1200, doc->GetPlaySceneText()); break;
    case 3005: if (!empty) SetText(1205, doc->GetPlayTriggerSelectText()); break;
    case 3012:
      if (empty) {
        SetText(1157, kQvDash);
        SetText(1159, kQvDash);
      } else {
        const FramePos start = doc->GetRangeStart();
        const FramePos end = doc->GetRangeEnd();
        SetText(1157, QvLong(start.frame));
        SetText(1159, QvLong(end.frame));
        SetRangeSpinRanges(doc->GetBlockList(), start, end);
      }
      RefillBlockCombos();
      break;
    case 3014: SetText(1144, doc->GetCommentText()); break;
    case 3020: FillCombo(1150, doc->GetPlayGainText()); break;
    case 3021: FillCombo(1153, doc->GetPlayWhiteBalanceText()); break;
    case 3022: FillCombo(1154, doc->GetPlayEnhanceText()); break;
    case 3023: FillCombo(1152, doc->GetPlayGammaText()); break;
    case 3024: FillCombo(1155, doc->GetPlayChromaText()); break;
    case 3025: FillCombo(1146, doc->GetPlayKneeText()); break;
    case 3057: FillCombo(1587, doc->GetPlayBlackBalanceText()); break;
    case 3061: FillCombo(1796, doc->GetPlayRgbMatrixText()); break;
    case 3034: SetText(1246, doc->GetBlockCountText()); break;
    case 3038:
      SetText(1231, doc->GetPlayRecMethodText());
      SetText(1246, doc->GetBlockCountText());
      break;
    case 3052: ShowPlayAESetting(empty); break;
    case 3058: SetText(1574, doc->GetPlayExposurePhaseText()); break;
    case 3500: ShowTopBottom(empty); break;
    default: break;
  }
  ShowPlaybackLabels(empty);
  ShowFilters();
  SetText(1204, doc->GetBatteryStatusText());
  SetText(1214, doc->GetServerModeText());
  UpdateEnableState(node, doc->m_strState);
  if (m_pCustomFrameDlg) m_pCustomFrameDlg->Reload();
  return 0;
}

// --- keys and closing ---

void CQvParameterSetDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    ApplyEdits(true);
    return;
  }
  CBaseDialog::keyPressEvent(event);
}

bool CQvParameterSetDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      ApplyEdits(true);
      return true;
    }
    if (key->key() == Qt::Key_Escape) return true;
  }
  return CBaseDialog::eventFilter(watched, event);
}

void CQvParameterSetDlg::closeEvent(QCloseEvent* event) {
  if (!IsControlEnabled(this, kIdClose)) {
    event->ignore();
    return;
  }
  CBaseDialog::closeEvent(event);
}

void CQvParameterSetDlg::OnOK() { EndDialog(kIdOk); }

}  // namespace pelmora
