#include "pelmora/setdlg/SyncRecSetDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "common/ui/DialogControls.h"
#include "common/ui/UnsignedEditAttach.h"
#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;
using Write = ISyncRecCameras::Write;

namespace {

constexpr int kSrExtTemplate = 475, kSrIrigTemplate = 476, kSrHubTemplate = 477, kSrJdQvTemplate = 478;
constexpr int kSrDocQv = 1, kSrDocWk = 5, kSrDocJd = 6;
constexpr double kSrFilterMax = 6553.5;

enum class SrKind { Combo, ReadOnly, Edit };
struct SrControl {
  int id;
  SrKind kind;
  const char* label;
  const char* templates;  // E I H J
};
const SrControl kSrControls[] = {
    {1611, SrKind::Combo, "Sync Signal", "E"},
    {1609, SrKind::Combo, "QV EST VIEW Sync", "E"},
    {1608, SrKind::Combo, "EST Select", "E"},
    {1598, SrKind::Combo, "EST1 Input", "E"},
    {1599, SrKind::Combo, "EST2 Input", "E"},
    {1759, SrKind::Edit, "EST Filter", "E"},
    {1600, SrKind::Combo, "Trigger Select", "EI"},
    {1913, SrKind::ReadOnly, "Trigger Select", "HJ"},
    {1601, SrKind::Combo, "TRIG1 Input", "EI"},
    {1602, SrKind::Combo, "TRIG2 Input", "EIHJ"},
    {1757, SrKind::Edit, "Trigger Filter", "EIHJ"},
    {1610, SrKind::Combo, "QV Camera Time", "E"},
    {1907, SrKind::ReadOnly, "QV Camera Time", "IHJ"},
    {1603, SrKind::Combo, "jd Camera Time", "EJ"},
    {1908, SrKind::ReadOnly, "jd Camera Time", "I"},
    {1911, SrKind::ReadOnly, "QV Exposure Timing", "E"},
    {1909, SrKind::Combo, "QV Exposure Timing", "I"},
    {1912, SrKind::ReadOnly, "jd Exposure Timing", "E"},
    {1910, SrKind::Combo, "jd Exposure Timing", "I"},
    {1766, SrKind::ReadOnly, "FrameTime", "EI"},
    {1767, SrKind::ReadOnly, "Time Stamp", "EI"},
    {1770, SrKind::ReadOnly, "Exposure phase", "E"},
    {1768, SrKind::ReadOnly, "Display QV Video Time", "I"},
};
const int kSrSignalControls[] = {1608, 1598, 1599, 1759, 1600, 1601, 1602, 1757};

char SrTemplateLetter(int templateId) {
  return templateId == kSrExtTemplate ? 'E' : templateId == kSrIrigTemplate ? 'I' : templateId == kSrHubTemplate ? 'H' : 'J';
}

const char* SrCaption(int templateId) {
  switch (templateId) {
    case kSrExtTemplate: return "External synchronous recording(EST) Setting";
    case kSrIrigTemplate: return "IRIG synchronous recording Setting";
    case kSrHubTemplate: return "QV-HUB synchronous recording Setting";
    default: return "jd,QV synchronous recording Setting";
  }
}

bool SrHasText(CDevCtlDoc* doc, const char* part) {
  return doc && doc->GetDeviceTypeText().find(part) != std::string::npos;
}

std::string SrPolarityText(int code) { return code == 2 ? LoadString(171) : code == 1 ? LoadString(172) : "---"; }
std::string SrCurrentText(int code) { return code == 2 ? LoadString(107) : code == 1 ? LoadString(108) : "---"; }
int SrPolarityCode(const std::string& text) { return text == LoadString(171) ? 2 : text == LoadString(172) ? 1 : -2; }
int SrCurrentCode(const std::string& text) { return text == LoadString(107) ? 2 : text == LoadString(108) ? 1 : -2; }
// The camera forms of the display texts.
std::string SrPolarityToCamera(const std::string& text) {
  return text == LoadString(171) ? "POSI" : text == LoadString(172) ? "NEGA" : std::string();
}
// The camera keeps TRIG2 as a polarity: current on is "POSI", current off "NEGA".
std::string SrCurrentToCamera(const std::string& text) {
  return text == LoadString(107) ? "POSI" : text == LoadString(108) ? "NEGA" : std::string();
}
std::string SrTriggerSelectText(int code) {
  switch (code) {
    case 1: return "TRIG1";
    case 2: return "TRIG2";
    case 3: return "ANY";
    case 4: return "BOTH";
    default: return "---";
  }
}

std::string SrComboText(const QWidget* root, int id) {
  auto* combo = Control<QComboBox>(root, id);
  return combo && combo->currentIndex() >= 0 ? S(combo->currentText()) : std::string();
}

std::string SrTenths(const std::string& microseconds) {
  return std::to_string(static_cast<long>(std::strtod(microseconds.c_str(), nullptr) * 10.0 + 0.5));
}

bool SrValueFails(const std::string& text, double max) {
  if (text.empty()) return true;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (value == 0 && text[0] != '0') return true;
  return end == text.c_str() || value < 0 || value > max;
}

}  // namespace

