// Open Data Cartridge as a user meets it with the cartridges of an older recorder: a grey scene
// imports and shows as the grey it was recorded as, and a cartridge cut short is told once, in
// the import server's words, with what is missing, while its scene list shows no empty row.
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cstdlib>

#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"
#include "cif2pkvd/convert/Texts.h"
#include "pelmora/appcmds/tests/CartridgeRoad.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {
namespace {

namespace fx = cif2pkvd::testing;

constexpr int kBars = 8;
constexpr int kBarsWidth = 128;  // pixels: 16 a bar
constexpr uint16_t kBarsRows = 48;

// A vi scene of eight grey bars from dark to light, stored as the recorder stores a grey
// scene: four equal samples in every mosaic cell, and a colour matrix that keeps them grey.
fx::ViSpec GreyBars(int32_t first, int32_t last) {
  fx::ViSpec s;
  s.first = s.rangeA = first;
  s.last = s.rangeB = last;
  s.x1 = kBarsWidth / 4;
  s.y1 = kBarsRows;
  s.refRowBytes = 16;
  s.matrix = fx::NeutralMatrix();
  s.fill = [](int32_t, size_t j) { return static_cast<uint8_t>(32 + (j % kBarsWidth) * kBars / kBarsWidth * 28); };
  return s;
}

// Keeps the program's root folder for the test and puts it back afterwards.
class RootFolder {
 public:
  explicit RootFolder(const fs::path& folder) : kept_(App().options.option.rootFolder) {
    App().options.option.rootFolder = folder.string();
  }
  ~RootFolder() { App().options.option.rootFolder = kept_; }

 private:
  std::string kept_;
};

TEST(CartridgeImportRoad, AGreySceneImportsAndDevelopsAsGreyBars) {
  const fs::path folder = FreshFolder("grey_cartridge");
  fs::create_directories(folder / "tape");
  const std::string cartridge = fx::WriteCartridge((folder / "tape").string(), {{"vi  ", fx::ViScene(GreyBars(0, 3))}});
  const std::string recorded = (folder / "grey.pkv").string();
  const RootFolder root(folder);
  platform::window::MessageBoxScript boxes;
  ASSERT_TRUE(StartCartridgeImport(cartridge, recorded, [](QWidget* scenes) {
    auto* list = scenes->findChild<QTableWidget*>(QStringLiteral("201"));
    ASSERT_NE(list, nullptr);
    list->selectRow(0);
    auto* ok = scenes->findChild<QPushButton*>(QStringLiteral("1"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
  }));
  CLuvexDoc* doc = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    doc = Manager().ActiveDocument();
    return doc && doc->GetPathName() == recorded && doc->GetFrameBitmapShared();
  }));
  const auto bitmap = doc->GetFrameBitmapShared();
  const platform::gdi::Dib& dib = bitmap->dib();
  ASSERT_EQ(dib.bitCount(), 24);
  ASSERT_EQ(dib.width(), kBarsWidth);
  // The middle row, across the bars (bottom-up rows of blue, green, red).
  const uint8_t* row = dib.bits() + dib.stride() * static_cast<size_t>(dib.height() / 2);
  int previous = -1;
  for (int bar = 0; bar < kBars; ++bar) {
    SCOPED_TRACE(bar);
    const uint8_t* p = row + 3 * static_cast<size_t>(bar * kBarsWidth / kBars + kBarsWidth / kBars / 2);
    const int b = p[0], g = p[1], r = p[2];
    EXPECT_LE(std::abs(r - g), 2) << r << "," << g << "," << b;
    EXPECT_LE(std::abs(b - g), 2) << r << "," << g << "," << b;
    EXPECT_GE(g, previous) << "the bars go from dark to light";
    previous = g;
  }
  EXPECT_GT(previous, 100) << "the lightest bar";
  Screenshot(*doc->GetLuvexView()->GetWidget(), "cartridge_grey_bars.png");
  EXPECT_EQ(boxes.calls().size(), 1u) << "nothing but the end of the import is told";
  Manager().OnCloseAll();
}

// The image file ends inside the first scene's frames, before the second scene: the list shows
// the first scene with the frames the file holds (0 to 5 of 0 to 9) and keeps the second out of
// sight, naming it; the arrow keys pass over it. Importing the first scene makes a recording of
// those six frames, which opens whole: the program tells nothing of a file cut short.
TEST(CartridgeImportRoad, ACartridgeCutShortIsListedAndImportedWithTheFramesItHolds) {
  const fs::path folder = FreshFolder("cut_cartridge");
  fs::create_directories(folder / "tape");
  const fx::Bytes first = fx::ViScene(GreyBars(0, 9));
  const fx::Bytes second = fx::ViScene(GreyBars(0, 2));
  const std::string cartridge =
      fx::WriteCartridge((folder / "tape").string(), {{"vi  ", first, 'A', 1}, {"vi  ", second, 'B', 2}});
  // Two index records: the first scene begins at 32 + 2 x 64; six of its frames stay whole.
  const size_t frameBytes = size_t(kBarsWidth) * kBarsRows;
  const size_t frames = 160 + first.size() - 10 * frameBytes;
  fs::resize_file(cartridge, frames + 6 * frameBytes + frameBytes / 2);
  const std::string recorded = (folder / "cut.pkv").string();
  const RootFolder root(folder);
  platform::window::MessageBoxScript boxes;
  bool listed = false;
  ASSERT_TRUE(StartCartridgeImport(cartridge, recorded, [&](QWidget* scenes) {
    auto* list = scenes->findChild<QTableWidget*>(QStringLiteral("201"));
    auto* message = scenes->findChild<QLabel*>(QStringLiteral("202"));
    ASSERT_TRUE(list && message);
    ASSERT_EQ(list->rowCount(), 2);
    for (int row = 0; row < list->rowCount(); ++row)
      if (!list->isRowHidden(row)) EXPECT_FALSE(list->item(row, 1)->text().isEmpty()) << "an empty row, " << row;
    EXPECT_EQ(list->item(0, 5)->text().toStdString(), "0000000");
    EXPECT_EQ(list->item(0, 6)->text().toStdString(), "0000005") << "the last frame the file holds";
    EXPECT_TRUE(list->isRowHidden(1)) << "the second scene is not in the file";
    EXPECT_TRUE(message->text().contains(QString::fromStdString(cif2pkvd::FormatText(127, std::string("00002")))))
        << message->text().toStdString();
    list->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 0)).center());
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), scenes) << "no message while choosing";
    listed = true;
    QTest::mouseClick(scenes->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
  }));
  CLuvexDoc* doc = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    doc = Manager().ActiveDocument();
    return doc && doc->GetPathName() == recorded && doc->GetFrameBitmapShared();
  }));
  EXPECT_TRUE(listed);
  EXPECT_EQ(doc->GetFirstPos().frame, 0);
  EXPECT_EQ(doc->GetLastPos().frame, 5);
  ASSERT_EQ(boxes.calls().size(), 1u) << "nothing but the end of the import is told";
  EXPECT_EQ(boxes.calls().front().text, LoadString(78));
  EXPECT_TRUE(Frame().isEnabled());
  Manager().OnCloseAll();
}

}  // namespace
}  // namespace pelmora::road
