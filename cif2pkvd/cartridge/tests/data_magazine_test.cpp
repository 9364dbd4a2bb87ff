// Opening cartridges, the index, the kinds, scene positions and the block readers of each kind,
// against small synthetic cartridges.

#include <gtest/gtest.h>

#include <cstring>

#include "cif2pkvd/cartridge/DataMagazine.h"
#include "cif2pkvd/cartridge/DeviceModels.h"
#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"

namespace cif2pkvd {
namespace {

using testing::Bytes;
using testing::Put32;
using testing::Record;
using testing::TempFolder;

struct Cartridge {
  TempFolder folder{"cif2pkvd-cart"};
  std::unique_ptr<DataMagazine> dm;
  explicit Cartridge(const std::vector<Record>& records, bool version = true) {
    const std::string image = testing::WriteCartridge(folder.path(), records, version);
    dm = std::make_unique<DataMagazine>(folder / "iver.dat", image);
  }
};

TEST(CartridgeOpen, FilesAndIndex) {
  {
    Cartridge c({});  // N = 0
    ASSERT_EQ(c.dm->Open(), 1);
    EXPECT_EQ(c.dm->GetCount(), 0);
    EXPECT_EQ(c.dm->LoadScene(0), DataMagazine::kNoKind);
  }
  {
    Cartridge c({{"vi  ", testing::ViScene({})}}, false);  // no version file
    ASSERT_EQ(c.dm->Open(), 1);
    EXPECT_EQ(c.dm->VersionHeader()[0], 0);
  }
  {
    Cartridge c({{"vi  ", testing::ViScene({})}});
    ASSERT_EQ(c.dm->Open(), 1);
    EXPECT_EQ(c.dm->VersionHeader()[16], 5);  // year byte 105 modulo 100
    EXPECT_EQ(c.dm->GetSceneId(0), 'A');
    EXPECT_EQ(c.dm->GetVersion(0), 0x0102);
  }
  {
    Cartridge c({{"vi  ", testing::ViScene({})}});
    testing::WriteFile(c.folder / "iver.dat", testing::VersionFile(49));
    EXPECT_EQ(c.dm->Open(), 0);
    EXPECT_TRUE(c.dm->Failed());
  }
  // An index longer than the file, and a count that no file can hold.
  for (uint32_t count : {3u, 0x80000000u, 0xFFFFFFFFu}) {
    TempFolder folder("cif2pkvd-cart");
    Bytes image = testing::ImageFile({{"vi  ", {}}});
    image.resize(32 + 64);
    Put32(image, 24, count);
    testing::WriteFile(folder / "imge.dat", image);
    DataMagazine dm(folder / "iver.dat", folder / "imge.dat");
    EXPECT_EQ(dm.Open(), 0) << count;
    EXPECT_EQ(dm.GetCount(), 0);
  }
  DataMagazine missing("nothing/iver.dat", "nothing/imge.dat");
  EXPECT_EQ(missing.Open(), 0);
}

TEST(CartridgeOpen, KindsAndTable) {
  struct Case {
    const char* code;
    SceneKind kind;
    int load;
    const char* shortCode;
  } cases[] = {
      {"Vi  ", SceneKind::Vi, 0, "vi  "},   {"vi  ", SceneKind::Vi, 0, "vi  "},
      {"vizr", SceneKind::Zr2, 0, "ZR2 "},  {"ebra", SceneKind::Ebra, 0, "Ky  "},
      {"V2  ", SceneKind::V2s, 0, "v2s "},  {"v2s ", SceneKind::V2s, 0, "v2s "},
      {"v3  ", SceneKind::V3, 0, "v3  "},   {"Sync", SceneKind::None, -2, "sync"},
      {"abcd", SceneKind::None, -2, nullptr},
  };
  std::vector<Record> records;
  for (const Case& k : cases) {
    Bytes scene;
    if (k.kind == SceneKind::V2s) scene = testing::V2sScene({});
    else if (k.kind == SceneKind::V3) scene = testing::V2sScene({.kind = '3'});
    else scene = testing::ViScene({});
    records.push_back({k.code, scene});
  }
  Cartridge c(records);
  ASSERT_EQ(c.dm->Open(), 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].code);
    EXPECT_EQ(c.dm->KindOf(int(i)), cases[i].kind);
    EXPECT_EQ(c.dm->LoadScene(int(i)), cases[i].load);
    EXPECT_EQ(c.dm->GetScene(int(i)) != nullptr, cases[i].load == 0);
    std::string code;
    EXPECT_EQ(LookupShortCode(cases[i].code, code), cases[i].shortCode ? 4 : -1);
    if (cases[i].shortCode) {
      EXPECT_EQ(code, cases[i].shortCode);
    }
  }
  std::string name;
  EXPECT_EQ(LookupDisplayName("vizr", name), 15);
  EXPECT_EQ(name, "TORMAVEXvi/ZR-2");
  EXPECT_EQ(LookupThirdCode("ebra", name), 4);
  EXPECT_STREQ(c.dm->GetScene(2)->GetRuntimeClassName(), "Zr2Object");
  EXPECT_STREQ(c.dm->GetScene(3)->GetRuntimeClassName(), "ebraObject");
}

