// Opening through the server: recorded files of every family, a data-magazine file and a raw
// camera file, the recording-information members, the raw copies of header and sections, and
// the error codes a client's messages are keyed on.
#include <filesystem>

#include "jd_pkvd_fc/com/tests/ServerFixture.h"
#include "jd_pkvd_fc/com/tests/ServerRecordings.h"
#include "jd_pkvd_fc/magazine/testing/MagazineFixture.h"
#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/JdIPKVDW.h"
#include "jd_pkvd_fc/pkvd/tests/RawFixture.h"

namespace jd_pkvd_fc::server_test {
namespace {

using jd_pkvd_fc::testing::TempDir;

class ServerOpen : public ServerTest {
 protected:
  std::string Write(const std::string& name, const PkvdFileBuilder& file) {
    return file.WriteTo(dir.File(name));
  }
  std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir.File(name);
    jd_pkvd_fc::testing::WriteFile(path, bytes);
    return path;
  }
  int OpenCode(DispatchDriver& d, const std::string& path, std::string* text = nullptr) {
    return ErrorCodeOf([&] { d.call(DISPID_JdPkvdFc_Open, {Variant(path)}); }, text);
  }
  std::string Text(DispatchDriver& d, DISPID id) { return d.getProperty(id).bstr(); }
  int32_t Long(DispatchDriver& d, DISPID id) { return d.getProperty(id).i4(); }
  int16_t Short(DispatchDriver& d, DISPID id) { return d.getProperty(id).i2(); }

  TempDir dir;
};

TEST_F(ServerOpen, JdRecordingAnswersEveryInformationMember) {
  const std::string path = Write("jd.pkv", JdFile());
  DispatchDriver d(Create());
  ASSERT_EQ(OpenCode(d, path), 0);

  EXPECT_EQ(Short(d, DISPID_JdPkvdFc_FileType), 1);
  EXPECT_EQ(Long(d, DISPID_JdPkvdFc_PKVDVersion), 0x10000);
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_PKVDLength), std::to_string(std::filesystem::file_size(path)));
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_MediaType), "SCSI");
  EXPECT_EQ(Long(d, DISPID_JdPkvdFc_PkvdStatus), 0);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_PkvdFileStatus).ui2(), 0);
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_FCVersion), "4.0.7.63");

  const std::pair<DISPID, const char*> texts[] = {
      {DISPID_JdPkvdFc_DrpId, "65"},
      {DISPID_JdPkvdFc_DrpType, "jdr5"},
      {DISPID_JdPkvdFc_DrpFirmwareSN, "0007"},
      {DISPID_JdPkvdFc_DrpVersion, "2.03"},
      {DISPID_JdPkvdFc_MemorySize, "4096"},
      {DISPID_JdPkvdFc_DrpMACAddress, "00-1B-2C-3D-4E-5F"},
      {DISPID_JdPkvdFc_HardwareREV, ""},
      {DISPID_JdPkvdFc_Comment, "a comment"},
      {DISPID_JdPkvdFc_SyncStatus, ""},
      {DISPID_JdPkvdFc_SensorType, "RGB1"},
      {DISPID_JdPkvdFc_RecordedTime, "2024/03/05 06:07:08 009 0"},
      {DISPID_JdPkvdFc_RecordedTime_ns, "2024/03/05 06:07:08 009 0"},
  };
  for (const auto& [id, expected] : texts) EXPECT_EQ(Text(d, id), expected) << id;

  const std::pair<DISPID, int32_t> longs[] = {
      {DISPID_JdPkvdFc_RecordedBegin, -2},
      {DISPID_JdPkvdFc_RecordedEnd, 5},
      {DISPID_JdPkvdFc_SceneNumber, 12},
      {DISPID_JdPkvdFc_TriggerValue, 100},
      {DISPID_JdPkvdFc_ShutterSpeed, 5000},
      {DISPID_JdPkvdFc_SensorTemp, 35},
      {DISPID_JdPkvdFc_CameraSN, 1234},
      {DISPID_JdPkvdFc_ShutterValueNumerator, 1},
      {DISPID_JdPkvdFc_ShutterValueDenominator, 5000},
      {DISPID_JdPkvdFc_FrameRate, 500},
      {DISPID_JdPkvdFc_FramePixcels, (kJdWidth << 16) | kJdHeight},
      {DISPID_JdPkvdFc_DispPixcels, (kJdWidth << 16) | kJdHeight},
      {DISPID_JdPkvdFc_FrameLength, static_cast<int32_t>(kJdFrameBytes)},
      {DISPID_JdPkvdFc_ShutterValueNumMax, 77},
  };
  for (const auto& [id, expected] : longs) EXPECT_EQ(Long(d, id), expected) << id;
  EXPECT_EQ(Short(d, DISPID_JdPkvdFc_TriggerSelect), 2);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_DualRecFrameRate).r8(), -1.0);

  // Close twice, then the members refuse again.
  d.call(DISPID_JdPkvdFc_Close);
  d.call(DISPID_JdPkvdFc_Close);
  EXPECT_EQ(Short(d, DISPID_JdPkvdFc_FileType), 0);
  EXPECT_EQ(ErrorCodeOf([&] { Text(d, DISPID_JdPkvdFc_DrpType); }), 215);
}

