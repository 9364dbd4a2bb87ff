// The custom frame rate and frame size dialog: limits, checks, recording time, OK and Cancel.
#include "pelmora/setdlg/CustomFrameSetDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <climits>
#include <numeric>

#include "common/ui/DialogControls.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camparam/FrameLimits.h"
#include "pelmora/camparam/FszRules.h"
#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/devdoc/docparams/FszParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace {

constexpr unsigned kCustomFrameTemplate = 416;
constexpr int kCfPleaseInteger = 174;
constexpr int kCfLabelRate = 179;
constexpr int kCfLabelWidth = 180;
constexpr int kCfLabelHeight = 181;
constexpr int kCfMoreover = 182;
constexpr int kCfInsideRange = 259;
constexpr int kCfAgain = 260;
constexpr int kCfWidthMultiple = 261;
constexpr int kCfHeightMultiple = 262;
constexpr int kCfCorrects = 263;
constexpr int kCfPixelMultiple = 4031;
constexpr int kCfCannotSet = 4148;
constexpr int32_t kCfPixelUnit = 512;
constexpr int32_t kCfEvenMinRate = 100;
constexpr int32_t kCfWkMaxRate = 10000000;

int32_t CfLcm(int32_t a, int32_t b) {
  if (a <= 0) return b;
  if (b <= 0) return a;
  return std::lcm(a, b);
}

std::string CfRangeLine(int label, long low, long high) {
  return FormatText("\n %s( %ld to %ld )\n", LoadString(label).c_str(), low, high);
}

// Clamps a value into [low, high]; true when it was inside.
bool CfClamp(int32_t& value, int32_t low, int32_t high, int label, std::string& lines) {
  if (value >= low && value <= high) return true;
  value = value < low ? low : high;
  lines += CfRangeLine(label, low, high);
  return false;
}

}  // namespace

CustomFrameSetDlg::CustomFrameSetDlg(int priorityValue, const std::vector<CDevCtlDoc*>& docs,
                                     int selection, QWidget* parent)
    : CButtonLockDlg(kCustomFrameTemplate, false, parent), priority(priorityValue), forSelection(selection) {
  for (CDevCtlDoc* doc : docs)
    if (FsSupportsCustomFrame(doc)) cameras.push_back(doc);
  setWindowTitle(tr("Custom Setting(Frame Rate, Frame Size)"));
  auto* grid = new QGridLayout(this);
  auto* ratePriority = WithId(new QRadioButton(tr("Frame Rate"), this), kIdRatePriority);
  auto* sizePriority = WithId(new QRadioButton(tr("Frame Size"), this), kIdSizePriority);
  grid->addWidget(ratePriority, 0, 0);
  grid->addWidget(sizePriority, 0, 1);
  auto makeCombo = [this](int id) {
    auto* combo = WithId(new QComboBox(this), id);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->installEventFilter(this);
    combo->installEventFilter(this);
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo](int index) {
      combo->setEditText(combo->itemText(index));
      Recalculate();
    });
    return combo;
  };
  grid->addWidget(new QLabel(tr("Frame Rate"), this), 1, 0);
  grid->addWidget(makeCombo(kIdRate), 1, 1);
  grid->addWidget(new QLabel(tr("Frame Size"), this), 2, 0);
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(makeCombo(kIdWidth));
  sizeRow->addWidget(new QLabel(tr("x"), this));
  sizeRow->addWidget(makeCombo(kIdHeight));
  grid->addLayout(sizeRow, 2, 1);
  auto* timeRow = new QHBoxLayout;
  auto* recTime = WithId(new QLabel(this), kIdRecTime);
  recTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  timeRow->addWidget(recTime);
  timeRow->addWidget(WithId(new QLabel(tr("sec"), this), kIdSec));
  grid->addWidget(new QLabel(tr("Recording Time"), this), 3, 0);
  grid->addLayout(timeRow, 3, 1);
  grid->addWidget(WithId(new QLabel(this), kIdError), 4, 0, 1, 2);
  auto* viewAngle = WithId(new QPushButton(tr("View Angle Display"), this), kIdViewAngle);
  viewAngle->setAutoDefault(false);
  grid->addWidget(viewAngle, 5, 0);
  auto* variable = WithId(new QPushButton(tr("Variable Frame Rate"), this), kIdVariableRate);
  variable->setCheckable(true);
  variable->setAutoDefault(false);
  variable->hide();
  grid->addWidget(variable, 5, 1);
  auto* mixLabel = WithId(new QLabel(tr("Priority to mixture (  Q-HED / YS-HED )"), this), kIdMixLabel);
  auto* qHed = WithId(new QRadioButton(tr("Q-HED"), this), kIdQHed);
  auto* ysHed = WithId(new QRadioButton(tr("YS-HED"), this), kIdYsHed);
  grid->addWidget(mixLabel, 6, 0, 1, 2);
  grid->addWidget(qHed, 7, 0);
  grid->addWidget(ysHed, 7, 1);
  for (QWidget* w : std::initializer_list<QWidget*>{mixLabel, qHed, ysHed}) w->hide();
  auto* ok = AddPushButton(kIdOk, tr("OK"));
  auto* cancel = AddPushButton(kIdCancel, tr("Cancel"));
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  grid->addWidget(ok, 8, 0);
  grid->addWidget(cancel, 8, 1);

  connect(ratePriority, &QRadioButton::clicked, this, [this] { SetPriority(1); });
  connect(sizePriority, &QRadioButton::clicked, this, [this] { SetPriority(0); });
  connect(qHed, &QRadioButton::clicked, this, [this] { SetHeadPriority(0); });
  connect(ysHed, &QRadioButton::clicked, this, [this] { SetHeadPriority(1); });
  connect(viewAngle, &QPushButton::clicked, this, [this] { OnViewAngle(); });
  connect(variable, &QPushButton::clicked, this, [this] { OnVariableRate(); });
}

