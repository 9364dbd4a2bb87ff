#include "jd_pkvd_fc/dialogs/CustomChromaDlg.h"

#include <QPushButton>

#include <algorithm>

#include "jd_pkvd_fc/com/ServerDialogs.h"
#include "jd_pkvd_fc/dialogs/CustomSlider.h"
#include "jd_pkvd_fc/dialogs/RangeEdit.h"
#include "jd_pkvd_fc/dialogs/ThumbIcons.h"

namespace jd_pkvd_fc {

CCustomChromaDlg::CCustomChromaDlg(DialogOwner* server, bool enable, QWidget* parent)
    : ServerDialog(204, DialogText("Chroma", "クロマ"), 210, 89, parent),
      m_server(server),
      m_enable(enable),
      m_hIconBlack(LoadThumbIcon(kIconThumbBlack)),
      m_hIconGrey(LoadThumbIcon(kIconThumbGrey)),
      m_hIconWhite(LoadThumbIcon(kIconThumbWhite)) {
  AddOkCancel(163, 7, DialogText("Cancel", "ｷｬﾝｾﾙ"));
  AddLabel(-1, DialogText("Hue:", "色相："), 7, 7, 60, 8);
  m_hueSlider = Place(new CCustomSlider(this), 203, 7, 22, 152, 14);
  m_hueSlider->m_min = -180;
  m_hueSlider->m_max = 180;
  m_hueSlider->AddThumb(m_hIconWhite, 0);
  m_hueSlider->m_ticks = {0};
  m_hueEdit = Place(new CHueEdit(this), 201, 125, 7, 29, 14);
  AddLabel(-1, DialogText("Chroma:", "彩度："), 7, 50, 60, 8);
  m_chromaSlider = Place(new CCustomSlider(this), 204, 7, 65, 152, 14);
  m_chromaSlider->m_min = 0;
  m_chromaSlider->m_max = 200;
  m_chromaSlider->AddThumb(m_hIconWhite, 100);
  m_chromaSlider->m_ticks = {100};
  m_chromaEdit = Place(new CChromaEdit(this), 202, 125, 50, 29, 14);
  AddButton(228, DialogText("Preview", "ﾌﾟﾚﾋﾞｭｰ"), 163, 53, 40, 14)->hide();

  for (CCustomSlider* slider : {m_hueSlider, m_chromaSlider}) {
    connect(slider, &CCustomSlider::thumbMoving, this,
            Guarded([this, slider](int, int value) { OnThumbMoving(slider, value); }));
    connect(slider, &CCustomSlider::thumbReleased, this, Guarded([this] { OnThumbReleased(); }));
  }
  connect(m_hueEdit, &QLineEdit::textChanged, this, Guarded([this](const QString&) { OnChangeHue(); }));
  connect(m_chromaEdit, &QLineEdit::textChanged, this, Guarded([this](const QString&) { OnChangeChroma(); }));
  connect(m_hueEdit, &CEdit::focusOut, this, Guarded([this] { OnHueFocusLost(); }));
  connect(m_chromaEdit, &CEdit::focusOut, this, Guarded([this] { OnChromaFocusLost(); }));
  connect(Control<QPushButton>(228), &QPushButton::clicked, this, Guarded([this](bool) { Preview(); }));
  KeepOpenOnKeys();
}

void CCustomChromaDlg::SetInitial(int hue, float chroma) {
  m_hue = m_origHue = hue;
  m_chroma = m_origChroma = chroma;
  m_hueSlider->SetThumbPos(0, hue);
  m_chromaSlider->SetThumbPos(0, static_cast<int>(chroma * 100));
}

void CCustomChromaDlg::OnInitDialog() {
  for (QWidget* w : std::initializer_list<QWidget*>{m_hueSlider, m_chromaSlider, m_hueEdit, m_chromaEdit,
                                                    Control<QPushButton>(228)})
    w->setEnabled(m_enable);
  m_hueEdit->SetValueIfValid(m_origHue);
  m_chromaEdit->SetValueIfValid(m_origChroma);
  m_hueEdit->SetLimitText(4);
  m_chromaEdit->SetLimitText(4);
}

void CCustomChromaDlg::Apply(int hue, float chroma) {
  bool previewed = false;
  {
    WaitCursor wait;
    m_hue = hue;
    m_chroma = chroma;
    previewed = m_server->PreviewHueChroma(hue, chroma);
  }
  if (!previewed) ShowFailedPreview();
}

void CCustomChromaDlg::Preview() {
  int hue = 0;
  float chroma = 0.0f;
  m_hueEdit->GetValue(hue);
  m_chromaEdit->GetValue(chroma);
  Apply(hue, chroma);
}

void CCustomChromaDlg::OnThumbMoving(CCustomSlider* slider, int value) {
  if (slider == m_hueSlider) m_hueEdit->SetValue(value);
  else if (slider == m_chromaSlider) m_chromaEdit->SetValue(static_cast<float>(value) / 100.0f);
  const int16_t conversionClass = m_server->DialogConversionClass();
  if (conversionClass == 4 || conversionClass == 7 || conversionClass == 8) Preview();
}

void CCustomChromaDlg::OnThumbReleased() {
  m_hueEdit->Commit();
  m_chromaEdit->Commit();
  Preview();
}

void CCustomChromaDlg::OnChangeHue() {
  int hue = 0;
  m_hueEdit->GetValue(hue);
  m_hueSlider->SetThumbPos(0, std::clamp(hue, -180, 180));
}

void CCustomChromaDlg::OnChangeChroma() {
  float chroma = 0.0f;
  m_chromaEdit->GetValue(chroma);
  m_chromaSlider->SetThumbPos(0, static_cast<int>(std::clamp(chroma, 0.0f, 2.0f) * 100));
}

void CCustomChromaDlg::OnHueFocusLost() {
  int hue = 0;
  m_hueEdit->GetValue(hue);
  if (hue != m_hue) Apply(hue, m_chroma);
}

void CCustomChromaDlg::OnChromaFocusLost() {
  float chroma = 0.0f;
  m_chromaEdit->GetValue(chroma);
  if (chroma != m_chroma) Apply(m_hue, chroma);
}

void CCustomChromaDlg::OnEnterKey() {
  QWidget* focus = focusWidget();
  if (focus == m_hueEdit) OnHueFocusLost();
  else if (focus == m_chromaEdit) OnChromaFocusLost();
}

void CCustomChromaDlg::OnCancel() {
  if (m_hue != m_origHue || m_chroma != m_origChroma) Apply(m_origHue, m_origChroma);
  EndDialog(2);
}

}  // namespace jd_pkvd_fc
