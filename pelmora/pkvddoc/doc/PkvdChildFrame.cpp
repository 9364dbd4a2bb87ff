#include "pelmora/pkvddoc/doc/PkvdChildFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>

#include <algorithm>
#include <cstdlib>

#include "pelmora/conversion/ConvParam.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/docview/FrameSlider.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/pkvdfiles/AwbSampleArea.h"
#include "pelmora/pkvdfiles/LutTableFile.h"
#include "pelmora/pkvdfiles/PkvdTexts.h"
#include "pelmora/pkvddoc/doc/CustomWBDlg.h"
#include "pelmora/pkvddoc/doc/DocOptions.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

// Commands of the recorded-file menu.
enum : int {
  kIdGain0 = 32791, kIdGain6 = 32792, kIdGain12 = 32793,
  kIdGammaOff = 32802, kIdGammaLow = 32803, kIdGammaNormal = 32804,
  kIdEnhOff = 32799, kIdEnhLow = 32940, kIdEnhNormal = 32800, kIdEnhHigh = 32801,
  kIdKneeOn = 32894, kIdKneeOff = 32895, kIdLpfOn = 32886, kIdLpfOff = 32887,
  kIdLutNormal = 33083, kIdLutLinear = 33084, kIdLutTable = 33206, kIdLutCustom = 33115,
  kIdLutLoad = 33208, kIdLutSave = 33210,
  kIdWbFirst = 30000, kIdWbSetup = 30005, kIdWbAuto = 30006, kIdWbSetup2 = 30007, kIdWbWindow = 30009,
  kIdRgbOn = 32943, kIdRgbOff = 32944,
  kIdReset = 32822, kIdLoadSettings = 32915, kIdSaveSettings = 32893,
  kIdRotate0 = 32963, kIdRotate270 = 32966, kIdFlipTb = 32974, kIdFlipLr = 32975,
  kIdCutOff = 32913, kIdCutOn = 32914, kIdConvert = 32953,
  // Controls of the camera list bar.
  kIdWbCombo = 1012, kIdSetupCheck = 1087, kIdChroma = 1026, kIdBrightness = 1020, kIdContrast = 1021,
  kIdCutOutCheck = 1204,
};

const int kChromaSteps[] = {0, 25, 50, 75, 100, 150, 200};
const int kChromaIds[] = {32817, 32818, 32819, 32820, 32821, 32879, 32880};
const char* const kLutNames[] = {"NORMAL", "LINEAR", "CUSTOM", "TABLE"};

CMainFrame* MainFrame() {
  CDocManager* manager = CDocManager::Get();
  return manager ? MainFrameOf(*manager) : nullptr;
}

void Warn(int textId) { pw::messageBox(PkvdText(textId), "", pw::MB_OK | pw::MB_ICONWARNING); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The view

CPkvdDoc* CPkvdView::GetPkvdDoc() const { return dynamic_cast<CPkvdDoc*>(GetLuvexDocument()); }

bool CPkvdView::OnSetCursor() {
  CPkvdDoc* doc = GetPkvdDoc();
  if (doc) {
    bool valid = false;
    for (const SBIITEM& b : doc->GetBlockList().blocks) valid = valid || b.IsRangeValid();
    if (!valid) {
      setCursor(Qt::ArrowCursor);
      return true;
    }
  }
  return CReelscope::OnSetCursor();
}

void CPkvdView::OnLButtonDown(uint32_t flags, POINT p) {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || !doc->IsOpened() || !doc->GetClient()) return;
  if (doc->customWbSetup) {
    refused = 1;
    if (doc->IsPlaying()) {
      QApplication::beep();
      Warn(kIdsWbPlaying);
      return;
    }
    toolMode = kToolRegion;
    const CutOutGeometry& g = doc->Geometry();
    if (g.cutOutMode != 0) {
      limitRect = RECT{g.canvasOffset.x, g.canvasOffset.y, g.canvasOffset.x + g.zoomPercent * g.GetDisplayWidth() / 100,
                       g.canvasOffset.y + g.zoomPercent * g.GetDisplayHeight() / 100};
    } else {
      limitRect = RECT{0, 0, 0, 0};
    }
    refused = 0;
  }
  CReelscope::OnLButtonDown(flags, p);
}

void CPkvdView::OnLButtonUp(uint32_t flags, POINT p) {
  const POINT press = pressPoint;
  CReelscope::OnLButtonUp(flags, p);
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || !doc->IsOpened() || !doc->GetClient() || !doc->customWbSetup) return;
  if (doc->IsPlaying()) {
    toolMode = kToolRegion;
    QApplication::beep();
    Warn(kIdsWbPlaying);
    return;
  }
  if (refused) {
    toolMode = kToolRegion;
    refused = 0;
    return;
  }
  SampleArea(control.ClientToImage(press, false), control.ClientToImage(p, false));
}