CustomFrameSetDlg::~CustomFrameSetDlg() = default;

QComboBox* CustomFrameSetDlg::Combo(int id) const { return Control<QComboBox>(this, id); }

void CustomFrameSetDlg::SetCustomValues(int32_t rate, int32_t width, int32_t height, int32_t shutter) {
  customRate = rate;
  customWidth = width;
  customHeight = height;
  recShutter = shutter;
}

void CustomFrameSetDlg::SetOpeningState(int customOn, int32_t rate, int32_t width, int32_t height) {
  openCustomOn = customOn;
  openRate = rate;
  openWidth = width;
  openHeight = height;
}

bool CustomFrameSetDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  if (cameras.size() == 1) {
    evenRate = FsSwitch4(cameras[0]);
    switch2 = FsSwitch2(cameras[0]);
  }
  parameterSnapshot = std::make_unique<QVCancelFszParam>(cameras);
  if (evenRate && cameras[0]->HasWFrame()) {
    cameras[0]->GetCustomFrame(customRate, customWidth, customHeight);
    if (auto* v5 = dynamic_cast<CZeloV5Doc*>(cameras[0])) recShutter = v5->GetRecShutterNumber();
  }
  Control<QRadioButton>(this, priority == 0 ? kIdSizePriority : kIdRatePriority)->setChecked(true);
  for (CDevCtlDoc* doc : cameras) {
    if (!FsIsQv(doc) || !FsIsCameraHead(doc)) continue;
    if (FsMixedHeads(doc)) hasMixedHeads = true;
    if (FsHasHeadMixture(cameras, doc)) headMixture = true;
  }
  if (headMixture) {
    for (int id : {kIdMixLabel, kIdQHed, kIdYsHed}) ShowControl(this, id, true);
    Control<QRadioButton>(this, kIdQHed + (headPriority != 0 ? 1 : 0))->setChecked(true);
  }
  // The frame-timing class: a camera body rules over every head; among heads 4 over 3 over 2.
  bool body = false;
  int headClass = 0;
  for (CDevCtlDoc* doc : cameras) {
    const int type = FsHeadType(doc);
    if (type >= 2 && type <= 4) {
      headClass = std::max(headClass, type);
    } else {
      body = true;
      if (modelKey.empty()) modelKey = doc->m_tableEntry.devType;
    }
  }
  sensorClass = body || headClass == 0 ? 1 : headClass;
  if (sensorClass != 1) modelKey = "qv5 ";
  BuildLists();
  Recalculate();
  Control<QRadioButton>(this, kIdRatePriority)->setToolTip(Q(LoadString(1002)));
  Control<QRadioButton>(this, kIdSizePriority)->setToolTip(Q(LoadString(1003)));
  Control<QRadioButton>(this, kIdQHed)->setToolTip(Q(LoadString(1928)));
  Control<QRadioButton>(this, kIdYsHed)->setToolTip(Q(LoadString(1929)));
  startRate = customRate;
  startWidth = customWidth;
  startHeight = customHeight;
  savedShutters.clear();
  for (CDevCtlDoc* doc : cameras) savedShutters.push_back(doc->GetRecShutterText());
  // The variable-rate button, and the state Cancel puts back.
  const bool showVariable = cameras.size() == 1 && forSelection == 0 && HasVariableRateSwitch(cameras[0]);
  ShowControl(this, kIdVariableRate, showVariable);
  rememberedSwitch = showVariable && FsVariableRateSwitchText(cameras[0]) == "ON";
  SetVariableRateButton(rememberedSwitch);
  for (int id : {kIdVariableRate, kIdError, kIdViewAngle, kIdRecTime, kIdQHed, kIdYsHed, kIdSizePriority,
                 kIdRatePriority, kIdWidth, kIdHeight, kIdRate})
    lockIds.insert(static_cast<unsigned>(id));
  return true;
}