// The camera-head texts come only from QV recordings of cameras with camera heads; frame
// straddling and the variable frame rate in the QV family only from cameras that record them,
// in the other families always from the play record.
TEST_F(ServerOpen, CameraHeadAndStraddlingTextsByFamily) {
  struct Case {
    const char* name;
    PkvdFileBuilder file;
    const char* port;
    const char* type;
    const char* number;
    const char* straddling;
    const char* variableRate;
  } cases[] = {
      {"qv5", QvFile64("qv5 ", true), "5", "Q-HED", "5", "", ""},
      {"qv8", QvFile64("qv8f", false), "", "", "", "ON", "OFF"},
      {"qv2", QvFile64("qv2 ", true), "", "", "", "", ""},
      {"wk", WkFile(), "", "", "", "OFF", "OFF"},
      {"jd", JdFile(), "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DispatchDriver d(Create());
    std::string error;
    ASSERT_EQ(OpenCode(d, Write(std::string(c.name) + ".pkv", c.file), &error), 0) << error;
    EXPECT_EQ(Text(d, DISPID_JdPkvdFc_CamHeadDrpPort), c.port);
    EXPECT_EQ(Text(d, DISPID_JdPkvdFc_CamHeadType), c.type);
    EXPECT_EQ(Text(d, DISPID_JdPkvdFc_CamHeadNo), c.number);
    EXPECT_EQ(Text(d, DISPID_JdPkvdFc_FrameStraddling), c.straddling);
    EXPECT_EQ(Text(d, DISPID_JdPkvdFc_VariableFrameRate), c.variableRate);
  }
}

TEST_F(ServerOpen, RawCopiesOfHeaderAndSections) {
  const std::string path = Write("jd.pkv", JdFile());
  DispatchDriver d(Create());
  ASSERT_EQ(OpenCode(d, path), 0);
  JdIPKVD reader(path, true);
  const uint32_t playLength = reader.GetSections()[reader.FindSection(kTagPLAY)].m_length;

  auto section = [&](uint32_t tag, uint8_t* buffer, int32_t length, int32_t& copied) {
    return d.call(DISPID_JdPkvdFc_GetSectionData,
                  {Variant(tag), Variant::byRef(buffer), Variant(length), Variant::byRef(&copied)}).i4();
  };
  int32_t copied = -1;
  uint8_t* none = nullptr;
  EXPECT_EQ(section(kTagPLAY, none, 0, copied), 0);
  EXPECT_EQ(copied, static_cast<int32_t>(playLength));
  std::vector<uint8_t> head(16, 0xEE);
  EXPECT_EQ(section(kTagPLAY, head.data(), 16, copied), 0);
  EXPECT_EQ(copied, 16);
  EXPECT_EQ(std::string(head.begin(), head.begin() + 4), "CmnH");
  EXPECT_EQ(section(kTagFRAM, head.data(), 16, copied), -1);
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(section(Fcc("NONE"), none, 0, copied), -1);

  std::vector<uint8_t> header(16, 0);
  int32_t got = 0;
  EXPECT_EQ(d.call(DISPID_JdPkvdFc_GetPkvHeadder,
                   {Variant::byRef(header.data()), Variant(int32_t{16}), Variant::byRef(&got)}).i4(),
            0);
  EXPECT_EQ(got, 16);
  EXPECT_EQ(std::string(header.begin(), header.begin() + 4), "PKVD");
  d.call(DISPID_JdPkvdFc_GetPkvHeadder, {Variant::byRef(none), Variant(int32_t{0}), Variant::byRef(&got)});
  EXPECT_EQ(got, static_cast<int32_t>(reader.GetHeader().m_HeadLength));
}

TEST_F(ServerOpen, RefusesWhatCannotBeOpenedWithTheClientsCodes) {
  PkvdFileBuilder badCrc = JdFile();
  badCrc.HeaderCrc(0x12345678);
  const std::string crcPath = Write("crc.pkv", badCrc);
  std::vector<uint8_t> junk(400, 0x5A);
  const std::string junkPath = WriteBytes("junk.bin", junk);
  const std::string layoutPath = Write("l6.pkv", Layout60000File());
  const std::string missing = dir.File("missing.pkv");

  DispatchDriver d(Create());
  struct Case {
    std::string path;
    int code;
    int16_t fileType;
  } cases[] = {
      {missing, 1, 1},     // the recorded-file reader cannot open it
      {crcPath, 4, 1},     // header checksum
      {junkPath, 6, 3},    // neither a recorded nor a data-magazine file: the raw file's tag check
      {layoutPath, 206, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(OpenCode(d, c.path), c.code);
    EXPECT_EQ(Short(d, DISPID_JdPkvdFc_FileType), c.fileType);
    EXPECT_EQ(ErrorCodeOf([&] { Long(d, DISPID_JdPkvdFc_PKVDVersion); }), 215);
  }
  // Without the checksum test the same file opens.
  d.setProperty(DISPID_JdPkvdFc_EnableCRCCheck, Variant(int32_t{0}));
  EXPECT_EQ(OpenCode(d, crcPath), 0);
  // Frames that do not match their checksum: refused by the whole check, opened when the frame
  // sections are left to the caller, whose header is still checked.
  std::vector<uint8_t> framesDamaged = JdFile().Build();
  const std::string framesPath = WriteBytes("frames.pkv", framesDamaged);
  framesDamaged.at(JdIPKVD(framesPath, false).GetFrameDataPosition() + 3) ^= 0x10;
  WriteBytes("frames.pkv", framesDamaged);
  for (const auto& [check, code] : {std::pair{1, 4}, std::pair{2, 0}, std::pair{0, 0}}) {
    SCOPED_TRACE(check);
    d.setProperty(DISPID_JdPkvdFc_EnableCRCCheck, Variant(int32_t{check}));
    EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_EnableCRCCheck).i4(), check);
    EXPECT_EQ(OpenCode(d, framesPath), code);
  }
  d.setProperty(DISPID_JdPkvdFc_EnableCRCCheck, Variant(int32_t{2}));
  EXPECT_EQ(OpenCode(d, crcPath), 4);
  d.setProperty(DISPID_JdPkvdFc_EnableCRCCheck, Variant(int32_t{0}));
  // Mode 2 (read and write) takes no second attempt: the reader's tag error reaches the caller.
  std::string text;
  EXPECT_EQ(ErrorCodeOf([&] { d.call(DISPID_JdPkvdFc_Open2, {Variant(junkPath), Variant(int16_t{2})}); },
                        &text),
            5);
  EXPECT_EQ(Short(d, DISPID_JdPkvdFc_FileType), 1);
}