void CPkvdView::SampleArea(POINT start, POINT end) {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || !doc->GetClient()) return;
  const AppOptions* o = PkvdDocOptions();
  const CutOutGeometry& g = doc->Geometry();
  AwbSampleInput in;
  in.x0 = start.x, in.y0 = start.y, in.x1 = end.x, in.y1 = end.y;
  in.clickWidth = o ? o->program.cwbW : 0;
  in.clickHeight = o ? o->program.cwbH : 0;
  const int32_t developed = doc->GetClient()->GetDispPixcels();
  in.width = (developed >> 16) & 0xFFFF;
  in.height = developed & 0xFFFF;
  in.cutOut = g.cutOutMode != 0;
  in.zoomPercent = g.zoomPercent;
  in.offsetX = g.canvasOffset.x;
  in.offsetY = g.canvasOffset.y;
  in.rotation = g.rotation;
  in.flipTopBottom = g.flipTopBottom;
  in.flipLeftRight = g.flipLeftRight;
  AwbSampleRect r;
  if (ComputeAwbSampleRect(in, r)) {
    CPkvdFcClient* client = doc->GetClient();
    client->SetAwbSampleRange(static_cast<int16_t>(r.right - r.left + 1), static_cast<int16_t>(r.bottom - r.top + 1));
    client->SetAwbSamplePos(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top));
    client->SetWhiteBalance(0);
  }
  doc->SetCurrentPos(doc->GetCurrentPos());
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<CPkvdChildFrame*>(w)) {
      if (frame->WhiteBalanceWindow()) frame->WhiteBalanceWindow()->ShowGains();
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The frame

CPkvdChildFrame::CPkvdChildFrame(QWidget* parent) : CAviChildFrame(parent) { RegisterCommands(); }

CPkvdChildFrame::~CPkvdChildFrame() { DestroyWhiteBalanceWindow(); }

CPkvdDoc* CPkvdChildFrame::GetPkvdDoc() const { return dynamic_cast<CPkvdDoc*>(GetActiveLuvexDoc()); }

bool CPkvdChildFrame::IsDocumentBusy() const {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc) return true;
  bool valid = false;
  for (const SBIITEM& b : doc->GetBlockList().blocks) valid = valid || b.IsRangeValid();
  return !valid || doc->IsPlaying() || doc->IsSelecting();
}

bool CPkvdChildFrame::ColourControlsUnavailable() const {
  CPkvdDoc* doc = GetPkvdDoc();
  return IsDocumentBusy() || (doc && doc->GetSensorTypeText() == "BW");
}

bool CPkvdChildFrame::LuminanceEncodingReadable() const {
  CPkvdDoc* doc = GetPkvdDoc();
  CPkvdFcClient* c = doc && doc->IsOpened() ? doc->GetClient() : nullptr;
  if (c == nullptr) return false;
  const int16_t sel = c->GetLutSel();
  return sel >= 0 && sel <= 3;
}

QWidget* CPkvdChildFrame::CamControl(int id) const {
  CameraListBar* bar = CPkvdDoc::GetImageQualityBar();
  return bar ? bar->findChild<QWidget*>(QStringLiteral("id%1").arg(id)) : nullptr;
}

void CPkvdChildFrame::Refresh() {
  if (CPkvdDoc* doc = GetPkvdDoc()) doc->SetCurrentPos(doc->GetCurrentPos());
}

namespace {
CPkvdFcClient* OpenClient(CPkvdDoc* doc) { return doc && doc->IsOpened() ? doc->GetClient() : nullptr; }
}  // namespace

void CPkvdChildFrame::ApplyGain(int16_t value) {
  if (CPkvdFcClient* c = OpenClient(GetPkvdDoc())) c->SetGain(value), Refresh();
}

void CPkvdChildFrame::ApplyGamma(int16_t value) {
  if (CPkvdFcClient* c = OpenClient(GetPkvdDoc())) c->SetGamma(value), Refresh();
}

void CPkvdChildFrame::ApplyEnhance(int16_t value) {
  if (CPkvdFcClient* c = OpenClient(GetPkvdDoc())) c->SetEnhance(value), Refresh();
}

void CPkvdChildFrame::ApplyChroma(int16_t value) {
  CPkvdFcClient* c = OpenClient(GetPkvdDoc());
  if (!c) return;
  c->SetChroma(value);
  if (auto* edit = qobject_cast<QLineEdit*>(CamControl(kIdChroma))) edit->setText(QString::number(c->GetChroma()));
  Refresh();
}

void CPkvdChildFrame::OnFontSize(int id) {
  if (CPkvdDoc* doc = GetPkvdDoc()) doc->SetSuperimposeFontSize(id - 32968), Refresh();
}

void CPkvdChildFrame::OnUpdateFontSize(CCmdUI& ui) {
  CPkvdDoc* doc = GetPkvdDoc();
  ui.Enable(doc && !IsDocumentBusy());
  ui.SetCheck(doc && doc->GetSuperimposeFontSize() == ui.GetID() - 32968);
}