bool CustomFrameSetDlg::PassesHeadFilter(CDevCtlDoc* doc) const {
  if (!headMixture) return true;
  const int type = FsHeadType(doc);
  if (type == 4) return headPriority == 1;
  if (type == 2) return headPriority == 0;
  return true;
}

void CustomFrameSetDlg::BuildLists() {
  rateList.clear();
  widthList.clear();
  heightList.clear();
  bool anyRate = false;
  int32_t rateLimit = 0;
  int32_t largestWidth = 0;
  int32_t smallestHeight = INT32_MAX;
  for (CDevCtlDoc* doc : cameras) {
    if (!FsIsConnected(doc) || !PassesHeadFilter(doc)) continue;
    std::vector<std::string> rates, widths, heights;
    FsParseFrameTable(doc->GetFrameSizeListText(), rates, widths, heights);
    FsSortNumbers(rates);
    const bool sw2 = FsSwitch2(doc);
    const bool sw4 = FsSwitch4(doc);
    int32_t fixedW = 0, fixedH = 0;
    if (sw2) {
      BitDepthFrameSize(FsBitDepth(doc), fixedW, fixedH);
      widths.push_back(std::to_string(fixedW));
      heights.push_back(std::to_string(fixedH));
      rates.push_back(std::to_string(RateQv8(static_cast<uint16_t>(fixedW), static_cast<uint16_t>(fixedH), false)));
    }
    int32_t own = 0;
    if (doc->m_tableEntry.devType.find("qv2") != std::string::npos) own = static_cast<int32_t>(MaxRateQv2(64, 4));
    else if (FsIsWk(doc)) own = kCfWkMaxRate;
    else if (sw2) own = static_cast<int32_t>(RateQv8(static_cast<uint16_t>(fixedW), static_cast<uint16_t>(fixedH), false));
    else if (sw4) own = static_cast<int32_t>(RateQv8(16, 4, true)) & ~1;
    else
      for (const std::string& r : rates) own = std::max<int32_t>(own, static_cast<int32_t>(FsNumber(r)));
    if (!anyRate) rateLimit = own;
    else if (sw4) rateLimit = std::max(rateLimit, own);
    else rateLimit = std::min(rateLimit, own);
    anyRate = true;
    int32_t camWidth = 0, camHeight = 0;
    for (const std::string& w : widths) camWidth = std::max<int32_t>(camWidth, static_cast<int32_t>(FsNumber(w)));
    for (const std::string& h : heights) camHeight = std::max<int32_t>(camHeight, static_cast<int32_t>(FsNumber(h)));
    largestWidth = std::max(largestWidth, camWidth);
    smallestHeight = std::min(smallestHeight, camHeight);
    rateList.insert(rateList.end(), rates.begin(), rates.end());
    widthList.insert(widthList.end(), widths.begin(), widths.end());
    heightList.insert(heightList.end(), heights.begin(), heights.end());
  }
  if (anyRate) {
    maxRate = rateLimit;
    maxWidth = largestWidth;
    maxHeight = smallestHeight == INT32_MAX ? 0 : smallestHeight;
  }
  FsSortNumbers(rateList);
  FsSortNumbers(widthList);
  FsSortNumbers(heightList);
  int32_t unitW = 0, unitH = 0, stepW = 0, stepH = 0;
  for (CDevCtlDoc* doc : cameras) {
    if (!(FsIsQv(doc) || FsIsWk(doc)) || !PassesHeadFilter(doc)) continue;
    int uw = 0, uh = 0, sw = 0, sh = 0;
    doc->GetFrameSizeUnit(uw, uh);
    doc->GetFrameSizeStep(sw, sh);
    unitW = CfLcm(unitW, uw);
    unitH = CfLcm(unitH, uh);
    stepW = CfLcm(stepW, sw);
    stepH = CfLcm(stepH, sh);
  }
  minWidth = unitW;
  minHeight = unitH;
  widthStep = stepW;
  heightStep = stepH;
  auto fill = [this](int id, const std::vector<std::string>& list, long low, long high) {
    QComboBox* combo = Combo(id);
    const QString edit = combo->currentText();
    combo->clear();
    for (const std::string& t : list) {
      const long v = FsNumber(t);
      if (v >= low && v <= high) combo->addItem(Q(t));
    }
    combo->setEditText(edit);
  };
  fill(kIdRate, rateList, 0, maxRate);
  fill(kIdWidth, widthList, minWidth, maxWidth);
  fill(kIdHeight, heightList, minHeight, maxHeight);
  SelectOrSetText(kIdRate, customRate);
  SelectOrSetText(kIdWidth, customWidth);
  SelectOrSetText(kIdHeight, customHeight);
}