// Open makes frame 0 of the first block current, or the block's frame nearest to it when the
// block does not hold 0 (a later file of a recording whose block goes on over several files),
// and the frame develops at once.
TEST_F(ServerOpen, OpensOnTheFirstBlocksFrameNearestZero) {
  struct Case {
    std::vector<JdBlock> blocks;
    int32_t frame;
  } cases[] = {
      {{{-2, 5}}, 0},
      {{{10, 19}}, 10},
      {{{20, 29}, {30, 39}}, 20},
      {{{-20, -10}}, -10},
  };
  DispatchDriver d(Create());
  std::vector<uint8_t> dib(40 + kJdWidth * kJdHeight * 3);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(OpenCode(d, Write("first" + std::to_string(i) + ".pkv", JdFile(cases[i].blocks))), 0);
    EXPECT_EQ(Short(d, DISPID_JdPkvdFc_CurrentBlock), 0);
    EXPECT_EQ(Long(d, DISPID_JdPkvdFc_CurrentFrame), cases[i].frame);
    EXPECT_EQ(ErrorCodeOf([&] { d.call(DISPID_JdPkvdFc_ConvertBitmap, {Variant::byRef(dib.data())}); }), 0);
  }
}

// A file cut from a recording from a frame after 0 on (as a later file of a recording split
// over several files is) opens on its first stored frame and develops it as the whole
// recording develops that frame.
TEST_F(ServerOpen, AFileCutAfterFrameZeroOpensOnItsFirstStoredFrame) {
  DispatchDriver source(Create());
  ASSERT_EQ(OpenCode(source, Write("whole.pkv", JdFile({{-2, 5}, {0, 3}}))), 0);
  const std::string part = dir.File("part.pkv");
  source.call(DISPID_JdPkvdFc_WritePkvd2, {Variant(part), Variant(int16_t{0}), Variant(int32_t{3}),
                                           Variant(int16_t{1}), Variant(int32_t{2})});
  std::vector<uint8_t> expected(40 + kJdWidth * kJdHeight * 3), dib(expected.size());
  source.call(DISPID_JdPkvdFc_SetCurrentFrame, {Variant(0), Variant(3)});
  source.call(DISPID_JdPkvdFc_ConvertBitmap, {Variant::byRef(expected.data())});

  DispatchDriver d(Create());
  ASSERT_EQ(OpenCode(d, part), 0);
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_BlockInfo), "2/0 240305060708 009 000 -2..5/1 240305060709 009 000 0..3");
  EXPECT_EQ(Short(d, DISPID_JdPkvdFc_CurrentBlock), 0);
  EXPECT_EQ(Long(d, DISPID_JdPkvdFc_CurrentFrame), 3);
  ASSERT_EQ(ErrorCodeOf([&] { d.call(DISPID_JdPkvdFc_ConvertBitmap, {Variant::byRef(dib.data())}); }), 0);
  EXPECT_EQ(dib, expected);
}