void CPkvdChildFrame::RegisterCommands() {
  const auto client = [this]() -> CPkvdFcClient* {
    CPkvdDoc* doc = GetPkvdDoc();
    return doc && doc->IsOpened() ? doc->GetClient() : nullptr;
  };
  const auto busyRule = [this](CCmdUI& ui) { ui.Enable(!IsDocumentBusy()); };
  // Gain, gamma, enhance: the value of the item goes to every file.
  const struct {
    int id;
    int16_t value;
    int kind;  // 0 gain, 1 gamma, 2 enhance
  } values[] = {{kIdGain0, 0, 0},     {kIdGain6, 6, 0},      {kIdGain12, 12, 0},      {kIdGammaOff, 0, 1},
                {kIdGammaLow, 2, 1},  {kIdGammaNormal, 4, 1}, {kIdEnhOff, 0, 2},       {kIdEnhLow, 2, 2},
                {kIdEnhNormal, 4, 2}, {kIdEnhHigh, 6, 2}};
  for (const auto& v : values) {
    OnCommand(v.id, [this, v](int) {
      if (v.kind == 0) ApplyGain(v.value);
      if (v.kind == 1) ApplyGamma(v.value);
      if (v.kind == 2) ApplyEnhance(v.value);
    });
    OnUpdateCommand(v.id, [this, client, v](CCmdUI& ui) {
      CPkvdFcClient* c = client();
      CPkvdDoc* doc = GetPkvdDoc();
      const bool dres = v.kind == 0 && doc && doc->IsDresMode();
      ui.Enable(c && !IsDocumentBusy() && !dres);
      if (c) ui.SetCheck((v.kind == 0 ? c->GetGain() : v.kind == 1 ? c->GetGamma() : c->GetEnhance()) == v.value);
      if (v.kind == 0 && doc) {
        const bool named = doc->IsQvFile() || doc->IsWkFile();
        const char* const labels[2][3] = {{"0db", "+6db", "+12db"}, {"LOW", "NORMAL", "HIGH"}};
        ui.SetText(labels[named ? 1 : 0][v.value / 6]);
      }
    });
  }
  for (int i = 0; i < 7; ++i) {
    OnCommand(kChromaIds[i], [this, i](int) { ApplyChroma(static_cast<int16_t>(kChromaSteps[i])); });
    OnUpdateCommand(kChromaIds[i], [this, client, i](CCmdUI& ui) {
      if (ui.IsPopup()) {
        ui.Enable(!ColourControlsUnavailable());
        return;
      }
      CPkvdFcClient* c = client();
      ui.Enable(c && !ColourControlsUnavailable());
      if (c) ui.SetCheck(c->GetChroma() == kChromaSteps[i]);
    });
  }
  // Knee: not in D-range mode nor during the custom set-up; low-pass filter: always.
  OnUpdateCommandRange(kIdKneeOn, kIdKneeOff, [this, client](CCmdUI& ui) {
    CPkvdFcClient* c = client();
    CPkvdDoc* doc = GetPkvdDoc();
    ui.Enable(c && !doc->IsDresMode() && !doc->customWbSetup);
    if (c) ui.SetCheck(ui.GetID() == kIdKneeOn ? c->GetKnee() : c->GetKnee() == 0);
  });
  OnUpdateCommandRange(kIdLpfOn, kIdLpfOff, [client](CCmdUI& ui) {
    CPkvdFcClient* c = client();
    ui.SetCheck(ui.GetID() == kIdLpfOn ? (c ? c->GetEnableLPF() : 2) : (c && c->GetEnableLPF() == 0));
  });
  OnUpdateCommandRange(kIdRgbOn, kIdRgbOff, [this, client](CCmdUI& ui) {
    CPkvdFcClient* c = client();
    CPkvdDoc* doc = GetPkvdDoc();
    ui.Enable(c && doc->GetConversionClass() != 1 && doc->IsLpfSwitchable() && doc->GetSensorTypeText() != "BW" &&
              !IsDocumentBusy());
    if (c) ui.SetCheck(ui.GetID() == kIdRgbOn ? c->GetRGBMatrixCorrect() == 1 : c->GetRGBMatrixCorrect() != 1);
  });
  // The server's own dialogs: brightness and contrast, chroma and hue, input black level.
  OnCommand(32876, [this, client](int) {
    CPkvdFcClient* c = client();
    if (c && c->CustomGainDlg() == 1) ShowBrightnessContrast(), Refresh();
  });
  OnUpdateCommand(32876, [this, client](CCmdUI& ui) {
    ui.Enable(client() && !IsDocumentBusy());
    if (client()) ui.SetCheck(client()->GetGain() == -1);
  });
  OnCommand(32878, [this, client](int) {
    CPkvdFcClient* c = client();
    if (!c || c->CustomChromaDlg() != 1) return;
    if (auto* edit = qobject_cast<QLineEdit*>(CamControl(kIdChroma))) edit->setText(QString::number(c->GetChroma()));
    Refresh();
  });
  OnUpdateCommand(32878, [this, client](CCmdUI& ui) {
    ui.Enable(client() && !ColourControlsUnavailable());
    if (client()) ui.SetCheck(client()->GetChroma() == -1);
  });
  OnCommand(32941, [client](int) {
    int32_t value = 0;
    if (CPkvdFcClient* c = client()) c->FpnBlackOffsetDlg(&value);
  });
  OnUpdateCommand(32941, busyRule);
  // Superimposed font sizes.
  OnCommandRange(32968, 32970, [this](int id) { OnFontSize(id); });
  OnUpdateCommandRange(32968, 32970, [this](CCmdUI& ui) { OnUpdateFontSize(ui); });
  OnCommand(kIdKneeOn, [this, client](int) { if (CPkvdFcClient* c = client()) c->SetKnee(1), Refresh(); });
  OnCommand(kIdKneeOff, [this, client](int) { if (CPkvdFcClient* c = client()) c->SetKnee(0), Refresh(); });
  OnCommand(kIdLpfOn, [this, client](int) { if (CPkvdFcClient* c = client()) c->SetEnableLPF(1), Refresh(); });
  OnCommand(kIdLpfOff, [this, client](int) { if (CPkvdFcClient* c = client()) c->SetEnableLPF(0), Refresh(); });
  OnCommand(kIdRgbOn, [this, client](int) { if (CPkvdFcClient* c = client()) c->SetRGBMatrixCorrect(1), Refresh(); });
  OnCommand(kIdRgbOff, [this, client](int) { if (CPkvdFcClient* c = client()) c->SetRGBMatrixCorrect(0), Refresh(); });
  // Luminance encoding.
  const struct {
    int id;
    const char* name;
  } luts[] = {{kIdLutNormal, "NORMAL"}, {kIdLutLinear, "LINEAR"}, {kIdLutTable, "TABLE"}};
  for (const auto& l : luts) {
    OnCommand(l.id, [this, l](int) {
      if (CPkvdDoc* doc = GetPkvdDoc()) doc->SetLuminanceEncoding(l.name), Refresh();
    });
  }
  const auto lutRule = [this, client](CCmdUI& ui) {
    const bool readable = LuminanceEncodingReadable();
    if (ui.IsPopup()) {
      ui.Enable(readable);
      return;
    }
    CPkvdFcClient* c = client();
    ui.Enable(readable && GetPkvdDoc()->GetConversionClass() != 1);
    if (!c) return;
    const int16_t sel = c->GetLutSel();
    const int index = ui.GetID() == kIdLutNormal ? 0 : ui.GetID() == kIdLutLinear ? 1 : ui.GetID() == kIdLutCustom ? 2 : 3;
    if (ui.GetID() != kIdLutLoad && ui.GetID() != kIdLutSave) ui.SetCheck(sel == index);
  };
  for (int id : {kIdLutNormal, kIdLutLinear, kIdLutTable, kIdLutCustom, kIdLutLoad, kIdLutSave}) OnUpdateCommand(id, lutRule);
  OnCommand(kIdLutCustom, [this](int) {
    if (CPkvdDoc* doc = GetPkvdDoc()) doc->EditCustomLut();
  });
  const char* const filter = "LUT TABLE File (*.txt);;All Files (*)";
  OnCommand(kIdLutLoad, [this, filter](int) {
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromUtf8(filter));
    if (path.isEmpty()) return;
    const std::string error = LoadLutTable(path.toStdString());
    if (!error.empty()) pw::messageBox(error, "", pw::MB_OK);
  });
  OnCommand(kIdLutSave, [this, filter](int) {
    QString path = QFileDialog::getSaveFileName(this, QString(), QString(), QString::fromUtf8(filter));
    if (path.isEmpty()) return;
    if (!path.contains('.')) path += ".txt";
    const std::string error = SaveLutTable(path.toStdString());
    if (!error.empty()) pw::messageBox(error, "", pw::MB_OK);
  });
  // White balance.
  OnCommandRange(kIdWbFirst, kIdWbSetup2, [this](int id) { OnWhiteBalanceCommand(id); });
  OnUpdateCommandRange(kIdWbFirst, kIdWbSetup2, [this, client](CCmdUI& ui) {
    if (ui.IsPopup()) {
      ui.Enable(!ColourControlsUnavailable());
      return;
    }
    CPkvdFcClient* c = client();
    CPkvdDoc* doc = GetPkvdDoc();
    ui.Enable(c && !ColourControlsUnavailable() && !doc->IsPlaying() &&
              (ui.GetID() != kIdWbAuto || doc->GetConversionClass() != 1));
    if (!c) return;
    const int16_t wb = c->GetWhiteBalance();
    const int indexOf[] = {4, 1, 2, 3, 0, 0, 5, 5};
    const int i = ui.GetID() - kIdWbFirst;
    if (ui.GetID() == kIdWbFirst + 4)
      ui.SetCheck(wb == 0 && !doc->customWbSetup);
    else if (ui.GetID() == kIdWbSetup)
      ui.SetCheck(wb == 0 && doc->customWbSetup);
    else
      ui.SetCheck(wb == indexOf[i]);
  });
  OnCommand(kIdWbWindow, [this](int) {
    if (!wbWindow_) return;
    ShowWhiteBalanceWindow(!wbWindow_->isVisible());
    if (auto* combo = qobject_cast<QComboBox*>(CamControl(kIdWbCombo))) wbWindow_->SelectWhiteBalance(combo->currentIndex());
    FollowSetupFlag();
  });
  OnUpdateCommand(kIdWbWindow, [this](CCmdUI& ui) {
    ui.Enable(wbWindow_ && !IsDocumentBusy());
    ui.SetCheck(wbWindow_ && wbWindow_->isVisible());
  });
  // Settings.
  OnCommand(kIdReset, [this](int) { OnReset(); });
  OnUpdateCommand(kIdReset, busyRule);
  OnCommand(kIdLoadSettings, [this](int) { OnLoadSettings(); });
  OnCommand(kIdSaveSettings, [this](int) {
    if (CPkvdDoc* doc = GetPkvdDoc()) doc->SaveConversionSettings("", false);
  });
  // Orientation and cut-out.
  OnCommandRange(kIdRotate0, kIdRotate270, [this](int id) { OnRotate(id); });
  OnUpdateCommandRange(kIdRotate0, kIdRotate270, [this, client](CCmdUI& ui) {
    CPkvdFcClient* c = client();
    ui.Enable(c && !GetPkvdDoc()->IsPlaying());
    if (c) ui.SetCheck(GetPkvdDoc()->Geometry().rotation == (ui.GetID() - kIdRotate0) * 90);
  });
  OnCommand(kIdFlipTb, [this](int id) { OnFlip(id); });
  OnCommand(kIdFlipLr, [this](int id) { OnFlip(id); });
  OnCommand(kIdCutOn, [this](int) { OnCutOutOn(); });
  OnCommand(kIdCutOff, [this](int) { OnCutOutOff(); });
  OnCommand(kIdCutOutCheck, [this](int) {
    CPkvdDoc* doc = GetPkvdDoc();
    if (!doc) return;
    if (doc->IsMeasuring()) return Warn(kIdsCutOutMeasuring);
    doc->Geometry().cutOutMode != 0 ? OnCutOutOff() : OnCutOutOn();
  });
  OnUpdateCommand(kIdCutOff, [this](CCmdUI& ui) {
    CPkvdDoc* doc = GetPkvdDoc();
    ui.Enable(doc && doc->IsOpened() && !IsDocumentBusy());
    ui.SetCheck(doc && doc->Geometry().cutOutMode == 0);
  });
  OnCommand(kIdConvert, [this](int) { OnConvert(); });
  OnUpdateCommand(kIdConvert, [this](CCmdUI& ui) { ui.Enable(GetPkvdDoc() && !GetPkvdDoc()->IsPlaying()); });
  OnCommand(kIdSetupCheck, [this](int) { OnSetupCheck(); });
}

