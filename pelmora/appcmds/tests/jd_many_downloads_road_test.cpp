// One JD camera downloaded again and again in one connection, as a user does between
// recordings: Camera > Download... twice, each recording compared with what the camera holds,
// and the camera goes on to VIEW afterwards.
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <fstream>
#include <iterator>
#include <vector>

#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora::road {
namespace {

std::vector<std::uint8_t> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The camera's window to the front, as a user clicks it: the file a download opened stands
// before it afterwards.
void BringForward(CZeloDoc& doc) {
  for (QMdiSubWindow* w : Frame().MdiArea()->subWindowList())
    if (Manager().DocumentOf(w) == &doc) Frame().MdiArea()->setActiveSubWindow(w);
}

// Camera > Download... with the file name typed over the one offered; the path saved to once
// the camera is READY again and the download plan is over (empty when the choice never showed).
fs::path DownloadAs(CZeloDoc& doc, const std::string& name, platform::window::MessageBoxScript& boxes) {
  fs::path chosen;
  WhenModal([&](QWidget* w) {
    auto* dialog = dynamic_cast<CPkvdFileSelect*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(name));
    chosen = fs::path(dialog->directory().absolutePath().toStdString()) / name;
    QTest::keyClick(edit, Qt::Key_Return);
  });
  BringForward(doc);
  EXPECT_TRUE(ClickMenuItemOnceEnabled(32824));
  EXPECT_TRUE(WaitFor([&] { return !chosen.empty(); }, std::chrono::seconds(30))) << BoxTexts(boxes);
  EXPECT_TRUE(WaitFor([&] { return fs::exists(chosen) && doc.IsStateReady() && !JdBar()->IsPlanActive(); },
                      kCameraWait))
      << chosen << " " << doc.m_strState << BoxTexts(boxes);
  return chosen;
}

class JdManyDownloadsRoad : public JdCameraRoad {
 protected:
  JdManyDownloadsRoad() {
    options.jdBlocks = 2;
    options.jdFramesPerBlock = 6;
  }
};

TEST_F(JdManyDownloadsRoad, TheCameraDownloadsTwiceInOneConnectionAndViewsAfterwards) {
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  View(*doc);
  ArmAndTrigger(*doc);

  for (const char* name : {"first.pkv", "second.pkv"}) {
    SCOPED_TRACE(name);
    const fs::path saved = DownloadAs(*doc, name, boxes);
    ASSERT_FALSE(saved.empty());
    // The file holds the camera's recording as the camera served it.
    EXPECT_TRUE(Bytes(saved) == camera->Recording()) << fs::file_size(saved) << " / " << camera->Recording().size();
    EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
    QMdiSubWindow* front = Frame().MdiArea()->activeSubWindow();
    auto* opened = front ? dynamic_cast<CPkvdDoc*>(Manager().DocumentOf(front)) : nullptr;
    EXPECT_TRUE(opened && opened->GetPathName() == saved.string()) << "the downloaded file's window is not in front";
  }

  // VIEW again: the first press of the View/ARM button takes the camera there and its live image
  // shows.
  BringForward(*doc);
  View(*doc);
  EXPECT_EQ(camera->Commands().Mode(), "VIEW");
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

}  // namespace
}  // namespace pelmora::road
