#include "pelmora/shell/ParamList.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>

#include <map>
#include <vector>

#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

// The controls of the two templates, in their order.
enum class ParamListKind { kCombo, kCheck, kRadio, kIcon, kLabel };

struct ParamListControl {
  int id;
  ParamListKind kind;
  const char* text;
  bool hidden;  // hidden in the template; creation shows those of the chosen layout
};

using K = ParamListKind;

const std::vector<ParamListControl> kParamListDockedControls = {
    {1361, K::kCombo, "Segment No.", false},  {1362, K::kCombo, "Frame rate", false},
    {1398, K::kCheck, "", true},              {1363, K::kCombo, "Frame Size", false},
    {1400, K::kCheck, "", true},              {1365, K::kCombo, "Shutter Speed", false},
    {1375, K::kCheck, "", false},             {1364, K::kCombo, "Trigger", false},
    {1367, K::kCombo, "White Balance", false}, {1369, K::kCombo, "Gain", false},
    {1368, K::kCombo, "Chroma", false},       {1366, K::kCombo, "Low light", false},
    {1371, K::kCheck, "", false},             {1892, K::kIcon, "", true},
    {1891, K::kIcon, "", true},               {1122, K::kIcon, "", true},
    {1123, K::kIcon, "", true},               {1573, K::kLabel, "", true},
};

const std::vector<ParamListControl> kParamListFloatingControls = {
    {1352, K::kCombo, "Segment No.", false},
    {1353, K::kCombo, "Frame rate", false},
    {1397, K::kCheck, "Custom Frame Rate", true},
    {1354, K::kCombo, "Frame Size", false},
    {1399, K::kCheck, "Custom Frame Size", true},
    {1579, K::kRadio, " Frame Rate", false},
    {1580, K::kRadio, " Frame Size", false},
    {1356, K::kCombo, "Shutter Speed", false},
    {1374, K::kCheck, "Custom Shutter", false},
    {1355, K::kCombo, "Trigger Position", false},
    {1372, K::kCheck, "Custom Trigger", false},
    {2130, K::kLabel, "", false},
    {1581, K::kCheck, "Rec Method , Number of Blocks", false},
    {1358, K::kCombo, "White Balance", false},
    {1360, K::kCombo, "Gain", false},
    {1359, K::kCombo, "Chroma", false},
    {1357, K::kCombo, "Low light", false},
    {1370, K::kCheck, "LOWLIGHT", false},
    {1567, K::kCombo, "AE", false},
    {1780, K::kCombo, "AOI", false},
    {1927, K::kCombo, "Image Trigger", false},
    {1569, K::kCombo, "DRES Mode", false},
    {1570, K::kCombo, "Pixel Bit Depth", false},
    {1571, K::kCombo, "RGB Matrix", false},
    {1799, K::kCheck, "", true},
    {1892, K::kIcon, "", true},
    {1891, K::kIcon, "", true},
    {1122, K::kIcon, "", true},
    {1123, K::kIcon, "", true},
    {1573, K::kLabel, "", true},
};

// The groups disabled at creation and switched together.
const int kParamListDockedGroup[] = {1361, 1362, 1398, 1400, 1363, 1364, 1375,
                                     1365, 1367, 1369, 1368, 1371, 1366};
const int kParamListFloatingGroup[] = {1352, 1353, 1354, 1397, 1399, 1372, 1355, 1374,
                                       1356, 1358, 1360, 1359, 1370, 1357, 1567, 1780,
                                       1927, 1569, 1570, 1581, 1579, 1580, 1571, 1799};
// Icons set on check boxes at creation: {icon, control}.
const std::pair<int, int> kParamListDockedIcons[] = {{201, 1375}, {214, 1371}, {200, 1398}, {263, 1400}};
const std::pair<int, int> kParamListFloatingIcons[] = {{201, 1374}, {214, 1370}, {205, 1372}, {415, 1581},
                                                       {200, 1397}, {263, 1399}, {490, 1799}};