TEST(CartridgeOpen, ScenePositionSubtractsFirstRecord) {
  for (const char* code : {"vi  ", "v2s "}) {
    Record first{code, code[1] == '2' ? testing::V2sScene({}) : testing::ViScene({})};
    first.addend = 40;
    Cartridge c({first, {"vi  ", testing::ViScene({})}});
    ASSERT_EQ(c.dm->Open(), 1);
    const int64_t base = c.dm->HeaderValue(1);
    EXPECT_EQ(c.dm->ScenePosition(0), base + (code[1] == '2' ? 40 : 0)) << code;
    EXPECT_EQ(c.dm->LoadScene(0), 0);
    EXPECT_EQ(c.dm->LoadScene(1), 0);
  }
}

TEST(CartridgeBlocks, ViSceneFramesAndReference) {
  testing::ViSpec spec;
  spec.first = 100;
  spec.last = 102;
  spec.refFirstColumn = 2;
  spec.refSkip = 1;
  spec.refRowBytes = 8;
  Cartridge c({{"vizr", testing::ViScene(spec)}});
  ASSERT_EQ(c.dm->Open(), 1);
  ASSERT_EQ(c.dm->LoadScene(0), 0);
  auto& s = dynamic_cast<ViObject&>(*c.dm->GetScene(0));
  EXPECT_EQ(s.Width(), 8);
  EXPECT_EQ(s.Height(), 4);
  EXPECT_EQ(s.FrameBytes(), 32);
  EXPECT_EQ(s.GetFrameUnit(), 64);
  EXPECT_EQ(s.CurrentFrameNumber(), 100);
  EXPECT_EQ(s.GetHeaderSize(), 514 + 1960 + 1632 + 32 + 8 * (1 + 4 + 3) + 800);
  for (int32_t n : {100, 101, 102}) {
    ASSERT_EQ(c.dm->ReadViFrame(0, n, s), 0) << n;
    ASSERT_NE(s.CurrentFrame(), nullptr);
    EXPECT_EQ((*s.CurrentFrame())[5], testing::DefaultFill(n, 5)) << n;
  }
  // Before the first stored frame and past the file: no frame.
  EXPECT_EQ(c.dm->ReadViFrame(0, 99, s), DataMagazine::kReadError);
  EXPECT_EQ(s.CurrentFrame(), nullptr);
  EXPECT_EQ(c.dm->ReadViFrame(0, 103, s), DataMagazine::kReadError);

  ASSERT_EQ(c.dm->ReadReferenceImage(0, s), 0);
  const auto* ref = s.ReferenceImage();
  ASSERT_NE(ref, nullptr);
  ASSERT_EQ(ref->size(), size_t(8 * 7 + 4));
  // Row y of the picture is stored row y + 1 (one skipped); columns from 2 on, while inside
  // the 8-byte row.
  for (int y : {0, 3, 6})
    for (int j : {0, 5, 6, 7}) {
      const int16_t expected = j + 2 < 8 ? int16_t(int8_t((y + 1) * 3 + j + 2)) : 0;
      EXPECT_EQ((*ref)[size_t(4 + y * 8 + j)], expected) << y << "," << j;
    }
}