// --- bar edits ---

void CPkvdChildFrame::ApplyBarEdit(int controlId, const std::string& text) {
  CPkvdDoc* doc = GetPkvdDoc();
  if (controlId != kIdChroma && controlId != kIdBrightness && controlId != kIdContrast) {
    CAviChildFrame::ApplyBarEdit(controlId, text);
    return;
  }
  if (!doc || !doc->IsOpened() || !doc->GetClient()) return;
  CPkvdFcClient* c = doc->GetClient();
  const long v = std::strtol(text.c_str(), nullptr, 10);
  bool put = false;
  if (controlId == kIdChroma) {
    const auto chroma = static_cast<int16_t>(std::clamp<long>(v, 0, 200));
    if (chroma != c->GetChroma()) c->SetChroma(chroma), put = true;
    if (auto* edit = qobject_cast<QLineEdit*>(CamControl(kIdChroma))) edit->setText(QString::number(c->GetChroma()));
  } else if (controlId == kIdBrightness) {
    const auto value = BrightnessFromPercent(static_cast<int16_t>(std::clamp<long>(v, -100, 100)));
    if (value != c->GetBrightness()) c->SetBrightness(value), put = true;
  } else {
    const auto contrast = static_cast<int16_t>(std::clamp<long>(v, 0, 6400));
    if (contrast != c->GetContrast()) c->SetContrast(contrast), put = true;
  }
  ShowBrightnessContrast();
  if (put) Refresh();
}