void CustomFrameSetDlg::SelectOrSetText(int id, long value) {
  QComboBox* combo = Combo(id);
  const QString text = QString::number(value);
  const int index = combo->findText(text, Qt::MatchExactly);
  if (index >= 0) combo->setCurrentIndex(index);
  combo->setEditText(text);
}

void CustomFrameSetDlg::ReadEntries(int32_t& rate, int32_t& width, int32_t& height) const {
  auto number = [this](int id) {
    return static_cast<int32_t>(FsNumber(S(Combo(id)->currentText())));
  };
  rate = number(kIdRate);
  width = number(kIdWidth);
  height = number(kIdHeight);
}

void CustomFrameSetDlg::WriteEntries(int32_t rate, int32_t width, int32_t height) {
  Combo(kIdRate)->setEditText(QString::number(rate));
  Combo(kIdWidth)->setEditText(QString::number(width));
  Combo(kIdHeight)->setEditText(QString::number(height));
}

bool CustomFrameSetDlg::CheckRanges(int32_t& rate, int32_t& width, int32_t& height, std::string& message) const {
  std::string lines;
  bool ok = CfClamp(rate, evenRate ? kCfEvenMinRate : minRate, maxRate, kCfLabelRate, lines);
  if (evenRate && (rate & 1) != 0) {
    --rate;
    ok = false;
  }
  ok = CfClamp(width, minWidth, maxWidth, kCfLabelWidth, lines) && ok;
  ok = CfClamp(height, minHeight, maxHeight, kCfLabelHeight, lines) && ok;
  if (!lines.empty()) message += LoadString(kCfInsideRange) + lines + "\n" + LoadString(kCfAgain);
  return ok;
}

