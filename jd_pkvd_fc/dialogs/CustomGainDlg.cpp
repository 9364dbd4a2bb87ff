#include "jd_pkvd_fc/dialogs/CustomGainDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "jd_pkvd_fc/com/ServerDialogs.h"
#include "jd_pkvd_fc/dialogs/CustomSlider.h"
#include "jd_pkvd_fc/dialogs/HistgramWnd.h"
#include "jd_pkvd_fc/dialogs/RangeEdit.h"
#include "jd_pkvd_fc/dialogs/ThumbIcons.h"
#include "ulvolib/Utility/winregs.h"

namespace jd_pkvd_fc {

namespace {

constexpr int kBorder = 8;
// The statistics group: maximum, minimum and average edits, their labels, ranges and box.
constexpr int kStatisticsControls[] = {240, 239, 241, 242, 243, 244, 246, 247, 248, 245};

bool InGraphicsClass(int16_t conversionClass) {
  return conversionClass == 4 || conversionClass == 7 || conversionClass == 8;
}

int TextToInt(const QString& text) {
  int v = 0;
  ScanNumber(text.toStdString(), v);
  return v;
}

// Resets a flag when it goes, whatever happens in between.
class BusyScope {
 public:
  explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyScope() { flag_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// ---- thumbs ----

int ContrastToThumb(int t0, int contrast) {
  if (contrast == 0) return 40;
  return static_cast<int>((100.0 - t0) * 100.0 / contrast + t0 + 0.555);
}

int ThumbsToContrast(int t0, int t1) {
  if (t1 == t0) return 6400;
  return static_cast<int>((100.0 - t0) * 100.0 / (t1 - t0) + 0.555);
}

int BrightnessThumb(int level) { return std::clamp(-level, -20, 20); }
int ContrastThumb(int t0, int contrast) { return std::clamp(ContrastToThumb(t0, contrast), 40, 200); }

int ReadShowMaxMinAve() {
  try {
    ulvo::CRreg key("SOFTWARE\\vey\\JD_PKVD_FC", ulvo::HKEY_LOCAL_MACHINE);
    uint32_t value = 0;
    if (key.QueryDword("ShowMaxMinAve", value) != 0) return 0;
    return static_cast<int>(value);
  } catch (const ulvo::RegError&) {
    return 0;  // no key: as if the value were 0
  }
}

// ---- the dialog ----

CCustomGainDlg::CCustomGainDlg(int width, int height, std::span<const uint16_t> luma, DialogOwner* server,
                               QWidget* parent)
    : ServerDialog(203, DialogText("Brightness - Contrast", "輝度調整"), DialogsInJapanese() ? 341 : 379, 173,
                   parent),
      m_server(server),
      m_hIconBlack(LoadThumbIcon(kIconThumbBlack)),
      m_hIconGrey(LoadThumbIcon(kIconThumbGrey)),
      m_hIconWhite(LoadThumbIcon(kIconThumbWhite)),
      m_width(width),
      m_height(height),
      m_luma(luma) {
  const bool ja = DialogsInJapanese();
  auto pick = [ja](int en, int jp) { return ja ? jp : en; };

  auto* group = Place(new QGroupBox(DialogText("Default", "輝度"), this), 245, pick(191, 189), pick(29, 14),
                      pick(133, 99), 75);
  (void)group;
  AddOkCancel(pick(332, 294), 7, DialogText("Cancel", "ｷｬﾝｾﾙ"));

  m_slider = Place(new CCustomSlider(this), 209, pick(7, 11), 153, pick(180, 282), 13);
  m_slider->m_min = -20;
  m_slider->m_max = 200;
  m_slider->AddThumb(m_hIconBlack, 0, -20, 20);
  m_slider->AddThumb(m_hIconWhite, 100, 40, 200);
  m_slider->m_ticks = {0, 20, 40, 100};

  AddLabel(-1, DialogText("Chanel:", "チャンネル："), 7, 9, 35, 8)->hide();
  m_channel = Place(new QComboBox(this), 205, 46, 7, pick(79, 68), 14);
  m_channel->addItems({QStringLiteral("RGB"), QStringLiteral("赤"), QStringLiteral("緑"), QStringLiteral("青")});
  m_channel->hide();
  // The Japanese "入力レベル：" is wider than the template's label: the row's edits stand further
  // right to leave it whole.
  const int shift = pick(0, 7);
  AddLabel(-1, DialogText("Level:", "入力レベル："), 7, 33, 37 + shift, 8);
  AddLabel(-1, DialogText("Brightness", "ﾌﾞﾗｲﾄﾈｽ"), 46 + shift, 21, pick(42, 27), 8);
  AddLabel(-1, DialogText("Contrast", "ｺﾝﾄﾗｽﾄ"), pick(93, 87) + shift, 21, pick(34, 24), 8);
  m_levelEdit = Place(new CEdit(this), 206, 46 + shift, 30, 28, 14);
  m_contrastEdit = Place(new CEdit(this), 207, pick(94, 85) + shift, 30, 28, 14);
  AddLabel(-1, QStringLiteral("%"), 76 + shift, 35, 8, 8);
  AddLabel(-1, QStringLiteral("%"), pick(125, 116) + shift, 35, 8, 8);
  m_histogram = Place(new CHistgramWnd(this), 211, pick(37, 29), 49, pick(150, 140), 101);
  m_histogram->PreSubclassWindow();
  AddButton(228, DialogText("Preview", "ﾌﾟﾚﾋﾞｭｰ"), pick(332, 294), pick(60, 61), 40, 14)->hide();

  const char* labels[][2] = {{"MIN", "最小"}, {"MAX", "最大"}, {"AVE", "平均"}};
  const int labelRows[] = {42, 63, 84}, editRows[] = {39, 60, 81}, rangeRows[] = {43, 63, 83};
  for (int i = 0; i < 3; ++i) {
    AddLabel(242 + i, DialogText(labels[i][0], labels[i][1]), 200, labelRows[i], 18, 8);
    Place(new QLineEdit(this), 239 + i, 221, editRows[i], 32, 14);
    AddLabel(246 + i, DialogText("[ *** - *** ]", "[ *** ～ *** ]"), 260, rangeRows[i], 53, 8);
  }

  connect(m_slider, &CCustomSlider::thumbMoving, this, Guarded([this](int i, int v) { OnThumbMoving(i, v); }));
  connect(m_slider, &CCustomSlider::thumbReleased, this, Guarded([this] { OnThumbReleased(); }));
  connect(m_levelEdit, &QLineEdit::textChanged, this, Guarded([this](const QString&) { OnChangeLevel(); }));
  connect(m_contrastEdit, &QLineEdit::textChanged, this, Guarded([this](const QString&) { OnChangeContrast(); }));
  connect(m_levelEdit, &CEdit::focusIn, this, Guarded([this] { OnLevelFocus(); }));
  connect(m_contrastEdit, &CEdit::focusIn, this, Guarded([this] { OnContrastFocus(); }));
  connect(Control<QPushButton>(228), &QPushButton::clicked, this, Guarded([this](bool) { Preview(); }));
  connect(m_channel, &QComboBox::currentIndexChanged, this, Guarded([this](int s) { OnChannel(s); }));
  KeepOpenOnKeys();
}

void CCustomGainDlg::SetRange(int lo, int hi, int outHigh) {
  m_lo = lo;
  m_hi = hi;
  m_outHigh = outHigh;
  m_histogram->m_min = static_cast<uint16_t>(lo);
  m_histogram->m_max = static_cast<uint16_t>(hi);
}

void CCustomGainDlg::SetInitial(int level, int contrast) {
  m_level = m_origLevel = m_lastLevel = level;
  m_contrast = m_origContrast = m_lastContrast = contrast;
  m_slider->SetThumbPos(0, BrightnessThumb(level));
  m_slider->SetThumbPos(1, ContrastThumb(m_slider->GetThumbPos(0), contrast));
}

void CCustomGainDlg::UpdateData(bool save) {
  if (save) {
    m_level = TextToInt(m_levelEdit->text());
    m_contrast = TextToInt(m_contrastEdit->text());
    return;
  }
  // Each rewrite is heard as a change of its edit, which reads the member back.
  const int level = m_level, contrast = m_contrast;
  m_levelEdit->setText(QString::number(level));
  m_contrastEdit->setText(QString::number(contrast));
}

void CCustomGainDlg::OnInitDialog() {
  UpdateData(false);
  PlaceSliderAndHistogram();
  ShowStatistics();
  m_histogram->m_border = kBorder;
  const int lo = ReadShowMaxMinAve() == 9 ? 0 : m_lo;
  m_histogram->BuildFromPlane(m_width, m_height, m_luma, static_cast<uint16_t>(std::max(lo, 0)),
                              static_cast<uint16_t>(std::max(m_hi, 0)));
  m_histogram->update();
}

// The slider's value 0 lines up with the left edge of the histogram's frame, and 100 units of
// the slider span the part of the frame that the tone curve's output reaches.
void CCustomGainDlg::PlaceSliderAndHistogram() {
  const RECT track = m_slider->TrackRect();
  const RECT frame = m_histogram->m_frame;
  const double span = static_cast<double>(frame.right - frame.left + 1) * m_outHigh / 1024;
  const QRect s = m_slider->geometry();
  m_slider->setGeometry(s.x(), s.y(), 2 * track.left + static_cast<int>(2.21 * span), s.height());
  const QRect h = m_histogram->geometry();
  m_histogram->move(s.x() + track.left + static_cast<int>(0.20 * span) - frame.left, h.y());
}

void CCustomGainDlg::ShowStatistics() {
  int statLo = 16, statHi = 255;
  if (ReadShowMaxMinAve() == 9) statLo = 0, statHi = m_hi;
  const bool tenBit = m_hi == 1023;
  for (int id : {240, 239, 241}) Control<QLineEdit>(id)->setReadOnly(true);

  std::vector<long long> counters(static_cast<size_t>(std::max({m_hi, statHi, 0})) + 1, 0);
  long long counted = 0;
  const int rows = m_width > 0 ? static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(m_height, 0)),
                                                                   m_luma.size() / static_cast<size_t>(m_width)))
                               : 0;
  for (int y = kBorder; y <= rows - kBorder - 1; ++y) {
    if (tenBit && (y < 2 || y >= m_height - 2)) continue;
    for (int x = kBorder; x <= m_width - kBorder - 1; ++x) {
      int v = m_luma[static_cast<size_t>(y) * m_width + x];
      if (tenBit) v >>= 2;
      ++counters[static_cast<size_t>(std::clamp(v, statLo, statHi))];
      ++counted;
    }
  }

