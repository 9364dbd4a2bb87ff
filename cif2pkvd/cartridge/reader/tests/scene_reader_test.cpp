// The scene list, selection, clamped frame fetches and drawing of the scene reader.

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>

#include "cif2pkvd/cartridge/reader/SceneReader.h"
#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"

namespace cif2pkvd {
namespace {

namespace fx = testing;

// The samples' folder (build/test-output/cif2pkvd, given by the test run); empty when the
// program runs by hand: then no sample is left.
std::string sampleFolder() {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!out) return {};
  std::filesystem::create_directories(out);
  return out;
}

struct Loaded {
  fx::TempFolder folder{"cif2pkvd-reader"};
  SceneReader reader;
  explicit Loaded(const std::vector<fx::Record>& records) {
    const std::string image = fx::WriteCartridge(folder.path(), records);
    EXPECT_EQ(reader.Load(&image), 0);
  }
};

TEST(SceneReader, ListsEveryRecord) {
  fx::ViSpec vi;
  vi.title = "Run 7";
  vi.cameraValue = -3;
  Loaded c({{"vi  ", fx::ViScene(vi)}, {"Sync", {}}, {"vizr", fx::ViScene({})}});
  ASSERT_EQ(c.reader.GetSceneCount(), 3);
  const SceneInfo* first = c.reader.GetSceneInfo(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->type, "vi  ");
  EXPECT_EQ(first->id, "A");
  EXPECT_EQ(first->version, " 1.02");
  EXPECT_EQ(first->title, "Run 7");
  EXPECT_EQ(first->cameraValue, "-3");
  EXPECT_EQ(first->triggerTime, "03/04/05 06:07:08:0012");  // year 103 shown as 03
  EXPECT_EQ(first->recordDate, "99/12/31 23:59:58");
  EXPECT_EQ(first->frameRate, 250);
  EXPECT_EQ(first->sizeMode, "L ");
  EXPECT_EQ(first->error, 0);
  const SceneInfo* sync = c.reader.GetSceneInfo(1);
  EXPECT_EQ(sync->type, "sync");
  EXPECT_EQ(sync->error, 1);
  EXPECT_EQ(c.reader.GetSceneInfo(2)->type, "ZR2 ");
  EXPECT_EQ(c.reader.GetSceneInfo(3), nullptr);
  EXPECT_FALSE(c.reader.SelectScene(1));
}

// A scene whose image file ends inside its frames is listed with the frames the file holds
// whole; one that holds none of them keeps the range its recording names (its conversion tells
// where the file ends).
TEST(SceneReader, ACutSceneIsListedWithTheFramesItHolds) {
  fx::ViSpec scene;
  scene.first = scene.rangeA = 10;
  scene.last = scene.rangeB = 16;
  scene.x1 = 10;
  scene.y1 = 25;  // frames of 40 x 25 bytes
  const uintmax_t frameBytes = 40 * 25;
  struct Case {
    uintmax_t cut;
    int32_t last;
  } cases[] = {{0, 16}, {frameBytes / 2, 15}, {2 * frameBytes + 10, 13}, {7 * frameBytes, 16}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.cut);
    fx::TempFolder folder("cif2pkvd-reader-cut");
    const std::string image = fx::WriteCartridge(folder.path(), {{"vi  ", fx::ViScene(scene)}});
    std::filesystem::resize_file(image, std::filesystem::file_size(image) - k.cut);
    SceneReader reader;
    ASSERT_EQ(reader.Load(&image), 0);
    const SceneInfo* info = reader.GetSceneInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->firstFrame, 10);
    EXPECT_EQ(info->lastFrame, k.last);
    EXPECT_EQ(info->recordedLastFrame, 16);
  }
}

// Kinds '2' and '3' likewise, where each frame lies where the frame index puts it: kind '2'
// stores the frames of the first frame's parity first (10, 12, 14, 16, then 11, 13, 15), kind '3'
// (uncompressed) in frame order; the list ends before the first frame, in frame order, that the
// file does not hold whole.
TEST(SceneReader, ACutSceneOfKindsTwoAndThreeIsListedWithTheFramesItHolds) {
  const int64_t frameBytes = 64;
  struct Case {
    char kind;
    int64_t cut;
    int32_t last;
  } cases[] = {
      {'2', 0, 16}, {'2', frameBytes / 2, 14}, {'2', 2 * frameBytes, 12}, {'2', 3 * frameBytes + 10, 10},
      {'2', 7 * frameBytes, 16}, {'3', 0, 16}, {'3', frameBytes / 2, 15}, {'3', 2 * frameBytes + 10, 13},
      {'3', 7 * frameBytes, 16},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(1, k.kind) + " cut " + std::to_string(k.cut));
    fx::V2sSpec scene{.kind = k.kind, .first = 10, .last = 16, .rangeA = 10, .rangeB = 16,
                      .frameBytes = uint32_t(frameBytes)};
    fx::TempFolder folder("cif2pkvd-reader-cut");
    const std::string image = fx::WriteCartridge(folder.path(), {{k.kind == '3' ? "v3  " : "v2s ", fx::V2sScene(scene)}});
    std::filesystem::resize_file(image, std::filesystem::file_size(image) - uintmax_t(k.cut));
    SceneReader reader;
    ASSERT_EQ(reader.Load(&image), 0);
    const SceneInfo* info = reader.GetSceneInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->error, 0);
    EXPECT_EQ(info->firstFrame, 10);
    EXPECT_EQ(info->lastFrame, k.last);
    EXPECT_EQ(info->recordedLastFrame, 16);
  }
}