bool CustomFrameSetDlg::CheckSteps(int32_t& width, int32_t& height, std::string& message) const {
  std::string ignored;
  CfClamp(width, minWidth, maxWidth, kCfLabelWidth, ignored);
  CfClamp(height, minHeight, maxHeight, kCfLabelHeight, ignored);
  bool stepped = false;
  // A camera without a step (0) counts as step 1, so no rounding divides by zero.
  const int32_t ws = std::max(1, widthStep);
  const int32_t hs = std::max(1, heightStep);
  if (width % ws != 0 || width < ws) {
    width = width < ws ? ws : width - width % ws;
    message += FormatText(LoadString(kCfWidthMultiple).c_str(), ws);
    stepped = true;
  }
  if (height % hs != 0 || height < hs) {
    height = height < hs ? hs : height - height % hs;
    message += FormatText(LoadString(kCfHeightMultiple).c_str(), hs);
    stepped = true;
  }
  bool aligned = true;
  if (cameras.size() <= 1 && sensorClass >= 2 && sensorClass <= 4) {
    aligned = AlignHeadFrameSize(width, height, modelKey, sensorClass, minWidth, minHeight) != 0;
  } else if (cameras.size() > 1) {
    for (CDevCtlDoc* doc : cameras) {
      if (!FsIsQv5(doc)) continue;
      aligned = AlignPixelCount(width, height, ws, hs, kCfPixelUnit) != 0;
      break;
    }
  }
  if (!aligned) {
    if (stepped) message += LoadString(kCfMoreover);
    message += FormatText(LoadString(kCfPixelMultiple).c_str(), kCfPixelUnit);
  }
  if (stepped || !aligned) {
    message += LoadString(kCfCorrects) + LoadString(kCfAgain);
    return false;
  }
  return true;
}

int32_t CustomFrameSetDlg::CamerasMaxRate(int32_t width, int32_t height) const {
  int32_t best = maxRate;
  for (CDevCtlDoc* doc : cameras) {
    if (!FsIsQv(doc) || !FsIsConnected(doc) || !PassesHeadFilter(doc)) continue;
    best = std::min(best, MaxRateForSize(doc, width, height));
  }
  return best;
}

void CustomFrameSetDlg::FitSizeToRate(int32_t rate, int32_t& width, int32_t& height) const {
  int32_t bestW = INT32_MAX, bestH = INT32_MAX;
  for (CDevCtlDoc* doc : cameras) {
    if (!FsIsQv(doc) || !FsIsConnected(doc) || !PassesHeadFilter(doc)) continue;
    int32_t w = std::clamp(width, minWidth, std::max(minWidth, maxWidth));
    int32_t h = std::clamp(height, minHeight, std::max(minHeight, maxHeight));
    LargestSizeForRate(doc->m_tableEntry.devType, FsHeadType(doc), hasMixedHeads, static_cast<uint32_t>(std::max(0, rate)),
                       minWidth, minHeight, maxWidth, maxHeight, widthStep, heightStep, evenRate, w, h);
    bestW = std::min(bestW, w);
    bestH = std::min(bestH, h);
  }
  if (bestW != INT32_MAX) width = bestW;
  if (bestH != INT32_MAX) height = bestH;
}

bool CustomFrameSetDlg::Validate(bool writeBack, std::string& message, int32_t& rate, int32_t& width, int32_t& height) {
  ReadEntries(rate, width, height);
  message.clear();
  if (rate == 0 || width == 0 || height == 0) message = LoadString(kCfPleaseInteger);
  bool valid = false;
  if (CheckRanges(rate, width, height, message)) {
    const int32_t enteredW = width, enteredH = height;
    if (CheckSteps(width, height, message)) {
      valid = CamerasMaxRate(width, height) >= rate;
      if (!valid) message = LoadString(kCfCannotSet);
    } else if (writeBack && (width != enteredW || height != enteredH)) {
      Combo(kIdWidth)->setEditText(QString::number(width));
      Combo(kIdHeight)->setEditText(QString::number(height));
    }
  }
  lastExplanation = message;
  return valid;
}