CSyncRecSetBaseDlg::CSyncRecSetBaseDlg(int templateId, ISyncRecBar& bar, ISyncRecCameras& cameras,
                                       std::vector<CDevCtlDoc*> docs, CDevCtlDoc* active,
                                       const CQvIOSignalParam& signalSets, QWidget* parent)
    : CButtonLockDlg(static_cast<unsigned>(templateId), true, parent),
      bar_(bar),
      cameras_(cameras),
      docs_(std::move(docs)),
      active_(active),
      sets_(signalSets),
      templateId_(templateId) {
  setWindowTitle(tr(SrCaption(templateId)));
  auto* grid = new QGridLayout(this);
  auto* kinds = new QHBoxLayout();
  const char* names[] = {"Factory Setting", "User Setting", "Custom Setting"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = WithId(new QRadioButton(tr(names[i]), this), 1818 + i);
    radio->setAutoExclusive(false);
    kinds->addWidget(radio);
    connect(radio, &QRadioButton::clicked, this, [this, i] { OnKindRadio(i); });
  }
  grid->addLayout(kinds, 0, 0, 1, 3);
  const char letter = SrTemplateLetter(templateId);
  int row = 1;
  for (const SrControl& c : kSrControls) {
    if (!std::strchr(c.templates, letter)) continue;
    grid->addWidget(new QLabel(tr(c.label), this), row, 0);
    if (c.kind == SrKind::Combo) {
      grid->addWidget(WithId(new QComboBox(this), c.id), row, 1);
    } else {
      auto* edit = WithId(new QLineEdit(this), c.id);
      edit->setReadOnly(c.kind == SrKind::ReadOnly);
      grid->addWidget(edit, row, 1);
      if (c.id == 1757 || c.id == 1759) {
        auto* spin = WithId(new UpDown(-1, this), c.id + 1);
        grid->addWidget(spin, row, 2);
        connect(spin, &UpDown::deltaPos, this, [this, id = c.id + 1](int delta) { OnSpin(id, delta); });
      }
    }
    ++row;
  }
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(AddPushButton(kIdOk, tr("Setting")));
  buttons->addWidget(AddPushButton(kIdCancel, tr("Cancel")));
  grid->addLayout(buttons, row, 0, 1, 3);
  // The custom assignment starts from "leave unchanged"; the cameras fill it.
  custom.SetNone();
  for (CDevCtlDoc* doc : docs_) {
    if (!leadJd_ && doc->GetDocType() == kSrDocJd) leadJd_ = doc;
    if (!leadDa8_ && SrHasText(doc, "qv8")) leadDa8_ = doc;
  }
  leadQv_ = active_ && active_->GetDocType() == kSrDocQv ? active_ : nullptr;
  for (CDevCtlDoc* doc : docs_) {
    if (!leadQv_ && doc->GetDocType() == kSrDocQv) leadQv_ = doc;
  }
}

bool CSyncRecSetBaseDlg::Has(int id) const { return ControlWidget(this, id) != nullptr; }

std::vector<CDevCtlDoc*> CSyncRecSetBaseDlg::QvDocs() const {
  std::vector<CDevCtlDoc*> qv;
  for (CDevCtlDoc* doc : docs_) {
    if (doc->GetDocType() == kSrDocQv) qv.push_back(doc);
  }
  return qv;
}

