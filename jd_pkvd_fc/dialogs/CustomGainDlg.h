#pragma once
// CCustomGainDlg (template 203, "Brightness - Contrast"): brightness level and contrast of the
// development over a luminance histogram of the current frame. A black thumb sets the level
// (its negation, -20..20), a white thumb the contrast (its distance from the black thumb:
// contrast 100 puts it 100 units right of the black thumb's origin). Every change previews
// on the current frame through the server; Cancel previews the opening values again when
// anything was previewed. With the registry value "ShowMaxMinAve" 1 the dialog also shows
// the frame's minimum, maximum and average level.

#include <QPixmap>

#include <cstdint>
#include <span>

#include "jd_pkvd_fc/dialogs/ServerDialog.h"

class QComboBox;

namespace jd_pkvd_fc {

class CCustomSlider;
class CEdit;
class CHistgramWnd;
class DialogOwner;

// The thumb of a contrast for a brightness thumb t0 (40 for contrast 0), and the contrast of
// two thumbs (6400 when they coincide).
int ContrastToThumb(int t0, int contrast);
int ThumbsToContrast(int t0, int t1);
// The brightness thumb of a level (its negation within -20..20) and the contrast thumb of a
// contrast (within 40..200).
int BrightnessThumb(int level);
int ContrastThumb(int t0, int contrast);

// The registry value "ShowMaxMinAve" of the server's key; 0 when it cannot be read.
int ReadShowMaxMinAve();

class CCustomGainDlg : public ServerDialog {
  Q_OBJECT

 public:
  // The luminance plane of the current frame (width x height values) and the server.
  CCustomGainDlg(int width, int height, std::span<const uint16_t> luma, DialogOwner* server,
                 QWidget* parent = nullptr);

  // The plane's value range (lo..hi) and the output-high point of the converter's tone curve.
  void SetRange(int lo, int hi, int outHigh);
  void SetInitial(int level, int contrast);
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // Handlers.
  void OnThumbMoving(int index, int value);
  void OnThumbReleased();
  void OnChangeLevel();
  void OnChangeContrast();
  void OnLevelFocus();
  void OnContrastFocus();
  void OnChannel(int selection);
  void OnEnterKey() override;

  // Edit 206 (level, -100..100) and edit 207 (contrast, 0..6400) read, clamped and written back.
  void ReadLevel();
  void ReadContrast();
  // Previews the values unless they are the last previewed.
  void Apply(int level, int contrast);
  void Preview();
  // Data exchange of the two edits.
  void UpdateData(bool save);

  CCustomSlider* m_slider = nullptr;
  CHistgramWnd* m_histogram = nullptr;
  QComboBox* m_channel = nullptr;
  int m_contrast = 100;
  int m_level = 0;
  DialogOwner* m_server = nullptr;
  QPixmap m_hIconBlack, m_hIconGrey, m_hIconWhite;
  int m_width = 0;
  int m_height = 0;
  std::span<const uint16_t> m_luma;
  bool m_previewed = false;
  bool m_busy = false;
  int m_origLevel = 0, m_origContrast = 100;
  int m_lastLevel = 0, m_lastContrast = 100;
  int m_lo = 16, m_hi = 255, m_outHigh = 940;

 private:
  void PlaceSliderAndHistogram();
  void ShowStatistics();
  CEdit* m_levelEdit = nullptr;
  CEdit* m_contrastEdit = nullptr;
};

}  // namespace jd_pkvd_fc