TEST(CartridgeBlocks, CurrentFrameFollowsStoredRange) {
  struct Case {
    int32_t first, last, current;
  } cases[] = {{5, 9, 5}, {-5, 10, 0}, {-9, -2, -2}, {0, 3, 0}};
  for (const Case& k : cases) {
    testing::ViSpec spec;
    spec.first = k.first;
    spec.last = k.last;
    Cartridge c({{"vi  ", testing::ViScene(spec)}});
    ASSERT_EQ(c.dm->Open(), 1);
    ASSERT_EQ(c.dm->LoadScene(0), 0);
    EXPECT_EQ(c.dm->GetScene(0)->CurrentFrameNumber(), k.current) << k.first << ".." << k.last;
    EXPECT_EQ(dynamic_cast<ViObject&>(*c.dm->GetScene(0)).FrameCount(), int64_t{k.last} - k.first + 1);
  }
}

TEST(CartridgeBlocks, ValidityByKindCharacter) {
  struct Case {
    testing::V2sSpec spec;
    bool invalid;
    bool hasRecording;
  } cases[] = {
      {{.kind = '2'}, false, true},
      {{.kind = '2', .headerKind = '3'}, false, true},
      {{.kind = '2', .cameraKind = '1'}, true, false},
      {{.kind = '3', .headerKind = '2'}, true, false},
      {{.kind = '3', .cameraKind = '2'}, true, false},
  };
  for (const Case& k : cases) {
    Cartridge c({{k.spec.kind == '3' ? "v3  " : "v2s ", testing::V2sScene(k.spec)}});
    ASSERT_EQ(c.dm->Open(), 1);
    EXPECT_EQ(c.dm->LoadScene(0), 0);
    const SceneObject& s = *c.dm->GetScene(0);
    SCOPED_TRACE(std::string(1, k.spec.kind) + (k.spec.headerKind ? k.spec.headerKind : '-') +
                 (k.spec.cameraKind ? k.spec.cameraKind : '-'));
    EXPECT_EQ(s.Invalid() != 0, k.invalid);
    EXPECT_EQ(s.RecordingBlock() != nullptr, k.hasRecording);
    EXPECT_EQ(s.ImageBlock() != nullptr, k.hasRecording);
    EXPECT_NE(s.SceneHeader(), nullptr);
  }
}

TEST(CartridgeBlocks, V2sFramesByParity) {
  // Frames 3..8: odd ones (the first frame's parity) are stored first.
  testing::V2sSpec spec{.first = 3, .last = 8, .rangeA = 3, .rangeB = 8, .frameBytes = 16, .tag = 0x55};
  Cartridge c({{"v2s ", testing::V2sScene(spec)}});
  ASSERT_EQ(c.dm->Open(), 1);
  ASSERT_EQ(c.dm->LoadScene(0), 0);
  auto& s = dynamic_cast<V2sObject&>(*c.dm->GetScene(0));
  ASSERT_EQ(s.Invalid(), 0);
  struct Expect {
    int32_t frame;
    int64_t offset;
  } expect[] = {{3, 0}, {5, 16}, {7, 32}, {4, 48}, {6, 64}, {8, 80}};
  for (const Expect& e : expect) {
    FrameSpot spot;
    ASSERT_TRUE(s.LocateFrame(e.frame, spot)) << e.frame;
    EXPECT_EQ(spot.offset, e.offset) << e.frame;
    EXPECT_EQ(spot.size, 16);
    EXPECT_EQ(spot.tag, 0x55);  // the tag bits do not reach the position
    ASSERT_EQ(c.dm->ReadV2sFrame(0, e.frame, s), 0);
    EXPECT_EQ((*s.CurrentFrame())[3], testing::DefaultFill(e.frame, 3));
  }
  EXPECT_EQ(s.GetAllFramesBytes(), 6 * 16);
  EXPECT_EQ(s.GetCompressionRatio(), 1.0f);  // uncompressed
  FrameSpot spot;
  EXPECT_FALSE(s.LocateFrame(20, spot));
  EXPECT_EQ(c.dm->ReadV2sFrame(0, 20, s), DataMagazine::kReadError);
  EXPECT_EQ(s.CurrentFrame(), nullptr);
  EXPECT_NE(s.Invalid(), 0);
}