void CSyncRecSetBaseDlg::LoadCameraValues() {
  qvSync = LoadString(4096);
  if (leadDa8_ && cameras_.SyncSource(leadDa8_) == "CLK") qvSync = LoadString(1935);
  if (leadQv_) {
    estView = cameras_.EstViewText(leadQv_);
    custom = cameras_.Assignment(leadQv_);
    qvTime = SrHasText(leadQv_, "qv8") && cameras_.IsTriggerReset(leadQv_) ? LoadString(1934)
                                                                          : cameras_.CameraTimeText(leadQv_);
    qvExpTiming = cameras_.ExposureTimingText(leadQv_);
    exposurePhase = cameras_.ExposurePhaseText(leadQv_);
  }
  if (leadJd_) {
    jdTime = cameras_.CameraTimeText(leadJd_);
    jdExpTiming = cameras_.ExposureTimingText(leadJd_);
  }
}

void CSyncRecSetBaseDlg::FillLists() {
  auto fill = [this](int id, const std::vector<std::string>& items) {
    auto* combo = Control<QComboBox>(this, id);
    if (!combo) return;
    combo->clear();
    for (const std::string& item : items) combo->addItem(Q(item));
    combo->setEnabled(!items.empty());
  };
  auto dash = [this](std::initializer_list<int> ids) {
    for (int id : ids) {
      if (auto* combo = Control<QComboBox>(this, id)) {
        combo->clear();
        combo->addItem(QStringLiteral("---"));
      } else {
        SetControlText(this, id, "---");
      }
      EnableControl(this, id, false);
    }
  };
  int kind = 2;
  if (leadQv_) {
    kind = MatchesIoKind(0) ? 0 : MatchesIoKind(1) ? 1 : 2;
    bool allQv3 = !docs_.empty();
    for (CDevCtlDoc* doc : docs_) allQv3 = allQv3 && SrHasText(doc, "qv3");
    qv3Only = kind == 2 && allQv3;
    fill(1611, cameras_.ListOf(leadQv_, ISyncRecCameras::List::SyncSignal));
    fill(1609, cameras_.ListOf(leadQv_, ISyncRecCameras::List::EstView));
    std::vector<std::string> starts;
    if (!qv3Only) starts.push_back("EST1");
    starts.push_back("EST2");
    fill(1608, starts);
    const std::vector<std::string> polarity = {LoadString(171), LoadString(172)};
    fill(1598, qv3Only ? std::vector<std::string>{} : polarity);
    fill(1599, polarity);
    std::vector<std::string> triggers = {"TRIG1", "TRIG2"};
    bool da8OrWk = false;
    for (CDevCtlDoc* doc : docs_) da8OrWk = da8OrWk || SrHasText(doc, "qv8") || doc->GetDocType() == kSrDocWk;
    if (da8OrWk) triggers.insert(triggers.end(), {"ANY", "BOTH"});
    fill(1600, triggers);
    fill(1601, polarity);
    fill(1602, {LoadString(107), LoadString(108)});
    fill(1909, cameras_.ListOf(leadQv_, ISyncRecCameras::List::ExposureTiming));
    CreateUnsignedDecimalEdit(this, 1757, 0.0, kSrFilterMax, 6);
  } else {
    dash({1611, 1609, 1608, 1598, 1599, 1600, 1913, 1601, 1602, 1909, 1757, 1759, 1767, 1770, 1768, 1907, 1610});
  }
  if (leadJd_) {
    fill(1603, cameras_.ListOf(leadJd_, ISyncRecCameras::List::CameraTime));
    fill(1910, cameras_.ListOf(leadJd_, ISyncRecCameras::List::ExposureTiming));
  } else {
    dash({1603, 1908, 1910, 1912});
  }
  for (int i = 0; i < 3; ++i) {
    if (auto* radio = Control<QRadioButton>(this, 1818 + i)) radio->setChecked(i == kind);
  }
  customActive = kind == 2;
  if (leadQv_) EnableSignals(kind == 2);
  if (!leadQv_) {
    for (int id : {1818, 1819, 1820}) EnableControl(this, id, false);
  }
}

void CSyncRecSetBaseDlg::EnableSignals(bool enable) {
  if (!leadQv_) return;
  for (int id : kSrSignalControls) {
    auto* combo = Control<QComboBox>(this, id);
    const bool empty = combo && combo->count() == 0;
    EnableControl(this, id, enable && !empty && !(id == 1598 && qv3Only));
  }
}