// Shown after creation, for the JD-series compatible layout and otherwise.
const int kParamListJdShown[] = {1892, 1891, 1122, 1123, 1573};
const int kParamListOtherShown[] = {1398, 1400, 1397, 1399, 1799};

// The size-reference frames: the docked row, the floating column and its JD-layout height.
constexpr int kParamListDockedRef = 1883;
constexpr int kParamListFloatingRef = 1884;
constexpr int kParamListFloatingJdRef = 1885;
constexpr QSize kParamListDockedSize{1010, 46};
constexpr QSize kParamListFloatingSize{180, 760};
constexpr QSize kParamListFloatingJdSize{180, 600};
constexpr int kParamListCaption = 152;  // "Control"

// The program has no artwork of these icons; standard ones of the style stand in for them.
QStyle::StandardPixmap ParamListIconFor(int iconId) {
  static const std::map<int, QStyle::StandardPixmap> icons = {
      {200, QStyle::SP_MediaSeekForward}, {201, QStyle::SP_MediaPause},
      {205, QStyle::SP_MediaSkipForward}, {214, QStyle::SP_DialogHelpButton},
      {263, QStyle::SP_TitleBarMaxButton}, {415, QStyle::SP_FileDialogListView},
      {490, QStyle::SP_DialogApplyButton}};
  auto it = icons.find(iconId);
  return it == icons.end() ? QStyle::SP_CustomBase : it->second;
}

QString ParamListId(int id) { return QStringLiteral("id%1").arg(id); }

}  // namespace

int SetDlgItemIcon(QWidget* dialog, int iconId, int controlId) {
  if (dialog == nullptr) return 0;
  auto* button = dialog->findChild<QAbstractButton*>(ParamListId(controlId));
  const QStyle::StandardPixmap which = ParamListIconFor(iconId);
  if (button == nullptr || which == QStyle::SP_CustomBase) return 0;
  button->setIcon(dialog->style()->standardIcon(which));
  button->setProperty("iconId", iconId);
  return 1;
}

CParamList::CParamList(bool floating, QWidget* parent)
    : CDialogBar(floating ? kBarParamListFloating : kBarParamListDocked,
                 floating ? QString::fromStdString(LoadString(kParamListCaption))
                          : QStringLiteral("Camera parameters"),
                 parent),
      floating_(floating) {}

QWidget* CParamList::Control(int id) const { return findChild<QWidget*>(ParamListId(id)); }

void CParamList::BuildControls() {
  delete layout();
  QBoxLayout* box = floating_ ? static_cast<QBoxLayout*>(new QVBoxLayout(this))
                              : static_cast<QBoxLayout*>(new QHBoxLayout(this));
  box->setContentsMargins(4, 2, 4, 2);
  box->setSpacing(floating_ ? 2 : 4);
  for (const ParamListControl& c : floating_ ? kParamListFloatingControls : kParamListDockedControls) {
    QWidget* control = nullptr;
    QLabel* caption = nullptr;
    switch (c.kind) {
      case K::kCombo: {
        auto* combo = new QComboBox(this);
        combo->setMinimumContentsLength(floating_ ? 12 : 6);
        combo->setToolTip(QString::fromUtf8(c.text));
        caption = new QLabel(QString::fromUtf8(c.text), this);
        caption->setObjectName(ParamListId(c.id) + QStringLiteral("caption"));
        // Only the user's choice is a notification; the camera window fills the list itself.
        connect(combo, &QComboBox::activated, this, [this, id = c.id] { RouteControlCommand(id); });
        control = combo;
        break;
      }
      case K::kCheck:
      case K::kRadio: {
        QAbstractButton* button = c.kind == K::kCheck
                                      ? static_cast<QAbstractButton*>(new QCheckBox(QString::fromUtf8(c.text), this))
                                      : new QRadioButton(QString::fromUtf8(c.text), this);
        connect(button, &QAbstractButton::clicked, this, [this, id = c.id] { RouteControlCommand(id); });
        control = button;
        break;
      }
      case K::kIcon: control = new QLabel(this); break;
      case K::kLabel: control = new QLabel(this); break;
    }
    control->setObjectName(ParamListId(c.id));
    if (floating_ && caption) {
      box->addWidget(caption);
      box->addWidget(control);
    } else if (caption) {
      auto* column = new QVBoxLayout;
      column->setSpacing(0);
      column->addWidget(caption);
      column->addWidget(control);
      box->addLayout(column);
    } else {
      box->addWidget(control);
    }
    if (c.hidden) control->hide();
  }
  box->addStretch(1);
  // The size references take no place in the layout.
  auto addReference = [this](int id, QSize size) {
    auto* frame = new QFrame(this);
    frame->setObjectName(ParamListId(id));
    frame->setFixedSize(size);
    frame->hide();
  };
  if (floating_) {
    addReference(kParamListFloatingRef, kParamListFloatingSize);
    addReference(kParamListFloatingJdRef, kParamListFloatingJdSize);
  } else {
    addReference(kParamListDockedRef, kParamListDockedSize);
  }
}

