#include "zeloax3/Control/ZeloAx3PropPage.h"

#include <QFont>
#include <QLabel>
#include <QWidget>

#include "zeloax3/ZeloAx3Strings.h"

namespace zeloax3 {

using namespace platform::com;

HRESULT CZeloAx3PropPage::CreateControlWindow(uintptr_t parent, uintptr_t* window) {
  if (!window) return E_POINTER;
  auto* page = new QWidget(reinterpret_cast<QWidget*>(parent));
  page->setObjectName(QStringLiteral("id200"));
  page->setWindowTitle(QString::fromStdString(LoadZeloAx3String(IDS_ZELOAX3_PPG_CAPTION)));
  // The page's own font; where the system lacks it, the nearest one stands in.
  page->setFont(QFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 9));
  page->resize(375, 101);  // 250 x 62 dialog units
  auto* note =
      new QLabel(QString::fromUtf8("TODO: ZeloAx3 Control のﾌﾟﾛﾊﾟﾃｨを処理するｺﾝﾄﾛｰﾙを配置"), page);
  note->setGeometry(10, 41, 343, 26);
  window_ = reinterpret_cast<uintptr_t>(page);
  *window = window_;
  return S_OK;
}

}  // namespace zeloax3