void CPkvdChildFrame::ShowBrightnessContrast() {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || !doc->IsOpened()) return;
  if (auto* edit = qobject_cast<QLineEdit*>(CamControl(kIdBrightness)))
    edit->setText(QString::number(BrightnessPercent(doc->GetClient()->GetBrightness())));
  if (auto* edit = qobject_cast<QLineEdit*>(CamControl(kIdContrast)))
    edit->setText(QString::number(doc->GetClient()->GetContrast()));
}

// --- activation ---

void CPkvdChildFrame::OnMDIActivate(bool activate) { CAviChildFrame::OnMDIActivate(activate); }

void CPkvdChildFrame::OnActivateDocument(bool activate) {
  CAviChildFrame::OnActivateDocument(activate);
  CPkvdDoc* doc = GetPkvdDoc();
  // The frame slider samples the position every 200 ms, except for conversion classes 4, 7 and 8.
  CMainFrame* main = MainFrame();
  auto* bar = main ? dynamic_cast<CToolBarjd*>(main->ToolBar()) : nullptr;
  IFrameSlider* slider = bar ? bar->Slider() : nullptr;
  if (activate && doc && doc->IsOpened()) {
    SetupImageQualityBar();
    const int cls = doc->GetConversionClass();
    if (slider) slider->PutSamplingTime(cls == 4 || cls == 7 || cls == 8 ? 0 : 200);
  } else {
    if (slider) slider->PutSamplingTime(200);
    DestroyWhiteBalanceWindow();
    if (doc) doc->customWbSetup = false;
    for (int id : {kIdSetupCheck, kIdCutOutCheck})
      if (auto* box = qobject_cast<QAbstractButton*>(CamControl(id))) box->setChecked(false);
    for (int id : {kIdSetupCheck, kIdWbCombo})
      if (QWidget* w = CamControl(id)) w->setEnabled(false);
  }
}