int CParamList::Create(QWidget* parent, bool jdCompatible) {
  if (created_) return 0;
  if (parent != nullptr) setParent(parent);
  jdCompatible_ = jdCompatible;
  BuildControls();
  if (floating_) setWindowTitle(QString::fromStdString(LoadString(kParamListCaption)));
  if (floating_) {
    for (const auto& [icon, control] : kParamListFloatingIcons) SetDlgItemIcon(this, icon, control);
    EnableFloatingControls(false);
  } else {
    for (const auto& [icon, control] : kParamListDockedIcons) SetDlgItemIcon(this, icon, control);
    EnableDockedControls(false);
  }
  if (jdCompatible_) {
    for (int id : kParamListJdShown) {
      if (QWidget* w = Control(id)) w->show();
    }
  } else {
    for (int id : kParamListOtherShown) {
      if (QWidget* w = Control(id)) w->show();
    }
  }
  setFixedSize(CalcFixedLayout());
  created_ = true;
  return 0;
}

QSize CParamList::CalcFixedLayout(bool, bool) const {
  if (!floating_) {
    QWidget* ref = Control(kParamListDockedRef);
    return ref ? ref->size() : kParamListDockedSize;
  }
  QWidget* ref = Control(kParamListFloatingRef);
  QWidget* height = jdCompatible_ ? Control(kParamListFloatingJdRef) : ref;
  const QSize base = ref ? ref->size() : kParamListFloatingSize;
  return QSize(base.width(), height ? height->height() : base.height());
}

void CParamList::RouteControlCommand(int id) {
  if (commandSink) {
    commandSink(id);
    return;
  }
  CQuorvelApp* app = CQuorvelApp::Get();
  if (CMainFrame* frame = app ? app->MainFrame() : nullptr) emit frame->commandIssued(id);
}

void CParamList::ShowRateSizeRadios(bool show) {
  for (int id : {1579, 1580}) {
    if (QWidget* w = Control(id)) w->setVisible(show);
  }
}

void CParamList::EnableFloatingControls(bool enable) {
  for (int id : kParamListFloatingGroup) {
    if (QWidget* w = Control(id)) w->setEnabled(enable);
  }
}

void CParamList::EnableDockedControls(bool enable) {
  // The bar keeps no values of its own: the controls are the data, so there is nothing to move
  // between members and controls before they are switched.
  for (int id : kParamListDockedGroup) {
    if (QWidget* w = Control(id)) w->setEnabled(enable);
  }
}

void RegisterParamListBars() {
  auto make = [](bool floating) {
    return [floating](CMainFrame&) -> std::unique_ptr<CDialogBar> {
      CQuorvelApp* app = CQuorvelApp::Get();
      auto bar = std::make_unique<CParamList>(floating);
      if (bar->Create(nullptr, app != nullptr && app->options.jdGuiCompat) != 0) return nullptr;
      return bar;
    };
  };
  controlBarFactories().others[kBarParamListDocked] = make(false);
  controlBarFactories().others[kBarParamListFloating] = make(true);
}

}  // namespace pelmora
