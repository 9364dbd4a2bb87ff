#pragma once
// CCustomChromaDlg (template 204, "Chroma"): hue (-180..180 degrees) and colour saturation
// (0.0..2.0) with a slider and an edit each. Every committed change previews on the current
// frame; Cancel previews the opening values again when the last preview differs from them.
// A monochrome recording disables everything but OK and Cancel.

#include <QPixmap>

#include "jd_pkvd_fc/dialogs/ServerDialog.h"

namespace jd_pkvd_fc {

class CCustomSlider;
class CChromaEdit;
class CHueEdit;
class DialogOwner;

class CCustomChromaDlg : public ServerDialog {
  Q_OBJECT

 public:
  CCustomChromaDlg(DialogOwner* server, bool enable, QWidget* parent = nullptr);

  void SetInitial(int hue, float chroma);
  void OnInitDialog() override;
  void OnCancel() override;

  // Handlers.
  void OnThumbMoving(CCustomSlider* slider, int value);
  void OnThumbReleased();
  void OnChangeHue();
  void OnChangeChroma();
  void OnHueFocusLost();
  void OnChromaFocusLost();
  void OnEnterKey() override;

  // Takes the values and previews them (always, also unchanged ones).
  void Apply(int hue, float chroma);
  // Previews the two edits' values.
  void Preview();

  DialogOwner* m_server = nullptr;
  int m_origHue = 0;
  float m_origChroma = 1.0f;
  bool m_enable = true;
  int m_hue = 0;
  float m_chroma = 1.0f;
  CCustomSlider* m_chromaSlider = nullptr;
  CCustomSlider* m_hueSlider = nullptr;
  CHueEdit* m_hueEdit = nullptr;
  CChromaEdit* m_chromaEdit = nullptr;
  QPixmap m_hIconBlack, m_hIconGrey, m_hIconWhite;
};

}  // namespace jd_pkvd_fc