// The converter of each family and class comes from the converter factory; a pair the
// factory's table refuses closes the file and reaches the client with the refusal code (family
// x 1000 + class). Every other pair, the Vi converters of a layout-0x3200 file and of a
// data-magazine scene included, opens.
TEST_F(ServerOpen, ConverterChoiceByFamilyAndClass) {
  struct Case {
    const char* name;
    std::string path;
    std::string type;
    int16_t conversionClass;
    int refusal;
    int16_t fileType;
    int32_t rate;
    int32_t pixels;
  };
  const int32_t jdPixels = (kJdWidth << 16) | kJdHeight;
  const std::vector<Case> cases = {
      {"JD processor", Write("jd.pkv", JdFile()), "jdr5", 1, 0, 1, 500, jdPixels},
      {"JD Develix", Write("jd.pkv", JdFile()), "jdr5", 2, 0, 1, 500, jdPixels},
      {"JD board", Write("jd.pkv", JdFile()), "jdr5", 3, 0, 1, 500, jdPixels},
      {"pen camera, card", Write("pen.pkv", JdFile({{0, 3}}, "jdp5")), "jdp5", 4, 3004, 1, 0, 0},
      {"F2", Write("f2.pkv", F2File()), "qva0", 1, 0, 1, 1000, jdPixels},
      {"QV board", Write("qv.pkv", QvFile()), "qv2 ", 3, 4003, 1, 0, 0},
      {"QV", Write("qv.pkv", QvFile()), "qv2 ", 1, 0, 1, 1000, (8 << 16) | 8},
      {"WK dual", Write("wk.pkv", WkFile(true)), "wkx1", 1, 0, 1, 1000, (8 << 16) | 8},
      {"v4 processor", Write("v4.pkv", V4File()), "", 1, 6001, 1, 0, 0},
      {"vi file", Write("vi.pkv", ViFile()), "vi  ", 1, 0, 1, 30, (8 << 16) | 8},
      {"vi file, Develix", Write("vi.pkv", ViFile()), "vi  ", 2, 0, 1, 30, (8 << 16) | 8},
      {"vi file, board", Write("vi.pkv", ViFile()), "vi  ", 3, 1003, 1, 0, 0},
      {"data magazine", WriteBytes("scene.dm", jd_pkvd_fc::testing::MagazineFile("Vi  ")), "vi  ", 1,
       0, 2, 250, (8 << 16) | 3},
      {"raw file", WriteBytes("camera.raw", jd_pkvd_fc::testing::RawFile(true, 1, 5, 32, 256, "veyRAWIM", 0)),
       "qv2 ", 1, 0, 3, 2000, (8 << 16) | 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DispatchDriver d(Create());
    d.setProperty(DISPID_JdPkvdFc_ConversionClass, Variant(c.conversionClass));
    std::string text;
    ASSERT_EQ(OpenCode(d, c.path, &text), c.refusal) << text;
    if (c.refusal) {
      EXPECT_EQ(Short(d, DISPID_JdPkvdFc_FileType), 0);  // closed again
      continue;
    }
    EXPECT_EQ(Short(d, DISPID_JdPkvdFc_FileType), c.fileType);
    EXPECT_EQ(Text(d, DISPID_JdPkvdFc_DrpType), c.type);
    EXPECT_EQ(Long(d, DISPID_JdPkvdFc_FrameRate), c.rate);
    EXPECT_EQ(Long(d, DISPID_JdPkvdFc_FramePixcels), c.pixels);
  }
}

// A raw camera file answers the defaults of the values it does not record.
TEST_F(ServerOpen, RawCameraFileInformation) {
  const std::string path =
      WriteBytes("camera.raw", jd_pkvd_fc::testing::RawFile(true, 1, 5, 32, 256, "veyRAWIM", 0));
  DispatchDriver d(Create());
  ASSERT_EQ(OpenCode(d, path), 0);
  EXPECT_EQ(Short(d, DISPID_JdPkvdFc_FileType), 3);
  EXPECT_EQ(Long(d, DISPID_JdPkvdFc_PKVDVersion), 0x10000);
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_PKVDLength), std::to_string(std::filesystem::file_size(path)));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_PkvdFileStatus).ui2(), 0);
  const std::pair<DISPID, const char*> texts[] = {
      {DISPID_JdPkvdFc_DrpId, "-1"},          {DISPID_JdPkvdFc_DrpFirmwareSN, "-001"},
      {DISPID_JdPkvdFc_DrpVersion, "65535.255"}, {DISPID_JdPkvdFc_MemorySize, "-1"},
      {DISPID_JdPkvdFc_SyncStatus, ""},       {DISPID_JdPkvdFc_MediaType, "Unknown"},
      {DISPID_JdPkvdFc_RecordedTime, "----/--/-- --:--:-- --- ---"},
  };
  for (const auto& [id, expected] : texts) EXPECT_EQ(Text(d, id), expected) << id;
  EXPECT_EQ(Long(d, DISPID_JdPkvdFc_FrameRate), 2000);
  EXPECT_EQ(Long(d, DISPID_JdPkvdFc_RecordedBegin), 1);
  EXPECT_EQ(Long(d, DISPID_JdPkvdFc_RecordedEnd), 5);
  EXPECT_EQ(Long(d, DISPID_JdPkvdFc_ShutterValueDenominator), 1);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_NumSegments).i4(), 0);
  int32_t copied = 0, status = 0;
  uint8_t* none = nullptr;
  status = d.call(DISPID_JdPkvdFc_GetPkvHeadder, {Variant::byRef(none), Variant(int32_t{0}), Variant::byRef(&copied)}).i4();
  EXPECT_EQ(status, -2);
}