void CPkvdChildFrame::ToggleHandTool() {
  if (CPkvdDoc* doc = GetPkvdDoc(); doc && doc->customWbSetup) {
    doc->customWbSetup = false;
    FollowSetupFlag();
  }
  CAviChildFrame::ToggleHandTool();
}

void CPkvdChildFrame::SetupImageQualityBar() {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || !doc->GetClient()) return;
  CreateWhiteBalanceWindow();
  // The zoom edit and its spin are the playback tool bar's: the edit shows the view's zoom.
  CMainFrame* main = MainFrame();
  if (auto* bar = main ? dynamic_cast<CToolBarjd*>(main->ToolBar()) : nullptr) {
    bar->EnableControl(CToolBarjd::IDC_ZOOM, true);
    bar->EnableControl(CToolBarjd::IDC_ZOOM_SPIN, true);
  }
  if (CLuvexView* view = GetLuvexView(); view && view->control.Bitmap()) {
    uint16_t n = 1, d = 1;
    view->GetZoom(n, d);
    ShowZoomPercent(n * 100 / (d ? d : 1));
  }
  // The image-quality controls of the camera list bar (the white-balance combo follows the
  // colour rule of UpdateImageQualityMenu); the chroma spin runs 0..200.
  for (int id : {1026, 1030, 1020, 1018, 1021, 1022, 1087})
    if (QWidget* w = CamControl(id)) w->setEnabled(true);
  if (auto* chroma = qobject_cast<QSpinBox*>(CamControl(1030))) chroma->setRange(0, 200);
  RefreshImageQualityBar();
  UpdateImageQualityMenu();
}

void CPkvdChildFrame::UpdateImageQualityMenu() {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc) return;
  const std::vector<SBIITEM>& blocks = doc->GetBlockList().blocks;
  const bool validBlock =
      std::any_of(blocks.begin(), blocks.end(), [](const SBIITEM& block) { return block.IsRangeValid(); });
  CMainFrame* main = MainFrame();
  if (auto* bar = main ? dynamic_cast<CToolBarjd*>(main->ToolBar()) : nullptr)
    bar->EnableControl(CToolBarjd::IDC_ZOOM, validBlock);
  const bool colour = !ColourControlsUnavailable();
  for (int id : {kIdWbCombo, kIdChroma})
    if (QWidget* w = CamControl(id)) w->setEnabled(colour);
}

void CPkvdChildFrame::RefillWhiteBalanceList() {
  CPkvdDoc* doc = GetPkvdDoc();
  auto* combo = qobject_cast<QComboBox*>(CamControl(kIdWbCombo));
  if (!doc || !doc->IsOpened() || !combo) return;
  QSignalBlocker block(combo);
  combo->clear();
  for (const char* name : {"CUSTOM", "3100", "5000", "9000", "REG"}) combo->addItem(QString::fromUtf8(name));
  if (doc->GetConversionClass() != 1) combo->addItem(QStringLiteral("AUTO"));
  combo->setCurrentIndex(doc->GetClient()->GetWhiteBalance());
}

void CPkvdChildFrame::RefreshImageQualityBar() {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || !doc->IsOpened()) return;
  CPkvdFcClient* c = doc->GetClient();
  RefillWhiteBalanceList();
  if (auto* edit = qobject_cast<QLineEdit*>(CamControl(kIdChroma))) edit->setText(QString::number(c->GetChroma()));
  ShowBrightnessContrast();
  c->SetGain(c->GetGain());
  if (wbWindow_) {
    wbWindow_->ShowGains();
    FollowSetupFlag();
  }
}

// --- white balance ---

void CPkvdChildFrame::CreateWhiteBalanceWindow() {
  if (wbWindow_) return;
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc) return;
  wbWindow_ = std::make_unique<CCustomWBDlg>(doc, this);
  wbWindow_->setWindowFlag(Qt::Tool);
  wbWindow_->frameWhiteBalance = [this] {
    auto* combo = qobject_cast<QComboBox*>(CamControl(kIdWbCombo));
    return combo ? combo->currentIndex() : -1;
  };
  wbWindow_->runAutoWhiteBalance = [this] { OnWhiteBalanceCommand(kIdWbSetup2); };
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    wbWindow_->adjustSize();
    wbWindow_->move(screen->geometry().width() - wbWindow_->width(), 60);
  }
  FollowSetupFlag();
}

void CPkvdChildFrame::DestroyWhiteBalanceWindow() { wbWindow_.reset(); }

