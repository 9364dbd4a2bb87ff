// The JD Detail settings dialog: controls, filling, enable rules and the refresh by parameter.
#include "pelmora/setdlg/ParameterSetDlg.h"

#include <QAbstractButton>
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

#include "common/BlockList.h"
#include "common/ui/BusyCursor.h"
#include "common/ui/DialogControls.h"
#include "common/ui/NumberEdit.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/setdlg/CommentEdit.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr const char* kPsDash = "---";

// The recording controls in the order they are enabled (colour camera).
const std::vector<int> kPsRecordColour = {1156, 1145, 1143, 1142, 1141, 1140, 1139, 1135, 1137, 1136, 1138, 1134,
                                          1129, 1128, 1191, 1372, 1374, 1550, 1552, 1554, 1245, 1244, 1581};
const std::vector<int> kPsPlayColour = {1155, 1146, 1154, 1153, 1152, 1150, 1147, 1157, 1159, 1144, 1239, 1240, 1241};
const std::vector<int> kPsPlayMono = {1146, 1154, 1152, 1150, 1147, 1157, 1159, 1144, 1239, 1240, 1241};
const std::vector<int> kPsAppliedEdits = {1191, 1129, 1128, 1157, 1159, 1144, 1147, 1554};
// The labels that show "---" when the camera's memory holds no recording.
const std::vector<int> kPsEmptyList = {1200, 1201, 1203, 1205, 1206, 1209, 1239, 1240, 1241,
                                       1557, 1558, 1559, 1231, 1246, 1147};
const std::vector<int> kPsCombos = {1134, 1135, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1143, 1145, 1146,
                                    1150, 1152, 1153, 1154, 1155, 1156, 1228, 1232, 1239, 1240, 1241, 1550, 1552};

bool PsIsBlockCombo(int id) { return id == 1239 || id == 1240 || id == 1241; }

}  // namespace

ParameterSetHosts& CurrentParameterSetHosts() {
  static ParameterSetHosts hosts;
  return hosts;
}

const std::vector<int>& CParameterSetDlg::AppliedEdits() { return kPsAppliedEdits; }

CParameterSetDlg::CParameterSetDlg(CDevCtlDoc** docRef, CDevCtrlChildFrame* owner, QWidget* parent)
    : CBaseDialog(kTemplate, parent), m_ppDoc(docRef), m_pOwner(owner) {
  featureBits = [](CDevCtlDoc* doc) -> uint32_t {
    auto* jd = dynamic_cast<CZeloDoc*>(doc);
    return jd ? jd->m_nOptionFlags : 0;
  };
  playColourType = [](CDevCtlDoc* doc) -> std::string {
    if (!doc) return {};
    const std::string recorded = doc->GetPlayColorType();
    return recorded.empty() ? doc->GetColorType() : recorded;
  };
  FollowMainWindowBusy(this);  // keeps the wait cursor while the main window is busy
  BuildControls();
  if (auto* frame = dynamic_cast<CZeloChildFrame*>(owner)) {
    // The frame forwards the camera's notices to the open dialog.
    frame->m_pDetailDlg = this;
    frame->m_detailSink = [this](platform::window::UINT message, platform::window::WPARAM wParam,
                                 platform::window::LPARAM lParam) {
      if (message == CDevCtrlChildFrame::kMsgParameterChanged) {
        const FrameMessageArgs args = UnpackFrameMessage(wParam, lParam);
        OnParamChanged(args.node, args.value);
      } else if (message == CDevCtrlChildFrame::kMsgCameraModeChanged) {
        UpdateEnableState(static_cast<int>(lParam));
      } else if (message == CZeloChildFrame::kMsgSegmentFrameChanged) {
        const ZeloFrameEvent event = zeloframe::UnpackEvent(message, wParam, lParam);
        SetCurrentFrameText(FramePos{static_cast<int16_t>(event.segment), event.value});
      } else if (message == CZeloChildFrame::kMsgRefreshRequest) {
        RefillSegmentCombo();
      }
    };
  }
}

CParameterSetDlg::~CParameterSetDlg() {
  if (auto* frame = dynamic_cast<CZeloChildFrame*>(m_pOwner)) {
    if (frame->m_pDetailDlg == this) frame->m_pDetailDlg = nullptr;
    frame->m_detailSink = nullptr;
  }
}