void CSyncRecSetBaseDlg::ShowAssignment(const CIoParam& io, bool refreshReadOnlySelect) {
  auto showCombo = [this](int id, const std::string& text) {
    auto* combo = Control<QComboBox>(this, id);
    if (!combo) return;
    int index = combo->findText(Q(text));
    if (index < 0 && !text.empty() && text != "---") {
      combo->addItem(Q(text));
      index = combo->count() - 1;
    } else if (index < 0) {
      combo->insertItem(0, QStringLiteral("---"));
      index = 0;
    }
    combo->setCurrentIndex(index);
  };
  auto showEdit = [this](int id, const std::string& text) {
    if (Has(id)) SetControlText(this, id, text.empty() ? "---" : text);
  };
  showCombo(1608, io.estSelect == 3 ? "EST2" : "EST1");
  if (!(qv3Only && Control<QComboBox>(this, 1598) && Control<QComboBox>(this, 1598)->count() == 0)) {
    showCombo(1598, SrPolarityText(io.estJ1));
  }
  showCombo(1599, SrPolarityText(io.estJ3));
  showEdit(1759, io.estFilter);
  showCombo(1600, SrTriggerSelectText(io.triggerSelect));
  if (refreshReadOnlySelect) showEdit(1913, SrTriggerSelectText(io.triggerSelect));
  showCombo(1601, SrPolarityText(io.triggerJ1));
  showCombo(1602, SrCurrentText(io.triggerJ3));
  showEdit(1757, io.triggerFilter);
}

void CSyncRecSetBaseDlg::ReadAssignmentBack() {
  if (Has(1608)) custom.ParseEstSelect(SrComboText(this, 1608));
  if (Has(1598)) custom.estJ1 = SrPolarityCode(SrComboText(this, 1598));
  if (Has(1599)) custom.estJ3 = SrPolarityCode(SrComboText(this, 1599));
  if (Has(1759)) custom.estFilter = ControlText(this, 1759);
  if (Has(1600)) custom.ParseTriggerSelect(SrComboText(this, 1600));
  if (!Has(1600) && Has(1913)) custom.ParseTriggerSelect(ControlText(this, 1913));
  if (Has(1601)) custom.triggerJ1 = SrPolarityCode(SrComboText(this, 1601));
  if (Has(1602)) custom.triggerJ3 = SrCurrentCode(SrComboText(this, 1602));
  if (Has(1757)) custom.triggerFilter = ControlText(this, 1757);
}

bool CSyncRecSetBaseDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  LoadCameraValues();
  FillLists();
  auto showCombo = [this](int id, const std::string& text) {
    auto* combo = Control<QComboBox>(this, id);
    if (!combo) return false;
    int index = combo->findText(Q(text));
    const bool found = index >= 0;
    if (!found && !text.empty() && text != "---") {
      combo->addItem(Q(text));
      index = combo->count() - 1;
    } else if (!found) {
      combo->insertItem(0, QStringLiteral("---"));
      index = 0;
    }
    combo->setCurrentIndex(index);
    return found;
  };
  auto showText = [this](int id, const std::string& text) {
    if (Has(id)) SetControlText(this, id, text.empty() ? "---" : text);
  };
  showText(1766, frameTime);
  if (leadQv_ && showCombo(1611, qvSync) && Control<QComboBox>(this, 1611)->count() <= 1) EnableControl(this, 1611, false);
  if (leadQv_) {
    showCombo(1609, estView);
    ShowAssignment(custom, true);
    showCombo(1610, qvTime);
    showText(1907, qvTime);
    showText(1911, qvExpTiming);
    showCombo(1909, qvExpTiming);
    showText(1767, timeStamp);
    showText(1770, exposurePhase);
    showText(1768, displayVideoTime);
  }
  if (leadJd_) {
    showCombo(1603, jdTime);
    showText(1908, jdTime);
    showCombo(1910, jdExpTiming);
    showText(1912, jdExpTiming);
  }
  if (qv3Only && Has(1598)) {
    Control<QComboBox>(this, 1598)->clear();
    EnableControl(this, 1598, false);
  }
  return true;
}