void CPkvdChildFrame::ShowWhiteBalanceWindow(bool show) {
  if (wbWindow_) wbWindow_->setVisible(show);
}

void CPkvdChildFrame::FollowSetupFlag() {
  CPkvdDoc* doc = GetPkvdDoc();
  const bool setup = doc && doc->customWbSetup;
  if (wbWindow_) {
    wbWindow_->SetEditable(setup);
    wbWindow_->EnableApply(setup);
  }
  if (auto* box = qobject_cast<QAbstractButton*>(CamControl(kIdSetupCheck))) box->setChecked(setup);
}

bool CPkvdChildFrame::RefuseWhiteBalance() {
  CPkvdDoc* doc = GetPkvdDoc();
  if (doc->IsMeasuring()) {
    Warn(kIdsWbMeasuring);
    return true;
  }
  if (doc->IsPlaying()) {
    Warn(kIdsWbPlaying);
    return true;
  }
  return false;
}

void CPkvdChildFrame::OnWhiteBalanceCommand(int id) {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || !doc->IsOpened() || RefuseWhiteBalance()) return;
  doc->customWbSetup = false;
  // REG, 3100, 5000, 9000, CUSTOM Select, setup change, AUTO Select, setup change.
  const int indexOf[] = {4, 1, 2, 3, 0, 0, 5, 5};
  const int index = indexOf[std::clamp(id - kIdWbFirst, 0, 7)];
  CLuvexView* view = GetLuvexView();
  if (id == kIdWbSetup) {
    doc->customWbSetup = true;
    if (view) view->toolMode = CPosInView::kToolRegion;
  } else if (id == kIdWbSetup2) {
    RunAutoWhiteBalance();
  } else if (view && view->toolMode == CPosInView::kToolRegion) {
    view->toolMode = CPosInView::kToolNone;
  }
  ApplyWhiteBalance(index);
  if (wbWindow_) {
    wbWindow_->ShowGains();
    if (id == kIdWbSetup) ShowWhiteBalanceWindow(true);
  }
  FollowSetupFlag();
}

void CPkvdChildFrame::ApplyWhiteBalance(int index) {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || !doc->IsOpened() || !doc->GetClient()) return;
  CPkvdFcClient* c = doc->GetClient();
  if (auto* combo = qobject_cast<QComboBox*>(CamControl(kIdWbCombo))) {
    QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
  }
  c->SetWhiteBalance(static_cast<int16_t>(index));
  if (index == 5 && (doc->awbSamplePos.frame == kAwbNotTaken || doc->awbSamplePos.frame == kAwbReset)) {
    const FramePos first = doc->GetFirstPos();
    const FramePos current = doc->GetCurrentPos();
    c->SetCurrentFrame(first.block, first.frame);
    doc->SampleWhiteBalance();
    c->SetCurrentFrame(current.block, current.frame);
    c->SetWhiteBalance(5);
  }
  Refresh();
}

void CPkvdChildFrame::RunAutoWhiteBalance() {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || doc->IsSelecting() || !doc->GetClient()) return;
  const FramePos current = doc->GetCurrentPos();
  const FramePos previous = doc->awbSamplePos;
  doc->SelectFrame(current.block, current.frame, false);
  doc->SampleWhiteBalance();
  ApplyWhiteBalance(5);
  const int answer = pw::messageBox(PkvdText(kIdsAwbQuestion), PkvdText(kIdsAwbCaption), pw::MB_OKCANCEL | pw::MB_ICONQUESTION);
  if (answer != pw::IDCANCEL) return;
  // The previous result comes back from its own frame.
  if (doc->SelectFrame(previous.block, previous.frame, true) == 1) doc->SampleWhiteBalance();
  doc->SelectFrame(current.block, current.frame, false);
  ApplyWhiteBalance(5);
}

void CPkvdChildFrame::OnSetupCheck() {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || !doc->IsOpened()) return;
  if (doc->IsPlaying()) {
    QApplication::beep();
    Warn(kIdsWbPlaying);
    FollowSetupFlag();
    return;
  }
  if (doc->IsMeasuring()) {
    Warn(kIdsWbMeasuring);
    FollowSetupFlag();
    return;
  }
  auto* combo = qobject_cast<QComboBox*>(CamControl(kIdWbCombo));
  if (combo && combo->currentIndex() == 5) {
    OnWhiteBalanceCommand(kIdWbSetup2);
  } else if (doc->customWbSetup) {
    doc->customWbSetup = false;
    OnWhiteBalanceCommand(kIdWbFirst + 4);
  } else {
    OnWhiteBalanceCommand(kIdWbSetup);
  }
}

// --- settings ---

void CPkvdChildFrame::OnReset() {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  doc->ResetImageQuality(true);
  SetupImageQualityBar();
  ApplyConvertRect(doc->LayoutOnDisplay());
  Refresh();
  doc->customWbSetup = false;
  if (wbWindow_) wbWindow_->ShowGains();
  FollowSetupFlag();
  if (CLuvexView* view = GetLuvexView()) view->toolMode = CPosInView::kToolNone;
  QApplication::restoreOverrideCursor();
}