std::string CustomFrameSetDlg::RecordingTimeText(int32_t rate, int32_t width, int32_t height) const {
  double best = -1.0;
  for (CDevCtlDoc* doc : cameras) {
    if (!(FsIsQv(doc) || FsIsWk(doc))) continue;
    if (headMixture && FsIsQv(doc) && FsMixedHeads(doc) && FsIsCameraHead(doc) &&
        FsHeadType(doc) != (headPriority == 0 ? 2 : 4))
      continue;
    const double memory = doc->GetMemorySize();
    const int depth = FsBitDepth(doc);
    const int type = FsHeadType(doc);
    const double overhead = type == 4 ? 256 : type == 3 ? 128 : 64;
    const double pixels = overhead + static_cast<double>(width) * height;
    if (memory <= 0 || depth <= 0 || rate <= 0 || width <= 0 || height <= 0) continue;
    const double seconds = memory * 8388608.0 / pixels / (static_cast<double>(rate) * depth);
    if (best < 0 || seconds < best) best = seconds;
  }
  if (best < 0) return {};
  const FrameSettingHosts& h = CurrentFrameSettingHosts();
  const bool seven = h.sevenDecimals && h.sevenDecimals();
  return FormatText(seven ? "%.7f" : "%.6f", best);
}

void CustomFrameSetDlg::Recalculate() {
  if (recalculating_) return;
  recalculating_ = true;
  std::string message;
  int32_t rate = 0, width = 0, height = 0;
  if (Validate(false, message, rate, width, height)) {
    SetControlText(this, kIdRecTime, RecordingTimeText(rate, width, height));
    SetControlText(this, kIdError, "");
    ControlWidget(this, kIdError)->setToolTip({});
  } else {
    SetControlText(this, kIdError, LoadString(kCfCannotSet));
    SetControlText(this, kIdRecTime, "");
    // The checks' explanation is kept at hand as the error line's tool tip.
    ControlWidget(this, kIdError)->setToolTip(Q(message));
  }
  recalculating_ = false;
}

void CustomFrameSetDlg::SetPriority(int value) {
  priority = value != 0 ? 1 : 0;
  Control<QRadioButton>(this, priority ? kIdRatePriority : kIdSizePriority)->setChecked(true);
  Recalculate();
}

void CustomFrameSetDlg::SetHeadPriority(int value) {
  headPriority = value != 0 ? 1 : 0;
  Control<QRadioButton>(this, kIdQHed + headPriority)->setChecked(true);
  ReadEntries(customRate, customWidth, customHeight);
  BuildLists();
  Recalculate();
}

void CustomFrameSetDlg::Reload() {
  if (cameras.size() != 1 || !viewAngleOpen) return;
  CDevCtlDoc* doc = cameras[0];
  customRate = static_cast<int32_t>(FsNumber(doc->GetFrameRateText()));
  long w = 0, h = 0;
  FsParseSize(doc->GetFrameSizeText(), w, h);
  customWidth = static_cast<int32_t>(w);
  customHeight = static_cast<int32_t>(h);
  WriteEntries(customRate, customWidth, customHeight);
  Recalculate();
}

void CustomFrameSetDlg::SetControlsEnabled(bool enable) {
  for (int id : {kIdRatePriority, kIdSizePriority, kIdRate, kIdWidth, kIdHeight, kIdViewAngle, kIdOk, kIdCancel,
                 kIdVariableRate})
    EnableControl(this, id, enable);
}

void CustomFrameSetDlg::SetVariableRateButton(bool on) {
  auto* button = Control<QPushButton>(this, kIdVariableRate);
  button->setChecked(on);
  // Icons 506 (on) and 507 (off) of the resource file stand as the button's state text.
  button->setProperty("iconId", on ? 506 : 507);
}