void CSyncRecSetBaseDlg::OnKindRadio(int kind) {
  for (int i = 0; i < 3; ++i) {
    if (auto* radio = Control<QRadioButton>(this, 1818 + i)) radio->setChecked(i == kind);
  }
  bool allQv3 = !docs_.empty();
  for (CDevCtlDoc* doc : docs_) allQv3 = allQv3 && SrHasText(doc, "qv3");
  if (kind < 2) {
    if (customActive) ReadAssignmentBack();
    ShowAssignment(sets_.GetIoParam(kind), false);
    EnableSignals(false);
    customActive = false;
    return;
  }
  if (allQv3 && Has(1608)) {
    auto* combo = Control<QComboBox>(this, 1608);
    combo->clear();
    combo->addItem(QStringLiteral("EST2"));
  }
  ShowAssignment(custom, true);
  EnableSignals(true);
  if (allQv3 && Has(1598)) {
    Control<QComboBox>(this, 1598)->clear();
    EnableControl(this, 1598, false);
  }
  customActive = true;
}

void CSyncRecSetBaseDlg::OnSpin(int spinId, int delta) {
  const int editId = spinId - 1;
  double v = std::strtod(ControlText(this, editId).c_str(), nullptr);
  if (delta < 0) {
    v = v > kSrFilterMax ? kSrFilterMax : v < 0 ? 0 : (v < kSrFilterMax ? v + 0.1 : v);
  } else if (delta > 0) {
    v = v < 0 ? 0 : v > kSrFilterMax ? kSrFilterMax : (v > 0 ? v - 0.1 : v);
  }
  v = std::clamp(v, 0.0, kSrFilterMax);
  char text[32];
  std::snprintf(text, sizeof text, "%0.1f", v);
  SetControlText(this, editId, text);
  if (editId == 1757) custom.triggerFilter = text;
  if (editId == 1759) custom.estFilter = text;
}

bool CSyncRecSetBaseDlg::DoOK() {
  if (leadQv_) {
    const struct {
      int id;
      double max;
      int message;
      bool integer;
    } checks[] = {{1759, kSrFilterMax, 264, false}, {1757, kSrFilterMax, 240, false}, {1770, 359, 4095, true}};
    for (const auto& c : checks) {
      if (!Has(c.id) || !SrValueFails(ControlText(this, c.id), c.max)) continue;
      const std::string text = c.integer ? FormatText(LoadString(c.message).c_str(), 0, 359)
                                         : FormatText(LoadString(c.message).c_str(), 0.0, c.max);
      pw::messageBox(text, LoadString(531), pw::MB_OK | pw::MB_ICONWARNING, static_cast<QWidget*>(this));
      return false;
    }
  }
  if (!CheckBeforeApply()) return false;
  for (int id : {1909, 1910, 1610, 1603, 1611, 1609, 1770, 1818, 1819, 1820}) EnableControl(this, id, false);
  EnableSignals(false);
  Apply();
  return true;
}