// The data-magazine scene of the test fixture with a value in every field the information
// members read: the general, play and frame-size data lie behind the scene header at the
// fixture's offsets (data offsets are the records' offsets less their 48-byte common header).
std::vector<uint8_t> MagazineWithInformation() {
  std::vector<uint8_t> f = jd_pkvd_fc::testing::MagazineFile("Vi  ");
  constexpr size_t g = 96 + 514 - 48, p = g + 48 + 1960 - 48;
  constexpr size_t z = p + 48 + 1632 + 32 + 8 - 48;
  f[g + 160] = 2, f[g + 161] = 0x10;
  StoreBE16(&f[g + 162], 7), StoreBE16(&f[g + 184], 65);
  const uint8_t stamp[] = {7, 3, 5, 6, 7, 8};
  std::copy(std::begin(stamp), std::end(stamp), &f[p + 244]);
  StoreBE16(&f[p + 250], 1234), StoreBE32(&f[p + 252], 17);
  const std::string comment = "vi comment";
  std::copy(comment.begin(), comment.end(), &f[p + 264]);
  StoreBE16(&f[p + 1488], 9), StoreBE16(&f[p + 1490], 1), StoreBE16(&f[p + 1496], 321);
  StoreBE32(&f[z + 192], 4000);
  return f;
}

