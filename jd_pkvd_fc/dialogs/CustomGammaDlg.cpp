#include "jd_pkvd_fc/dialogs/CustomGammaDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "jd_pkvd_fc/dialogs/CustomSlider.h"
#include "jd_pkvd_fc/dialogs/GraphWnd.h"
#include "jd_pkvd_fc/dialogs/RangeEdit.h"
#include "jd_pkvd_fc/dialogs/ThumbIcons.h"

namespace jd_pkvd_fc {

// ---- gamma ----

CCustomGammaDlg::CCustomGammaDlg(QWidget* parent)
    : ServerDialog(201, DialogText("Gamma", "ガンマ"), 183, 189, parent) {
  AddOkCancel(136, 7, DialogText("Cancel", "ｷｬﾝｾﾙ"));
  Place(new QLineEdit(this), 210, 7, 166, 30, 14);
  m_graph = Place(new CGraphWnd(this), 215, 7, 7, 124, 155);
  m_graph->setAutoFillBackground(true);
  m_graph->setPalette(QPalette(Qt::white));
  m_slider = Place(new CCustomSlider(this), 209, 40, 167, 136, 13);
  // The dialog starts from the custom exponent 0.45 on the knee of type 0, with one thumb.
  m_slider->AddThumb(LoadThumbIcon(kIconThumbBlack), 45);
  m_curve.SetCustomGamma(m_gamma);
  m_curve.SetKneeType(0);
  m_curve.SetGammaType(-1);
}

void CCustomGammaDlg::OnInitDialog() {
  Control<QLineEdit>(210)->setText(QString::fromStdString(FormatNumber(m_gamma)));
  int inHigh = 0, outLow = 0, outHigh = 0;
  m_curve.GetCurve(inHigh, outLow, outHigh, m_gamma);
  m_slider->m_min = 45;
  m_slider->m_max = 100;
  m_slider->SetThumbPos(0, static_cast<int>(m_gamma * 100.0f));
  m_graph->m_xMin = 0;
  m_graph->m_xMax = inHigh;
  m_graph->m_outLow = outLow;
  m_graph->m_yMax = outHigh;
  m_graph->m_table = std::span<const uint16_t>(m_curve.GetTable(), static_cast<size_t>(m_curve.GetTableLength()));
}

void CCustomGammaDlg::OnOK() {
  ScanNumber(Control<QLineEdit>(210)->text().toStdString(), m_gamma);
  EndDialog(1);
}

// ---- filter ----

std::vector<int> CCustomFiletrDlg::CoefficientIds() {
  std::vector<int> ids;
  for (int row = 0; row < 7; ++row)
    for (int column = 0; column < 7; ++column) ids.push_back(212 + 8 * row + column);
  return ids;
}

CCustomFiletrDlg::CCustomFiletrDlg(QWidget* parent)
    : ServerDialog(202, DialogText("Filter", "フィルタ"), 229, 191, parent) {
  AddOkCancel(182, 7, DialogText("Cancel", "ｷｬﾝｾﾙ"));
  Place(new QGroupBox(DialogText("Coefficient", "係数"), this), -1, 7, 38, 215, 146);
  AddLabel(-1, DialogText("Range:", "範囲："), 7, 9, 30, 8);
  auto* range = Place(new QComboBox(this), 219, 40, 7, 60, 14);
  range->addItems({QStringLiteral("3x3"), QStringLiteral("5x5"), QStringLiteral("7x7")});
  const std::vector<int> ids = CoefficientIds();
  for (size_t i = 0; i < ids.size(); ++i)
    Place(new QLineEdit(this), ids[i], 12 + 30 * static_cast<int>(i % 7), 50 + 19 * static_cast<int>(i / 7), 25, 14);
}

}  // namespace jd_pkvd_fc