void CParameterSetDlg::BuildControls() {
  setWindowTitle(tr("Detail settings"));
  auto* top = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;
  top->addLayout(groups);
  auto combo = [this](int id) {
    auto* c = WithId(new QComboBox(this), id);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(c, &QComboBox::activated, this, [this, id] { OnComboSelChange(id); });
    return c;
  };
  auto label = [this](int id) { return WithId(new QLabel(QString::fromLatin1(kPsDash), this), id); };
  auto edit = [this](int id) {
    auto* e = WithId(new QLineEdit(this), id);
    connect(e, &QLineEdit::textEdited, this, [this] { OnEditChange(); });
    e->installEventFilter(this);
    return e;
  };
  auto spinFor = [this](int spinId, int editId) {
    auto* spin = WithId(new UpDown(1, this), spinId);
    connect(spin, &UpDown::deltaPos, this, [this, spinId, editId](int d) {
      const auto range = m_spinRanges.count(spinId) ? m_spinRanges[spinId] : std::pair<int32_t, int32_t>{0, 0};
      int64_t v = std::atoll(ControlText(this, editId).c_str()) + d;
      if (range.first <= range.second) v = std::clamp<int64_t>(v, range.first, range.second);
      SetControlText(this, editId, std::to_string(v));
      OnEditChange();
    });
    return spin;
  };
  auto check = [this](int id, const QString& text) {
    auto* c = WithId(new QCheckBox(text, this), id);
    return c;
  };

  // Recording parameters.
  auto* rec = new QGroupBox(tr("Recording parameters"), this);
  auto* r = new QGridLayout(rec);
  int row = 0;
  auto addRow = [&](QGridLayout* g, int& n, const QString& text, QWidget* a, QWidget* b = nullptr,
                    QWidget* c = nullptr) {
    g->addWidget(new QLabel(text, this), n, 0);
    g->addWidget(a, n, 1);
    if (b) g->addWidget(b, n, 2);
    if (c) g->addWidget(c, n, 3);
    ++n;
  };
  addRow(r, row, tr("ID"), edit(1191), spinFor(1192, 1191));
  addRow(r, row, tr("Scene No."), edit(1129), spinFor(1187, 1129));
  auto* ratePriority = WithId(new QRadioButton(tr("Frame Rate"), this), kIdRatePriority);
  auto* sizePriority = WithId(new QRadioButton(tr("Frame Size"), this), kIdSizePriority);
  addRow(r, row, tr("Priority"), ratePriority, sizePriority);
  addRow(r, row, tr("Frame Rate"), combo(1134));
  addRow(r, row, tr("Frame Size"), combo(1138));
  addRow(r, row, tr("Trigger Mode"), check(kIdTriggerModeCheck, {}), label(1244), label(1245));
  addRow(r, row, tr("Trigger Timing"), combo(1136), check(kIdCustomTriggerCheck, {}));
  addRow(r, row, tr("Shutter"), combo(1137), check(kIdCustomShutterCheck, {}));
  auto* lowLight = check(kIdLowLightCheck, tr("LOWLIGHT"));
  lowLight->setEnabled(false);
  addRow(r, row, tr("Low Light"), combo(1143), lowLight);
  r->addWidget(WithId(new QLabel(tr("EST Mode"), this), 1889), row, 0);
  r->addWidget(combo(1228), row++, 1);
  addRow(r, row, tr("AE"), combo(1550));
  auto* aeCycle = edit(1554);
  aeCycle->setAlignment(Qt::AlignRight);
  addRow(r, row, tr("AE CYCLE(msec)"), aeCycle, spinFor(1560, 1554));
  m_commentEdit = WithId(new CCommentEdit(this), 1128);
  connect(m_commentEdit, &QLineEdit::textEdited, this, [this] { OnEditChange(); });
  m_commentEdit->installEventFilter(this);
  addRow(r, row, tr("Comment"), m_commentEdit);
  addRow(r, row, tr("Knee"), combo(1145));
  addRow(r, row, tr("Gain"), combo(1135));
  addRow(r, row, tr("Gamma"), combo(1139));
  addRow(r, row, tr("White Balance"), combo(1140));
  addRow(r, row, tr("Enhance"), combo(1141));
  addRow(r, row, tr("Chroma"), combo(1142));
  addRow(r, row, tr("Event Frame"), combo(1156));
  addRow(r, row, tr("Rec Sync Signal"), label(1212));
  addRow(r, row, tr("AOI"), combo(1552));
  addRow(r, row, tr("Camera Time"), label(1211));
  groups->addWidget(rec);

  // Playback parameters.
  auto* play = new QGroupBox(tr("Playback Parameters"), this);
  auto* p = new QGridLayout(play);
  row = 0;
  addRow(p, row, tr("Segment No"), combo(1232));
  addRow(p, row, tr("Scene No."), label(1200));
  addRow(p, row, tr("Frame Rate"), label(1201));
  addRow(p, row, tr("Frame Size"), label(1203));
  addRow(p, row, tr("Trigger Mode"), label(1231), label(1246));
  addRow(p, row, tr("Trigger Timing"), label(1205));
  addRow(p, row, tr("Shutter"), label(1206));
  p->addWidget(WithId(new QLabel(tr("EST Mode"), this), 1890), row, 0);
  p->addWidget(label(1227), row++, 1);
  addRow(p, row, tr("AE / AOI / AE CYCLE(msec)"), label(1557), label(1558), label(1559));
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
  addRow(p, row, tr("Rec Sync Signal"), label(1213));
  auto frameEdit = [this](int id, CNumberEdit*& member) {
    member = WithId(new CNumberEdit(this), id);
    member->setMinimumWidth(80);
    member->setAlignment(Qt::AlignRight);
    connect(member, &QLineEdit::textEdited, this, [this] { OnEditChange(); });
    member->installEventFilter(this);
    return member;
  };
  addRow(p, row, tr("Current (Block, Frame)"), combo(1239), frameEdit(1147, m_currentEdit),
         spinFor(1188, 1147));
  addRow(p, row, tr("Start (Block, Frame)"), combo(1240), frameEdit(1157, m_startEdit),
         spinFor(1189, 1157));
  addRow(p, row, tr("End (Block, Frame)"), combo(1241), frameEdit(1159, m_endEdit), spinFor(1190, 1159));
  addRow(p, row, tr("Top (Block, Frame)"), label(1243), label(1207));
  addRow(p, row, tr("Bottom (Block, Frame)"), label(1242), label(1208));
  addRow(p, row, tr("Trigger Time"), label(1209));
  groups->addWidget(play);

  auto* buttons = new QHBoxLayout;
  auto* info = WithId(new QPushButton(tr("I.I. Infomation"), this), kIdInfo);
  auto* apply = WithId(new QPushButton(tr("&Apply"), this), kIdApply);
  auto* close = WithId(new QPushButton(tr("&Close"), this), kIdClose);
  auto* live = WithId(new QCheckBox(tr("ON"), this), kIdLive);
  live->hide();
  for (QPushButton* b : {info, apply, close}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  top->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(apply, &QPushButton::clicked, this, [this] {
    ApplyEdits(false);
  });
  connect(info, &QPushButton::clicked, this, [this] { OnInfoButton(); });
  connect(live, &QCheckBox::clicked, this, [this] { OnViewLive(); });
  connect(ratePriority, &QRadioButton::clicked, this, [this] { SetRatePriority(1); });
  connect(sizePriority, &QRadioButton::clicked, this, [this] { SetRatePriority(0); });
  connect(Control<QCheckBox>(this, kIdTriggerModeCheck), &QCheckBox::clicked, this, [this] { OnTriggerModeCheck(); });
  connect(Control<QCheckBox>(this, kIdCustomTriggerCheck), &QCheckBox::clicked, this,
          [this] { OnCustomTriggerCheck(); });
  connect(Control<QCheckBox>(this, kIdCustomShutterCheck), &QCheckBox::clicked, this,
          [this] { OnCustomShutterCheck(); });
  connect(lowLight, &QCheckBox::clicked, this, [this] { OnLowLightCheck(); });
  for (int id : {1002, 1003, 1370, 1372, 1374, 1581}) {
    const std::string tip = ToolTipText(id);
    if (QWidget* w = ControlWidget(this, id); w && !tip.empty()) w->setToolTip(Q(tip));
  }
}

// --- small helpers ---

uint32_t CParameterSetDlg::Features() const { return featureBits ? featureBits(Doc()) : 0; }

bool CParameterSetDlg::EstOption() const {
  const ParameterSetHosts& h = CurrentParameterSetHosts();
  return h.estOption ? h.estOption() : false;
}

bool CParameterSetDlg::IsMonochrome() const { return Doc() && Doc()->GetColorType() == "BW"; }

bool CParameterSetDlg::IsPlayMonochrome() const {
  // A colour camera may hold a monochrome recording and the reverse: the recording decides.
  return Doc() && playColourType && playColourType(Doc()) == "BW";
}

bool CParameterSetDlg::HasAutoExposure() const {
  CDevCtlDoc* doc = Doc();
  return doc && doc->IsCameraConnected() && !doc->m_aeSetting.area.empty();
}

bool CParameterSetDlg::HasAECycle() const { return HasAutoExposure() && Doc()->m_aeSetting.value >= 0; }

void CParameterSetDlg::SetText(int id, const std::string& text) { SetControlText(this, id, text); }

std::string CParameterSetDlg::ToolTipText(int id) {
  const std::string text = LoadString(id);
  if (text.empty()) return {};
  const size_t newline = text.find('\n');
  if (newline == std::string::npos) return text;
  return text.substr(0, std::min<size_t>(newline, 79));
}

void CParameterSetDlg::SelectComboText(int id, const std::string& text) {
  auto* combo = Control<QComboBox>(this, id);
  if (!combo) return;
  selecting_ = true;
  combo->setCurrentIndex(combo->findText(Q(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
  selecting_ = false;
}

// --- filling ---

int CParameterSetDlg::FillCombo(int id, const std::string& current) {
  CDevCtlDoc* doc = Doc();
  QWidget* control = ControlWidget(this, id);
  if (!control || !doc) return 0;
  if (id == 1244 || id == 1245) {
    // Labels: the current text; enabled while there is one and the camera is connected.
    SetText(id, current);
    control->setEnabled(!current.empty() && doc->IsCameraConnected());
    return 1;
  }
  auto* combo = qobject_cast<QComboBox*>(control);
  if (!combo) return 0;
  std::vector<std::string> list;
  int flag = 0;
  switch (id) {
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
    case 1156: flag = doc->GetOnOffChoicesJd(list); break;
    case 1228:
      if (!EstOption()) return 1;  // the EST controls are hidden and never filled
      flag = doc->GetEstModeList(list);
      break;
    case 1232: flag = doc->GetSegmentList(list); break;
    case 1239: {
      const int block = std::atoi(current.c_str()) - 1;
      SetFrameSpinRange(doc->GetBlockList(), block, 1188);
      SetText(1209, doc->GetBlockTriggerTimeText(block));
      flag = doc->GetBlockNumberList(list);
      break;
    }
    case 1240:
    case 1241: flag = doc->GetBlockNumberList(list); break;
    case 1550: flag = doc->GetAELevelList(list); break;
    case 1552: flag = doc->GetAOIList(list); break;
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
    if (flag == 1) SelectComboText(id, current);
  }
  filling_ = false;
  combo->setEnabled(flag != 0);
  return 1;
}

void CParameterSetDlg::SetFrameSpinRange(const SBILIST& list, int block, int spinId) {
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

void CParameterSetDlg::SetRangeSpinRanges(const SBILIST& list, const FramePos& start, const FramePos& end) {
  SetFrameSpinRange(list, start.block, 1189);
  SetFrameSpinRange(list, end.block, 1190);
}

void CParameterSetDlg::FillBlockCombos(const SBILIST& list) {
  CDevCtlDoc* doc = Doc();
  const FramePos current = doc->GetCurrentFramePos();
  const FramePos start = doc->GetRangeStart();
  const FramePos end = doc->GetRangeEnd();
  FillCombo(1239, std::to_string(current.block + 1));
  FillCombo(1240, std::to_string(start.block + 1));
  FillCombo(1241, std::to_string(end.block + 1));
  (void)list;
}

void CParameterSetDlg::RefillBlockCombos() {
  CDevCtlDoc* doc = Doc();
  if (!doc) return;
  const SBILIST list = doc->GetBlockList();
  if (list.HasBlocks()) FillBlockCombos(list);
}

void CParameterSetDlg::RefillSegmentCombo() {
  CDevCtlDoc* doc = Doc();
  if (!doc) return;
  FillCombo(1232, std::to_string(doc->GetCurrentSegment()));
}

void CParameterSetDlg::SetCurrentFrameText(const FramePos& pos) {
  SetText(1147, FormatText("%ld", static_cast<long>(pos.frame)));
}

void CParameterSetDlg::EnableApplyButton(bool enable) { EnableControl(this, kIdApply, enable); }

void CParameterSetDlg::EnableInfoButton(bool enable) { EnableControl(this, kIdInfo, enable); }

// --- enable rules ---

void CParameterSetDlg::EnableRecordControls(bool enable) {
  const bool mono = IsMonochrome();
  // An offline camera takes no setting: its controls show the offline values, disabled.
  if (Doc() && !Doc()->IsCameraConnected()) enable = false;
  for (int id : kPsRecordColour) {
    if (mono && (id == 1142 || id == 1140)) continue;
    EnableControl(this, id, enable);
  }
  EnableControl(this, kIdRatePriority, enable);
  EnableControl(this, kIdSizePriority, enable);
}

void CParameterSetDlg::EnablePlaybackControls(bool enable) {
  CDevCtlDoc* doc = Doc();
  const bool blockKind = doc && doc->GetBlockList().kind == 2;
  for (int id : IsPlayMonochrome() ? kPsPlayMono : kPsPlayColour) {
    EnableControl(this, id, PsIsBlockCombo(id) ? enable && blockKind : enable);
  }
}

void CParameterSetDlg::EnableRangeControls(bool enable) {
  for (int id : {1147, 1157, 1159, 1188, 1189, 1190}) EnableControl(this, id, enable);
  for (int id : {1239, 1240, 1241}) {
    auto* combo = Control<QComboBox>(this, id);
    if (combo && combo->count() > 1) combo->setEnabled(enable);
  }
}

void CParameterSetDlg::UpdateLowLight(int mode) {
  CDevCtlDoc* doc = Doc();
  auto* box = Control<QCheckBox>(this, kIdLowLightCheck);
  if (!doc || !box) return;
  const std::string text = doc->GetLowLightRateText();
  if (text.empty()) {
    box->setChecked(false);
    box->setEnabled(false);
    FillCombo(1143, text);
    EnableControl(this, 1143, false);
    return;
  }
  box->setEnabled(mode == 5);
  box->setChecked(text != "OFF");
  std::string shown = text;
  if (text == "OFF") {
    const ParameterSetHosts& h = CurrentParameterSetHosts();
    shown = h.lastLowLight ? h.lastLowLight() : std::string();
  }
  FillCombo(1143, shown);
  EnableControl(this, 1143, box->isEnabled() && box->isChecked());
}

void CParameterSetDlg::UpdateEnableState(int mode) {
  CDevCtlDoc* doc = Doc();
  if (!doc) return;
  const bool playback = !doc->IsMemoryEmpty() && mode == 3;
  const bool recording = !(mode == 2 || mode == 4 || mode == 6 || mode == 7 || mode == 8 || mode == 12 ||
                           mode == 13 || mode == 18 || mode == 20);
  const bool triggerMode = recording;
  EnablePlaybackControls(playback);
  EnableRecordControls(recording);
  if (recording) FillCombo(1145, doc->GetRecKneeText());
  if (playback) FillCombo(1146, doc->GetPlayKneeText());
  const uint32_t features = Features();
  auto* segments = Control<QComboBox>(this, 1232);
  EnableControl(this, 1232, (features & kFeatureSegments) && mode == 3 && segments && segments->count() > 1);
  if (triggerMode) {
    FillCombo(1245, doc->GetMultiBlockCountText());
    FillCombo(1244, doc->GetRecMethodText());
  } else {
    EnableControl(this, 1245, false);
    EnableControl(this, 1244, false);
  }
  if (features & kFeatureEst) EnableControl(this, 1228, triggerMode);
  UpdateLowLight(mode);
  const bool hasII = doc->IsRecSettingAvailable();
  EnableControl(this, kIdCustomShutterCheck, doc->IsCustomShutterValid() && !hasII && triggerMode);
  if (hasII) EnableControl(this, 1137, false);
  const bool ae = HasAutoExposure() && (mode == 3 || mode == 5);
  for (int id : {1554, 1550, 1552}) EnableControl(this, id, ae);
  if (doc->GetRecMethodText() == "BURST") {
    EnableControl(this, 1136, false);
    EnableControl(this, kIdCustomTriggerCheck, false);
  }
}

// --- playback labels ---

void CParameterSetDlg::ShowPlayAESetting(bool empty) {
  CDevCtlDoc* doc = Doc();
  const std::string text = doc->GetPlayAESettingText();
  if (empty || text.empty()) {
    for (int id : {1557, 1558, 1559}) SetText(id, kPsDash);
    return;
  }
  CAESettingParam ae(text);
  // The display text: empty without an area, "OFF" when off, else the level.
  SetText(1557, ae.GetDisplayText());
  SetText(1558, ae.area);
  SetText(1559, FormatText("%ld", static_cast<long>(ae.value)));
}

void CParameterSetDlg::ShowPlaybackLabels(bool empty) {
  CDevCtlDoc* doc = Doc();
  if (empty) {
    for (int id : kPsEmptyList) {
      if (auto* combo = Control<QComboBox>(this, id)) {
        combo->clear();
        combo->addItem(QString::fromLatin1(kPsDash));
      } else {
        SetText(id, kPsDash);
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
  ShowPlayAESetting(false);
  SetCurrentFrameText(doc->GetCurrentPos());
}

void CParameterSetDlg::ShowTopBottom(bool empty) {
  CDevCtlDoc* doc = Doc();
  if (empty) {
    SetText(1207, kPsDash);
    SetText(1208, kPsDash);
    return;
  }
  const FramePos topPos = doc->GetFirstPos();
  const FramePos bottomPos = doc->GetLastPos();
  SetText(1243, std::to_string(topPos.block + 1));
  SetText(1207, FormatText("%ld", static_cast<long>(topPos.frame)));
  SetText(1242, std::to_string(bottomPos.block + 1));
  SetText(1208, FormatText("%ld", static_cast<long>(bottomPos.frame)));
}

// --- initialisation ---

bool CParameterSetDlg::OnInitDialog() {
  CDevCtlDoc* doc = Doc();
  if (!doc) return false;
  m_commentEdit->setMaxLength(CCommentEdit::kMaxChars);
  m_playCommentEdit->setMaxLength(CCommentEdit::kMaxChars);
  ControlWidget(this, 1129)->setFocus();
  m_spinRanges[1187] = {0, 65535};
  m_spinRanges[1192] = {0, 127};
  if (!EstOption()) {
    for (int id : {1228, 1889, 1227, 1890}) ShowControl(this, id, false);
  }
  FillCombo(1142, doc->GetRecChromaText());
  FillCombo(1141, doc->GetRecEnhanceText());
  FillCombo(1140, doc->GetRecWhiteBalanceText());
  FillCombo(1139, doc->GetRecGammaText());
  FillCombo(1135, doc->GetRecGainText());
  FillCombo(1137, doc->GetRecShutterText());
  FillCombo(1136, doc->GetTriggerTimingText());
  FillCombo(1138, doc->GetFrameSizeText());
  FillCombo(1134, doc->GetFrameRateText());
  FillCombo(1155, doc->GetPlayChromaText());
  FillCombo(1154, doc->GetPlayEnhanceText());
  FillCombo(1153, doc->GetPlayWhiteBalanceText());
  FillCombo(1152, doc->GetPlayGammaText());
  FillCombo(1150, doc->GetPlayGainText());
  FillCombo(1228, doc->GetEstModeText());
  FillCombo(1245, doc->GetMultiBlockCountText());
  FillCombo(1244, doc->GetRecMethodText());
  FillCombo(1156, doc->GetOnOffText());
  CAESettingParam ae = doc->m_aeSetting;
  FillCombo(1550, ae.GetDisplayText());
  FillCombo(1552, ae.area);
  m_spinRanges[1560] = {125, 999999};
  if (HasAutoExposure()) {
    SetText(1554, FormatText("%ld", static_cast<long>(ae.value)));
    if (auto* e = Control<QLineEdit>(this, 1554)) e->setMaxLength(6);
    EnableControl(this, 1554, true);
  } else {
    SetText(1554, kPsDash);
  }
  const int mode = doc->GetCameraMode();
  UpdateLowLight(mode);
  EnableControl(this, kIdCustomShutterCheck, doc->IsCustomShutterValid());
  SetText(1191, doc->GetDeviceIdText());
  SetText(1128, doc->GetRecMessageText());
  SetText(1129, doc->GetRecSceneText());
  SetText(1212, doc->GetRecSyncSignalText());
  SetText(1211, doc->GetCameraTimeText());
  const bool ready = doc->IsStateReady();
  std::vector<std::string> segmentCounts;
  doc->GetMemoryPartitionCountChoices(segmentCounts);
  const bool segmentUsable = segmentCounts.size() >= 2 && ready;
  UpdateEnableState(mode);
  const bool empty = doc->IsMemoryEmpty();
  if (empty) {
    for (int id : {1200, 1201, 1203, 1205, 1206, 1227, 1231, 1246, 1213, 1557, 1558, 1559}) SetText(id, kPsDash);
  } else {
    FillCombo(1146, doc->GetPlayKneeText());
    const FramePos current = doc->GetCurrentFramePos();
    const FramePos start = doc->GetRangeStart();
    const FramePos end = doc->GetRangeEnd();
    const SBILIST list = doc->GetBlockList();
    SetRangeSpinRanges(list, start, end);
    SetFrameSpinRange(list, current.block, 1188);
    if (list.HasBlocks()) FillBlockCombos(list);
    SetText(1147, FormatText("%ld", static_cast<long>(current.frame)));
    SetText(1157, FormatText("%ld", static_cast<long>(start.frame)));
    SetText(1159, FormatText("%ld", static_cast<long>(end.frame)));
    SetText(1144, doc->GetCommentText());
    SetText(1200, doc->GetPlaySceneText());
    SetText(1201, doc->GetPlayFrameRateText());
    SetText(1203, doc->GetPlayFrameSizeText());
    SetText(1205, doc->GetPlayTriggerSelectText());
    SetText(1206, doc->GetPlayShutterText());
    SetText(1231, doc->GetPlayRecMethodText());
    SetText(1246, doc->GetBlockCountText());
    SetText(1213, doc->GetPlayRecSyncSignalText());
    if (Features() & kFeatureEst) SetText(1227, doc->GetPlayEstModeText());
    ShowPlayAESetting(false);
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
  EnableInfoButton(doc->HasII());
  EnableApplyButton(false);
  return true;
}

// --- refresh by parameter ---

int CParameterSetDlg::OnParamChanged(int node, int paramId) {
  CDevCtlDoc* doc = Doc();
  if (!doc || !doc->IsActiveInFrame()) return 0;
  (void)node;
  const int id = paramId & 0xFFFF;
  const bool empty = doc->IsMemoryEmpty();
  switch (id) {
    case 69:
      FillCombo(1245, doc->GetMultiBlockCountText());
      FillCombo(1244, doc->GetRecMethodText());
      FillCombo(1136, doc->GetTriggerTimingText());
      FillCombo(1156, doc->GetOnOffText());
      break;
    case 1014: SetText(1191, doc->GetDeviceIdText()); break;
    case 1025: RefillSegmentCombo(); break;
    case 1060: FillCombo(1156, doc->GetOnOffText()); break;
    case 2002: FillCombo(1142, doc->GetRecChromaText()); break;
    case 2005: FillCombo(1141, doc->GetRecEnhanceText()); break;
    case 2010: FillCombo(1135, doc->GetRecGainText()); break;
    case 2011: FillCombo(1139, doc->GetRecGammaText()); break;
    case 2012: FillCombo(1145, doc->GetRecKneeText()); break;
    case 2022: FillCombo(1140, doc->GetRecWhiteBalanceText()); break;
    case 2003: SetText(1128, doc->GetRecMessageText()); break;
    case 2017: SetText(1129, doc->GetRecSceneText()); break;
    case 2013:
    case 2018:
    case 2019:
    case 2030:
    case 2031:
    case 2032: FillCombo(1137, doc->GetRecShutterText()); break;
    case 2020: FillCombo(1136, doc->GetTriggerTimingText()); break;
    case 2027: FillCombo(1134, doc->GetFrameRateText()); break;
    case 2028: FillCombo(1138, doc->GetFrameSizeText()); break;
    case 2041: FillCombo(1228, doc->GetEstModeText()); break;
    case 2048: FillCombo(1244, doc->GetRecMethodText()); break;
    case 2063: {
      const CAESettingParam& ae = doc->m_aeSetting;
      FillCombo(1550, ae.GetDisplayText());
      FillCombo(1552, ae.area);
      SetText(1554, HasAECycle() ? FormatText("%ld", static_cast<long>(ae.value)) : std::string(kPsDash));
      break;
    }
    case 3002: FillCombo(1155, doc->GetPlayChromaText()); break;
    case 3007: FillCombo(1154, doc->GetPlayEnhanceText()); break;
    case 3011: FillCombo(1150, doc->GetPlayGainText()); break;
    case 3012: FillCombo(1152, doc->GetPlayGammaText()); break;
    case 3013: FillCombo(1146, doc->GetPlayKneeText()); break;
    case 3026: FillCombo(1153, doc->GetPlayWhiteBalanceText()); break;
    case 3003: SetText(1144, doc->GetCommentText()); break;
    case 3018:
    case 3019:
      ShowTopBottom(empty);
      if (!empty) {
        const SBILIST list = doc->GetBlockList();
        SetRangeSpinRanges(list, doc->GetRangeStart(), doc->GetRangeEnd());
        SetFrameSpinRange(list, doc->GetCurrentPos().block, 1188);
      }
      break;
    case 3021:
      EnablePlaybackControls(!empty);
      if (!empty) FillCombo(1146, doc->GetPlayKneeText());
      break;
    case 3022: if (!empty) SetText(1200, doc->GetPlaySceneText()); break;
    case 3024: if (!empty) SetText(1205, doc->GetPlayTriggerSelectText()); break;
    case 3029: if (!empty) SetText(1201, doc->GetPlayFrameRateText()); break;
    case 3030: if (!empty) SetText(1203, doc->GetPlayFrameSizeText()); break;
    case 3023:
    case 3034:
    case 3035:
    case 3036: if (!empty) SetText(1206, doc->GetPlayShutterText()); break;
    case 3037:
    case 3046:
      if (empty) {
        SetText(1157, kPsDash);
        SetText(1159, kPsDash);
      } else {
        const FramePos start = doc->GetRangeStart();
        const FramePos end = doc->GetRangeEnd();
        SetText(1157, FormatText("%ld", static_cast<long>(start.frame)));
        SetText(1159, FormatText("%ld", static_cast<long>(end.frame)));
        SetRangeSpinRanges(doc->GetBlockList(), start, end);
      }
      RefillBlockCombos();
      break;
    case 3041: if (!empty) SetText(1227, doc->GetPlayEstModeText()); break;
    case 3045: FillCombo(1239, std::to_string(doc->GetParamLong(3045) + 1)); break;
    case 3063: ShowPlayAESetting(empty); break;
    default: break;
  }
  ShowPlaybackLabels(empty);
  UpdateEnableState(doc->GetCameraMode());
  return 0;
}

// --- keys and closing ---

void CParameterSetDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->ignore();  // Escape never closes the dialog
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    ApplyEdits(true);
    return;
  }
  CBaseDialog::keyPressEvent(event);
}

bool CParameterSetDlg::eventFilter(QObject* watched, QEvent* event) {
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

void CParameterSetDlg::closeEvent(QCloseEvent* event) {
  // The window's close box closes like "&Close" while Close is enabled.
  if (!IsControlEnabled(this, kIdClose)) {
    event->ignore();
    return;
  }
  // Not through the dialog's cancel, which Escape must not reach.
  OnOK();
  event->accept();
}

void CParameterSetDlg::OnOK() {
  if (!IsControlEnabled(this, kIdInfo) && m_pOwner) {
    // The I.I. information window the dialog opened closes with it.
    if (auto* frame = dynamic_cast<CZeloChildFrame*>(m_pOwner)) frame->OnZeloMessage(CZeloChildFrame::kMsgIIInfo2, 0, 0);
  }
  EndDialog(kIdOk);
}

}  // namespace pelmora