TEST(SceneReader, VersionPaths) {
  struct Case {
    const char* image;
    const char* version;
  } cases[] = {{"C:\\cart\\imge.dat", "C:\\cart\\iver.dat"}, {"imge.dat", "iver.dat"},
               {"/media/cart/imge.dat", "/media/cart/iver.dat"}};
  for (const Case& k : cases) EXPECT_EQ(SceneReader::VersionPathFor(k.image, "iver.dat"), k.version);
  SceneReader r;
  const std::string missing = "no/such/imge.dat";
  EXPECT_EQ(r.Load(&missing), -1);
  EXPECT_FALSE(r.IsOpen());
}

class CancelledDialog : public SceneReader {
 public:
  int ChooseImageFile(std::string& path) override {
    path.clear();
    return 0;
  }
};

TEST(SceneReader, CancelledFileDialog) {
  CancelledDialog r;
  EXPECT_EQ(r.Load(nullptr), -2);
}

TEST(SceneReader, FramesAreClampedToTheRange) {
  struct Case {
    int32_t a, b, n, fetched;
  } cases[] = {{20, 10, 0, 20}, {20, 10, 50, 20}, {0, 99, -5, 0}, {0, 99, 1000, 99}, {0, 99, 42, 42}};
  for (const Case& k : cases) {
    fx::ViSpec spec;
    spec.first = 0;
    spec.last = 99;
    spec.rangeA = k.a;
    spec.rangeB = k.b;
    spec.refRowBytes = 8;
    Loaded c({{"vi  ", fx::ViScene(spec)}});
    ASSERT_TRUE(c.reader.SelectScene(0));
    const RGBObject* p = c.reader.GetFrame(0, k.n);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(c.reader.FrameNumber(), k.fetched) << k.a << ".." << k.b << " n=" << k.n;
  }
}

TEST(SceneReader, SelectionByKind) {
  fx::ViSpec spec;
  spec.refRowBytes = 8;
  spec.rangeB = 5;  // frames 3 to 5 are not stored
  Loaded c({{"vizr", fx::ViScene(spec)}, {"ebra", fx::ViScene(spec)}, {"v2s ", fx::V2sScene({})}});
  ASSERT_TRUE(c.reader.SelectScene(0));
  EXPECT_NE(c.reader.Magazine()->GetScene(0), nullptr);
  EXPECT_NE(dynamic_cast<ViObject*>(c.reader.Magazine()->GetScene(0))->ReferenceImage(), nullptr);
  EXPECT_EQ(c.reader.ConverterMode(), 0);
  const RGBObject* p = c.reader.GetFrame(0, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->height(), (4 - 1) * 8 / 5);  // colour: H - 1 rows stretched
  // A frame that cannot be read gives no picture, not the previous frame again.
  EXPECT_EQ(c.reader.GetFrame(0, 4), nullptr);
  EXPECT_EQ(c.reader.GetFrame(1, 1), nullptr);  // not the selected scene

  ASSERT_TRUE(c.reader.SelectScene(1));
  EXPECT_EQ(dynamic_cast<ViObject*>(c.reader.Magazine()->GetScene(1))->ReferenceImage(), nullptr);
  ASSERT_NE(c.reader.GetFrame(1, 2), nullptr);
  ASSERT_TRUE(c.reader.SelectScene(2));
  EXPECT_EQ(c.reader.ConverterMode(), -1);
}

TEST(SceneReader, DrawsAPreview) {
  fx::ViSpec spec;
  spec.x1 = 40;
  spec.y1 = 60;
  spec.refRowBytes = 160;
  spec.fill = [](int32_t, size_t j) { return uint8_t((j % 160) < 80 ? ((j / 160) % 2 ? 230 : 40) : ((j % 2) ? 20 : 200)); };
  Loaded c({{"vi  ", fx::ViScene(spec)}});
  ASSERT_TRUE(c.reader.SelectScene(0));
  const RGBObject* p = c.reader.GetFrame(0, 0);
  ASSERT_NE(p, nullptr);
  QImage image(320, 240, QImage::Format_RGB32);
  image.fill(Qt::black);
  EXPECT_EQ(SceneReader::DrawFrame(&image, p), 1);
  EXPECT_NE(image.pixel(80, 120), QColor(Qt::black).rgb());
  if (const std::string samples = sampleFolder(); !samples.empty())
    EXPECT_TRUE(image.save(QString::fromStdString(samples + "/preview.png")));
}

}  // namespace
}  // namespace cif2pkvd