bool CustomFrameSetDlg::DoOK() {
  std::string message;
  int32_t rate = 0, width = 0, height = 0;
  if (!Validate(true, message, rate, width, height)) {
    namespace pw = platform::window;
    if (pw::messageBox(this, LoadString(4147), {}, pw::MB_YESNO | pw::MB_ICONWARNING) == kIdYes) {
      int32_t r = 0, w = 0, h = 0;
      ReadEntries(r, w, h);
      std::string ignored;
      int32_t dummyW = minWidth, dummyH = minHeight;
      CheckRanges(r, dummyW, dummyH, ignored);
      if (priority == 1) {
        FitSizeToRate(r, w, h);
        CheckSteps(w, h, ignored);
      } else {
        CheckSteps(w, h, ignored);
        r = std::min(r, CamerasMaxRate(w, h));
      }
      WriteEntries(r, w, h);
    }
    Recalculate();
    return false;
  }
  FsWaitLock(true);
  SetControlsEnabled(false);
  customRate = rate;
  customWidth = width;
  customHeight = height;
  CSameDataCheckStr seen;
  bool allTaken = true;
  for (CDevCtlDoc* doc : cameras) {
    if (!(FsIsQv(doc) || FsIsWk(doc)) || !FsIsConnected(doc)) continue;
    if (!seen.Add(doc->GetCameraIdText(), doc->GetTableKeyText())) continue;
    if (headMixture && FsHasHeadMixture(cameras, doc) && FsHeadType(doc) != (headPriority == 0 ? 2 : 4)) continue;
    int32_t r = rate, w = width, h = height;
    if (FsSwitch2(doc)) AdjustTriggerSyncSize(r, w, h, FsBitDepth(doc), doc->GetRecShutterText());
    else if (FsSwitch4(doc)) AdjustQv8Frame(r, w, h, doc->IsCustomFrameSizeMode());
    if (!doc->SetCustomFrame(r, w, h, true)) allTaken = false;
    if (cameras.size() == 1) {
      customRate = r;
      customWidth = w;
      customHeight = h;
    }
  }
  SetControlsEnabled(true);
  FsWaitLock(false);
  if (!allTaken) {
    // A camera refused: the dialog stays open with the refusal on its error line.
    SetControlText(this, kIdError, LoadString(kCfCannotSet));
    return false;
  }
  return true;
}

bool CustomFrameSetDlg::DoCancel() {
  SetVariableRateButton(rememberedSwitch);
  bool allTaken = true;
  for (CDevCtlDoc* doc : cameras) {
    if (!HasVariableRateSwitch(doc)) continue;
    const std::string want = rememberedSwitch ? "ON" : "OFF";
    if (FsVariableRateSwitchText(doc) != want && doc->SetTrecSwitch(want) == 0) allTaken = false;
  }
  for (CDevCtlDoc* doc : cameras) doc->SetWaitCursor(true);
  if (parameterSnapshot && !parameterSnapshot->Restore()) allTaken = false;
  for (CDevCtlDoc* doc : cameras) doc->SetWaitCursor(false);
  if (!allTaken) {
    namespace pw = platform::window;
    pw::messageBox(this, LoadString(kCfCannotSet), {}, pw::MB_OK | pw::MB_ICONWARNING);
  }
  return true;
}

bool CustomFrameSetDlg::eventFilter(QObject* watched, QEvent* ev) {
  if (ev->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(ev);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Recalculate();
      return true;
    }
  } else if (ev->type() == QEvent::FocusOut) {
    for (int id : {kIdRate, kIdWidth, kIdHeight})
      if (watched == Combo(id) || watched == Combo(id)->lineEdit()) {
        Recalculate();
        break;
      }
  }
  return CButtonLockDlg::eventFilter(watched, ev);
}

bool CustomFrameSetDlg::event(QEvent* ev) {
  if (ev->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(ev);
    // Enter and Escape go to the focused control; neither closes the dialog.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
      ev->accept();
      return true;
    }
  }
  if (ev->type() == static_cast<QEvent::Type>(QEvent::User + 1)) {
    OpenViewAngle();
    return true;
  }
  return CButtonLockDlg::event(ev);
}

}  // namespace pelmora