  if (ReadShowMaxMinAve() != 1) {
    for (int id : kStatisticsControls) Control<QWidget>(id)->hide();
    return;
  }
  int minimum = -1, maximum = -1;
  long long sum = 0;
  for (int i = 0; i <= statHi; ++i) {
    if (counters[static_cast<size_t>(i)] == 0) continue;
    if (minimum < 0) minimum = i;
    maximum = i;
    sum += i * counters[static_cast<size_t>(i)];
  }
  // Without a pixel inside the border there is no average either.
  const int average = counted > 0 ? static_cast<int>(static_cast<double>(sum) / counted + 0.5) : -1;
  Control<QLineEdit>(239)->setText(QString::number(minimum));
  Control<QLineEdit>(240)->setText(QString::number(maximum));
  Control<QLineEdit>(241)->setText(QString::number(average));
  const QString range = DialogsInJapanese() ? QStringLiteral("[ %1～%2 ]") : QStringLiteral("[ %1 - %2 ]");
  for (int id : {246, 247, 248}) Control<QLabel>(id)->setText(range.arg(statLo).arg(statHi));
}

// ---- values and previews ----

void CCustomGainDlg::ReadLevel() {
  m_level = std::clamp(TextToInt(m_levelEdit->text()), -100, 100);
  m_levelEdit->setText(QString::number(m_level));
}

void CCustomGainDlg::ReadContrast() {
  m_contrast = std::clamp(TextToInt(m_contrastEdit->text()), 0, 6400);
  m_contrastEdit->setText(QString::number(m_contrast));
}

void CCustomGainDlg::Apply(int level, int contrast) {
  if (level == m_lastLevel && contrast == m_lastContrast) return;
  bool previewed = false;
  {
    WaitCursor wait;
    previewed = m_server->PreviewGain(level, contrast);
  }
  if (previewed) {
    m_lastLevel = level;
    m_lastContrast = contrast;
  } else {
    ShowFailedPreview();
  }
}

void CCustomGainDlg::Preview() {
  ReadLevel();
  ReadContrast();
  Apply(m_level, m_contrast);
  m_previewed = true;
}

// ---- events ----

void CCustomGainDlg::OnThumbMoving(int index, int value) {
  if (index == 0) {
    m_level = -value;
    m_contrast = ThumbsToContrast(value, m_slider->GetThumbPos(1));
  } else if (index == 1) {
    m_level = -m_slider->GetThumbPos(0);
    m_contrast = ThumbsToContrast(m_slider->GetThumbPos(0), value);
  } else {
    return;
  }
  UpdateData(false);
  if (InGraphicsClass(m_server->DialogConversionClass())) Preview();
}

void CCustomGainDlg::OnThumbReleased() { Preview(); }

void CCustomGainDlg::OnChangeLevel() {
  m_level = TextToInt(m_levelEdit->text());
  m_slider->SetThumbPos(0, BrightnessThumb(m_level));
}

void CCustomGainDlg::OnChangeContrast() {
  m_contrast = TextToInt(m_contrastEdit->text());
  m_slider->SetThumbPos(1, ContrastThumb(m_slider->GetThumbPos(0), m_contrast));
}

void CCustomGainDlg::OnLevelFocus() {
  if (m_busy) return;
  BusyScope busy(m_busy);
  ReadContrast();
  Apply(m_level, m_contrast);
  m_previewed = true;
}

void CCustomGainDlg::OnContrastFocus() {
  if (m_busy) return;
  BusyScope busy(m_busy);
  ReadLevel();
  Apply(m_level, m_contrast);
  m_previewed = true;
}

void CCustomGainDlg::OnChannel(int selection) {
  switch (selection) {
    case 1: m_histogram->m_channel = 2; break;
    case 2: m_histogram->m_channel = 3; break;
    case 3: m_histogram->m_channel = 4; break;
    default: m_histogram->m_channel = 1; break;
  }
  update();
  m_histogram->update();
}

void CCustomGainDlg::OnEnterKey() {
  QWidget* focus = focusWidget();
  if (focus != m_levelEdit && focus != m_contrastEdit) return;
  BusyScope busy(m_busy);
  if (focus == m_levelEdit) ReadLevel();
  else ReadContrast();
  Apply(m_level, m_contrast);
  m_previewed = true;
}

void CCustomGainDlg::OnOK() {
  ReadLevel();
  ReadContrast();
  UpdateData(true);
  EndDialog(1);
}

void CCustomGainDlg::OnCancel() {
  if (m_previewed) Apply(m_origLevel, m_origContrast);
  EndDialog(2);
}

}  // namespace jd_pkvd_fc