// A recording of layout 0x3200 and a data-magazine scene, opened through the converter factory
// (the Vi converters), answer their information members: the old-style identity texts ("A" for
// DRP id 65, the version in hexadecimal), the play data's date-time, scene, comment, trigger
// and shutter (code 9: the frame-size table's entry), and the Vi frame geometry (display rows
// 2 h - 2).
TEST_F(ServerOpen, ViRecordingAndMagazineSceneInformation) {
  struct Case {
    const char* name;
    std::string path;
    int16_t fileType;
    std::string length;
    int32_t frameRate, width, height, begin, end;
  };
  const std::string viPath = Write("vi.pkv", ViInformationFile());
  const std::string dmPath = WriteBytes("scene.dm", MagazineWithInformation());
  const Case cases[] = {
      {"vi file", viPath, 1, std::to_string(std::filesystem::file_size(viPath)), 30, 8, 8, 0, 9},
      {"data magazine", dmPath, 2, std::to_string(std::filesystem::file_size(dmPath)), 250, 8, 3,
       jd_pkvd_fc::testing::kFirst, jd_pkvd_fc::testing::kLast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DispatchDriver d(Create());
    std::string text;
    ASSERT_EQ(OpenCode(d, c.path, &text), 0) << text;
    EXPECT_EQ(Short(d, DISPID_JdPkvdFc_FileType), c.fileType);
    EXPECT_EQ(Text(d, DISPID_JdPkvdFc_PKVDLength), c.length);
    const std::pair<DISPID, const char*> texts[] = {
        {DISPID_JdPkvdFc_DrpId, "A"},
        {DISPID_JdPkvdFc_DrpType, "vi  "},
        {DISPID_JdPkvdFc_DrpFirmwareSN, "0007"},
        {DISPID_JdPkvdFc_DrpVersion, "2.10"},
        {DISPID_JdPkvdFc_MemorySize, "-1"},
        {DISPID_JdPkvdFc_DrpMACAddress, ""},
        {DISPID_JdPkvdFc_HardwareREV, ""},
        {DISPID_JdPkvdFc_MediaType, "Unknown"},
        {DISPID_JdPkvdFc_Comment, "vi comment"},
        {DISPID_JdPkvdFc_SyncStatus, ""},
        {DISPID_JdPkvdFc_SensorType, ""},
        {DISPID_JdPkvdFc_RecordedTime, "2007/03/05 06:07:08 123 420"},
        {DISPID_JdPkvdFc_RecordedTime_ns, "2007/03/05 06:07:08 123 420"},
    };
    for (const auto& [id, expected] : texts) EXPECT_EQ(Text(d, id), expected) << id;
    const std::pair<DISPID, int32_t> longs[] = {
        {DISPID_JdPkvdFc_PKVDVersion, 0x10000},
        {DISPID_JdPkvdFc_RecordedBegin, c.begin},
        {DISPID_JdPkvdFc_RecordedEnd, c.end},
        {DISPID_JdPkvdFc_SceneNumber, 17},
        {DISPID_JdPkvdFc_TriggerValue, 0},
        {DISPID_JdPkvdFc_ShutterSpeed, 4000},
        {DISPID_JdPkvdFc_SensorTemp, -1},
        {DISPID_JdPkvdFc_CameraSN, 321},
        {DISPID_JdPkvdFc_ShutterValueNumerator, -1},
        {DISPID_JdPkvdFc_ShutterValueDenominator, -1},
        {DISPID_JdPkvdFc_ShutterValueNumMax, -1},
        {DISPID_JdPkvdFc_FrameRate, c.frameRate},
        {DISPID_JdPkvdFc_FramePixcels, (c.width << 16) | c.height},
        {DISPID_JdPkvdFc_DispPixcels, (c.width << 16) | (2 * c.height - 2)},
        {DISPID_JdPkvdFc_FrameLength, c.width * c.height},
    };
    for (const auto& [id, expected] : longs) EXPECT_EQ(Long(d, id), expected) << id;
    EXPECT_EQ(Short(d, DISPID_JdPkvdFc_TriggerSelect), 1);
    EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_DualRecFrameRate).r8(), -1.0);
  }
}

// Recordings the range writer cut open again through the server.
TEST_F(ServerOpen, ReopensARangeWrittenByTheRangeWriter) {
  const std::string source = Write("source.pkv", JdFile({{-2, 5}, {0, 3}}));
  const std::string target = dir.File("cut.pkv");
  {
    JdIPKVD reader(source, true);
    JdIPKVDW writer(target);
    writer.Write(reader, 0, -1, 1, 2);
  }
  DispatchDriver d(Create());
  ASSERT_EQ(OpenCode(d, target), 0);
  EXPECT_EQ(Long(d, DISPID_JdPkvdFc_RecordedBegin), -1);
  EXPECT_EQ(Long(d, DISPID_JdPkvdFc_RecordedEnd), 5);
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_DrpType), "jdr5");
  EXPECT_EQ(Long(d, DISPID_JdPkvdFc_PkvdStatus), 1);  // the cut file keeps the recorded play data
}

}  // namespace
}  // namespace jd_pkvd_fc::server_test