TEST(CartridgeBlocks, V3FrameIndexTable) {
  struct Case {
    uint16_t compressed, pairs;
    std::vector<std::pair<int32_t, int64_t>> entries;  // frame, entry index
  } cases[] = {
      {0, 0, {{10, 0}, {11, 1}, {13, 3}}},
      {1, 1, {{10, 0}, {11, 0}, {16, 3}, {17, 3}}},
      {1, 0, {{12, 2}}},
  };
  for (const Case& k : cases) {
    testing::V2sSpec spec{.kind = '3', .first = 10, .last = 17, .rangeA = 10, .rangeB = 17, .frameBytes = 8,
                          .compressed = k.compressed, .fieldPairs = k.pairs, .tag = 0x2A};
    Cartridge c({{"v3  ", testing::V2sScene(spec)}});
    ASSERT_EQ(c.dm->Open(), 1);
    ASSERT_EQ(c.dm->LoadScene(0), 0);
    auto& s = dynamic_cast<V3Object&>(*c.dm->GetScene(0));
    ASSERT_EQ(c.dm->ReadV3FrameIndexTable(0, s), 0);
    for (auto [frame, entry] : k.entries) {
      SCOPED_TRACE(frame);
      EXPECT_EQ(s.EntryIndex(frame), entry);
      EXPECT_EQ(s.GetFrameOffset(frame), entry * 8);
      EXPECT_EQ(s.GetFrameSize(frame), 8);
      ASSERT_EQ(c.dm->ReadV2sFrame(0, frame, s), 0);
      EXPECT_EQ((*s.CurrentFrame())[1], testing::DefaultFill(int32_t(10 + (k.pairs && k.compressed ? 2 * entry : entry)), 1));
      EXPECT_EQ(s.GetFieldParity(frame), k.compressed && k.pairs ? (frame - 10) & 1 : 0);
    }
  }
}