void CSyncRecSetBaseDlg::Apply() {
  auto text = [this](int id) {
    return Control<QComboBox>(this, id) ? SrComboText(this, id) : ControlText(this, id);
  };
  for (CDevCtlDoc* doc : docs_) {
    if (doc->GetDocType() == kSrDocQv) {
      if (Has(1766)) cameras_.Set(doc, Write::FrameTime, text(1766));
      if (Has(1611)) {
        cameras_.Set(doc, Write::SyncSource, text(1611) == LoadString(1935) ? "CLK" : "LINE");
      } else {
        cameras_.Set(doc, Write::EstMode, "OFF");
      }
      if (Has(1609)) {
        const std::string view = text(1609);
        cameras_.Set(doc, Write::EstView, view == LoadString(4265) ? "INT" : view == LoadString(4266) ? "EST" : "");
      }
      if (Has(1610) || Has(1907)) cameras_.Set(doc, Write::CameraTime, text(Has(1610) ? 1610 : 1907));
      if (Has(1911) || Has(1909)) cameras_.Set(doc, Write::ExposureTiming, text(Has(1911) ? 1911 : 1909));
      if (Has(1767)) cameras_.Set(doc, Write::TimeStamp, text(1767));
      if (Has(1770)) cameras_.Set(doc, Write::ExposurePhase, text(1770));
      if (Has(1768)) {
        const std::string shown = text(1768);
        cameras_.Set(doc, Write::DisplayVideoTime, shown == "Current" ? "CRNT" : shown == "Trigger" ? "TRIG" : "");
      }
      std::string select = Has(1608) && text(1608) != "---" ? text(1608) : std::string();
      if (Has(1599) || Has(1598) || !select.empty()) {
        cameras_.Set(doc, Write::EstParam,
                     select + "," + (Has(1598) ? SrPolarityToCamera(text(1598)) : "") + "," +
                         (Has(1599) ? SrPolarityToCamera(text(1599)) : ""));
      }
      if (Has(1759)) cameras_.Set(doc, Write::EstFilter, SrTenths(text(1759)));
      if (Has(1600) || Has(1913) || Has(1601) || Has(1602)) {
        std::string trigger = Has(1600) ? text(1600) : Has(1913) ? text(1913) : std::string();
        if (trigger == "---") trigger.clear();
        if ((trigger == "ANY" || trigger == "BOTH") && !SrHasText(doc, "qv8")) trigger.clear();
        cameras_.Set(doc, Write::TrigIf,
                     trigger + "," + (Has(1601) ? SrPolarityToCamera(text(1601)) : "") + "," +
                         (Has(1602) ? SrCurrentToCamera(text(1602)) : ""));
      }
      if (Has(1757)) cameras_.Set(doc, Write::TriggerFilter, SrTenths(text(1757)));
    } else if (doc->GetDocType() == kSrDocJd) {
      if (Has(1766)) cameras_.Set(doc, Write::FrameTime, text(1766));
      if (Has(1611)) {
        const std::string sync = text(1611);
        if (sync == LoadString(4096) || sync == LoadString(1935)) cameras_.Set(doc, Write::EstMode, "ON");
      } else {
        cameras_.Set(doc, Write::EstMode, "OFF");
      }
      if (Has(1603)) {
        cameras_.Set(doc, Write::CameraTime, text(1603));
      } else if (Has(1908)) {
        cameras_.Set(doc, Write::CameraTime, text(1908));
      }
      if (Has(1912) || Has(1910)) cameras_.Set(doc, Write::ExposureTiming, text(Has(1912) ? 1912 : 1910));
    }
  }
  bar_.RequestRefresh(0);
}

// ---- the four recording kinds ----

CSyncRecSetExtDlg::CSyncRecSetExtDlg(ISyncRecBar& bar, ISyncRecCameras& cameras, std::vector<CDevCtlDoc*> docs,
                                     CDevCtlDoc* active, const CQvIOSignalParam& sets, QWidget* parent)
    : CSyncRecSetBaseDlg(kSrExtTemplate, bar, cameras, std::move(docs), active, sets, parent) {
  da8Check = [this](const std::vector<CDevCtlDoc*>& da8, const std::string& reset) {
    StraddlingFszCheck check(da8, 0);
    check.estModeOverride = "ON";
    check.trigSyncOverride = reset;
    if (check.Run()) return true;
    if (check.Confirm(this) != kIdYes) return false;
    check.Apply();
    return true;
  };
}

void CSyncRecSetExtDlg::LoadCameraValues() {
  CSyncRecSetBaseDlg::LoadCameraValues();
  qvExpTiming = LoadString(899);
  jdExpTiming = LoadString(583);
  frameTime = LoadString(833);
  timeStamp = "ON";
  exposurePhase = "0";
}

void CSyncRecSetExtDlg::FillLists() {
  CSyncRecSetBaseDlg::FillLists();
  if (!LeadQv()) return;
  auto* combo = Control<QComboBox>(this, 1610);
  combo->clear();
  std::set<std::string> seen;
  for (CDevCtlDoc* doc : QvDocs()) {
    for (const std::string& item : cameras_.ListOf(doc, ISyncRecCameras::List::CameraTime)) {
      if (seen.insert(item).second) combo->addItem(Q(item));
    }
  }
  combo->setEnabled(combo->count() > 0);
  CreateUnsignedDecimalEdit(this, 1759, 0.0, kSrFilterMax, 6);
}

