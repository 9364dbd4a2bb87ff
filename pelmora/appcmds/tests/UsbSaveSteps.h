#pragma once
// The steps of a USB save that the USB save roads share.
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"

namespace pelmora::road {

// The camera's row in the camera list clicked, its context menu opened there and "&USB Save..."
// chosen in it with the mouse.
inline void UsbSaveFromContextMenu(CDevCtlDoc& doc) {
  constexpr int kUsbSaveThisCameraCommand = 33053;
  constexpr auto kSelectLimit = std::chrono::seconds(30);
  auto* cameras = dynamic_cast<CCamCtrl*>(Frame().CamCtrl());
  ASSERT_NE(cameras, nullptr);
  CItemListCtrl* rows = cameras->List();
  int row = -1;
  for (int r = 0; r < rows->rowCount() && row < 0; ++r)
    if (cameras->GetItemDocument(r) == &doc) row = r;
  ASSERT_GE(row, 0) << doc.GetDisplayName() << " has no row in the camera list";
  const QPoint at = rows->visualRect(rows->model()->index(row, 1)).center();
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(WaitFor([&] { return cameras->GetSelectedDocument() == &doc; }, kSelectLimit));
  QPointer<QTimer> poll = new QTimer();
  auto chosen = std::make_shared<bool>(false);
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, chosen] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    for (QAction* item : menu->actions()) {
      if (item->objectName() != QStringLiteral("id%1").arg(kUsbSaveThisCameraCommand)) continue;
      poll->stop();
      poll->deleteLater();
      EXPECT_TRUE(item->isEnabled());
      *chosen = true;
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
      return;
    }
  });
  poll->start();
  // The event a right-click on the row sends.
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, rows->viewport()->mapToGlobal(at));
  QApplication::sendEvent(rows->viewport(), &click);
  if (poll) poll->deleteLater();
  ASSERT_TRUE(*chosen) << "no context menu with USB Save... for " << doc.GetDisplayName();
}

}  // namespace pelmora::road