TEST(CartridgeBlocks, V3QueueMapAndTagPosition) {
  struct Case {
    uint16_t word;  // bits of positions 0..15
    uint32_t tag;
    int position;
  } cases[] = {{0, 0, 0}, {0, 5, 0}, {0b1010, 1, 1}, {0b1010, 2, 3}, {0b1010, 3, 0}};
  for (const Case& k : cases) {
    testing::V2sSpec spec{.kind = '3', .tag = k.tag, .queueWord0 = k.word};
    Cartridge c({{"v3  ", testing::V2sScene(spec)}});
    ASSERT_EQ(c.dm->Open(), 1);
    ASSERT_EQ(c.dm->LoadScene(0), 0);
    auto& s = dynamic_cast<V3Object&>(*c.dm->GetScene(0));
    ASSERT_EQ(c.dm->ReadV3FrameIndexTable(0, s), 0);
    if (k.word == 0) {
      for (int v : s.QueueMap()) EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(s.GetTagPosition(), k.position) << k.word << "/" << k.tag;
  }
}

TEST(CartridgeBlocks, ReadsFramesInPieces) {
  TempFolder folder("cif2pkvd-cart");
  Bytes image = testing::ImageFile({});
  const size_t start = image.size();
  for (size_t j = 0; j < 65535 * 3 + 10; ++j) image.push_back(static_cast<uint8_t>(j * 31 >> 3));
  testing::WriteFile(folder / "imge.dat", image);
  DataMagazine dm(folder / "iver.dat", folder / "imge.dat");
  ASSERT_EQ(dm.Open(), 1);
  for (int64_t size : {int64_t{65535} * 3, int64_t{65535} * 3 + 10, int64_t{65534}}) {
    Block out;
    ASSERT_EQ(dm.ReadRaw(int64_t(start), size, out), 0);
    ASSERT_EQ(out.size(), size_t(size));
    EXPECT_TRUE(std::equal(out.begin(), out.end(), image.begin() + long(start))) << size;
  }
  Block out;
  EXPECT_EQ(dm.ReadRaw(int64_t(start), 65535 * 3 + 11, out), DataMagazine::kReadError);
  EXPECT_EQ(dm.ReadRaw(-1, 4, out), DataMagazine::kSeekError);
  EXPECT_EQ(dm.ReadRaw(INT64_MAX - 2, 4, out), DataMagazine::kReadError);
}

// Sizes and counts that an outside file could carry: each is refused before a read or an
// allocation follows it.
TEST(CartridgeBlocks, HostileSizesAreRefused) {
  auto patched = [](Bytes scene, size_t at, uint32_t value) {
    Put32(scene, at, value);
    return scene;
  };
  const Bytes vi = testing::ViScene({});
  const Bytes v2 = testing::V2sScene({});
  const Bytes v3 = testing::V2sScene({.kind = '3'});
  const size_t viRec = 514 + 1960, v2Rec = 510 + 1960, v3Rec = 514 + 1960;
  struct Case {
    const char* name;
    const char* code;
    Bytes scene;
  } cases[] = {
      {"camera size", "vi  ", patched(vi, 6, 0xFFFFFFF0u)},
      {"image behind a huge reference block", "vi  ", patched(vi, 14, 0x7FFFFFFFu)},
      {"table size", "v2s ", patched(v2, v2Rec + 700, 0xFFFFFFFFu)},
      {"frame index size", "v2s ", patched(v2, v2Rec + 684, 0x40000000u)},
      {"frame index table size", "v3  ", patched(v3, v3Rec + 724, 0xFFFFFF00u)},
      {"first frame far below", "vi  ", patched(vi, viRec + 188, 0x80000000u)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Cartridge c({{k.code, k.scene}});
    ASSERT_EQ(c.dm->Open(), 1);
    const int load = c.dm->LoadScene(0);
    SceneObject* s = c.dm->GetScene(0);
    ASSERT_NE(s, nullptr);
    if (auto* v = dynamic_cast<V3Object*>(s)) {
      EXPECT_EQ(c.dm->ReadV3FrameIndexTable(0, *v), DataMagazine::kReadError);
    } else if (dynamic_cast<V2sObject*>(s)) {
      EXPECT_EQ(load, DataMagazine::kReadError);
    } else if (auto* x = dynamic_cast<ViObject*>(s)) {
      if (load == 0) {
        EXPECT_NE(c.dm->ReadViFrame(0, 0, *x), 0);
        EXPECT_EQ(x->CurrentFrame(), nullptr);
      } else {
        EXPECT_EQ(load, DataMagazine::kReadError);
      }
    }
  }
  // Frame windows turned round give no frame geometry and no frame.
  Bytes scene = testing::ViScene({});
  Put32(scene, 514 + 1960 + 1632 + 32 + 16 * 7 + 68, (5u << 16) | 0u);
  Cartridge c({{"vi  ", scene}});
  ASSERT_EQ(c.dm->Open(), 1);
  ASSERT_EQ(c.dm->LoadScene(0), 0);
  auto& s = dynamic_cast<ViObject&>(*c.dm->GetScene(0));
  EXPECT_EQ(s.FrameBytes(), 0);
  EXPECT_EQ(c.dm->ReadViFrame(0, 0, s), DataMagazine::kReadError);
  EXPECT_EQ(c.dm->ReadReferenceImage(0, s), DataMagazine::kReadError);
  EXPECT_EQ(s.ReferenceImage(), nullptr);
}

}  // namespace
}  // namespace cif2pkvd