bool CSyncRecSetExtDlg::MatchesIoKind(int kind) {
  const CIoParam& m = sets_.GetIoParam(kind);
  for (CDevCtlDoc* doc : QvDocs()) {
    const CIoParam a = cameras_.Assignment(doc);
    if (a.estJ1 != m.estJ1 || a.estJ3 != m.estJ3 || a.estFilter != m.estFilter || a.triggerSelect != m.triggerSelect ||
        a.triggerJ1 != m.triggerJ1 || a.triggerJ3 != m.triggerJ3 || a.triggerFilter != m.triggerFilter ||
        (a.estSelect != -1 && a.estSelect != m.estSelect)) {
      return false;
    }
  }
  return true;
}

bool CSyncRecSetExtDlg::CheckBeforeApply() {
  std::vector<CDevCtlDoc*> da8;
  for (CDevCtlDoc* doc : docs_) {
    if (SrHasText(doc, "qv8")) da8.push_back(doc);
  }
  if (da8.empty() || !da8Check) return true;
  return da8Check(da8, SrComboText(this, 1610) == LoadString(1934) ? "ON" : "OFF");
}

CSyncRecSetIRIGDlg::CSyncRecSetIRIGDlg(ISyncRecBar& bar, ISyncRecCameras& cameras, std::vector<CDevCtlDoc*> docs,
                                       CDevCtlDoc* active, const CQvIOSignalParam& sets, QWidget* parent)
    : CSyncRecSetBaseDlg(kSrIrigTemplate, bar, cameras, std::move(docs), active, sets, parent) {}

void CSyncRecSetIRIGDlg::LoadCameraValues() {
  CSyncRecSetBaseDlg::LoadCameraValues();
  qvTime = LoadString(230);
  jdTime = LoadString(212);
  frameTime = LoadString(833);
  timeStamp = "ON";
  displayVideoTime = "Current";
}

bool CSyncRecSetIRIGDlg::MatchesIoKind(int kind) {
  const CIoParam& m = sets_.GetIoParam(kind);
  for (CDevCtlDoc* doc : QvDocs()) {
    const CIoParam a = cameras_.Assignment(doc);
    if (a.triggerSelect != m.triggerSelect || a.triggerJ1 != m.triggerJ1 || a.triggerJ3 != m.triggerJ3 ||
        a.triggerFilter != m.triggerFilter) {
      return false;
    }
  }
  return true;
}

namespace {

bool SrHubMatches(ISyncRecCameras& cameras, const std::vector<CDevCtlDoc*>& qv, const CIoParam& m) {
  for (CDevCtlDoc* doc : qv) {
    const CIoParam a = cameras.Assignment(doc);
    if (a.triggerSelect != m.triggerSelect || a.triggerJ3 != m.triggerJ3 || a.triggerFilter != m.triggerFilter) {
      return false;
    }
  }
  return true;
}

}  // namespace

CSyncRecSetQvHubDlg::CSyncRecSetQvHubDlg(ISyncRecBar& bar, ISyncRecCameras& cameras, std::vector<CDevCtlDoc*> docs,
                                         CDevCtlDoc* active, const CQvIOSignalParam& sets, QWidget* parent)
    : CSyncRecSetBaseDlg(kSrHubTemplate, bar, cameras, std::move(docs), active, sets, parent) {}

void CSyncRecSetQvHubDlg::LoadCameraValues() {
  CSyncRecSetBaseDlg::LoadCameraValues();
  qvTime = LoadString(211);
  custom.triggerSelect = 2;
}

bool CSyncRecSetQvHubDlg::MatchesIoKind(int kind) { return SrHubMatches(cameras_, QvDocs(), sets_.GetIoParam(kind)); }

CSyncRecSetJdQvDlg::CSyncRecSetJdQvDlg(ISyncRecBar& bar, ISyncRecCameras& cameras, std::vector<CDevCtlDoc*> docs,
                                       CDevCtlDoc* active, const CQvIOSignalParam& sets, QWidget* parent)
    : CSyncRecSetBaseDlg(kSrJdQvTemplate, bar, cameras, std::move(docs), active, sets, parent) {}

void CSyncRecSetJdQvDlg::LoadCameraValues() {
  CSyncRecSetBaseDlg::LoadCameraValues();
  qvTime = LoadString(230);
  custom.triggerSelect = 2;
}

bool CSyncRecSetJdQvDlg::MatchesIoKind(int kind) { return SrHubMatches(cameras_, QvDocs(), sets_.GetIoParam(kind)); }

}  // namespace pelmora