void CPkvdChildFrame::OnLoadSettings() {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (doc->LoadConversionSettings() == 1) {
    std::vector<ConversionRange> ranges;
    if (doc->CollectConversionRanges(ranges) == 0) pw::messageBox(PkvdText(679), "", pw::MB_OK);
  }
  if (wbWindow_) wbWindow_->ShowGains();
  doc->customWbSetup = false;
  FollowSetupFlag();
  if (CLuvexView* view = GetLuvexView()) view->toolMode = CPosInView::kToolNone;
  QApplication::restoreOverrideCursor();
}

void CPkvdChildFrame::OnConvert() {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc) {
    QApplication::beep();
    return;
  }
  int type = 0;
  if (doc->ConvertImageFormat(type) != 0) {
    if (CDocTemplate* t = doc->GetDocTemplate()) t->CloseDocument(doc);
  }
}

void CPkvdChildFrame::OnCutOutOn() {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc) return;
  if (doc->IsMeasuring()) return Warn(kIdsCutOutMeasuring);
  CutOutGeometry& g = doc->Geometry();
  const int32_t old = g.cutOutMode;
  g.cutOutMode = 2;
  if (doc->EnableCutOut() == 1) {
    const CutOutRect& r = g.rect;
    g.cutOutMode = r.right == r.left + 639 && r.bottom == r.top + 479 && g.zoomPercent == 100 ? 1 : 2;
  } else {
    g.cutOutMode = old;
  }
  if (auto* box = qobject_cast<QAbstractButton*>(CamControl(kIdCutOutCheck))) box->setChecked(g.cutOutMode != 0);
  ApplyConvertRect(doc->LayoutOnDisplay());
  Refresh();
}

void CPkvdChildFrame::OnCutOutOff() {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc) return;
  doc->Geometry().cutOutMode = 0;
  ApplyConvertRect(doc->LayoutOnDisplay());
  Refresh();
  if (auto* box = qobject_cast<QAbstractButton*>(CamControl(kIdCutOutCheck))) box->setChecked(false);
}

void CPkvdChildFrame::ApplyConvertRect(bool apply) {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || !doc->IsOpened()) return;
  CPkvdFcClient* c = doc->GetClient();
  const int32_t developed = c->GetDispPixcels();
  const int16_t w = static_cast<int16_t>((developed >> 16) & 0xFFFF), h = static_cast<int16_t>(developed & 0xFFFF);
  c->SetConvertRect(0, 0, static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1));
  const CutOutGeometry& g = doc->Geometry();
  if (apply && g.cutOutMode != 0)
    c->SetConvertRect(static_cast<int16_t>(g.rect.left), static_cast<int16_t>(g.rect.top),
                      static_cast<int16_t>(g.rect.right), static_cast<int16_t>(g.rect.bottom));
}

void CPkvdChildFrame::OnRotate(int id) {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || !doc->IsOpened()) return;
  const int angle = (id - kIdRotate0) * 90;
  doc->GetClient()->SetConvertAngleFlipped(static_cast<int16_t>(angle), doc->flipTopBottom != 0, doc->flipLeftRight != 0);
  doc->SetRotation(static_cast<uint16_t>(angle));
  doc->GetClient()->GetBitmapSize();
  Refresh();
}

void CPkvdChildFrame::OnFlip(int id) {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc) return;
  const bool tb = (doc->flipTopBottom != 0) != (id == kIdFlipTb);
  const bool lr = (doc->flipLeftRight != 0) != (id == kIdFlipLr);
  doc->SetFlips(tb, lr);
  if (doc->IsOpened() && doc->GetClient()->GetConvertAngle() != doc->GetEffectiveRotation())
    doc->GetClient()->SetConvertAngle(static_cast<int16_t>(doc->GetEffectiveRotation()));
  Refresh();
}

bool CPkvdChildFrame::OnMeasurementRequest(std::string& path, int32_t& frame, CConvParam& param) {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || !doc->IsOpened()) return false;
  doc->FillConvParam(param, false);
  path = doc->GetFullPath();
  frame = doc->GetCurrentPos().frame;
  return true;
}

// --- look-up-table files ---

std::string CPkvdChildFrame::LoadLutTable(const std::string& path) {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || !doc->IsOpened()) return {};
  std::vector<uint16_t> values;
  std::string error = ReadLutTableFile(path, values);
  if (!error.empty()) return error;
  std::copy(values.begin(), values.end(), doc->LutBuffer());
  doc->GetClient()->SetLutTableData(kLutEntries, doc->LutBuffer());
  doc->MarkLutBufferFilled();
  if (doc->GetClient()->GetLutSel() == 3) Refresh();
  return {};
}

std::string CPkvdChildFrame::SaveLutTable(const std::string& path) {
  CPkvdDoc* doc = GetPkvdDoc();
  if (!doc || !doc->IsOpened()) return {};
  int32_t count = kLutEntries;
  if (doc->GetClient()->GetLutTableData(&count, doc->LutBuffer()) == 0 || count == 0) return "Failed FC:GetLutTableData.";
  return WriteLutTableFile(path, doc->LutBuffer(), std::min(count, kLutEntries));
}

}  // namespace pelmora
