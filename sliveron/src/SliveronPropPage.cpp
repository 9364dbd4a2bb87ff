#include "sliveron/src/SliveronPropPage.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace sliveron {

using namespace platform::com;

HRESULT CSliveronPropPage::CreateControlWindow(uintptr_t parent, uintptr_t* window) {
  if (!window) return E_POINTER;
  auto* page = new QWidget(reinterpret_cast<QWidget*>(parent));
  page->setObjectName(QStringLiteral("id200"));
  page->setWindowTitle(QStringLiteral("General"));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(
      QStringLiteral("The slider's range, marks and timing are set by the window it sits in."),
      page));
  window_ = reinterpret_cast<uintptr_t>(page);
  *window = window_;
  return S_OK;
}

}  // namespace sliveron
