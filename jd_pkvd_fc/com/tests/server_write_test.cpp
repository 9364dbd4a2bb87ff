// Writing frame ranges through the server: the written file opens through the server again
// with the source's frames; ranges outside the recording are refused before anything is
// written.
#include <filesystem>

#include "jd_pkvd_fc/com/tests/ServerFixture.h"
#include "jd_pkvd_fc/com/tests/ServerRecordings.h"
#include "jd_pkvd_fc/pkvd/tests/RawFixture.h"

namespace jd_pkvd_fc::server_test {
namespace {

using jd_pkvd_fc::testing::TempDir;

class ServerWrite : public ServerTest {
 protected:
  DispatchDriver Open(const std::string& path) {
    DispatchDriver d(Create());
    d.call(DISPID_JdPkvdFc_Open, {Variant(path)});
    return d;
  }
  // The stored frame of a position, as the server reads it.
  static std::vector<uint8_t> StoredFrame(DispatchDriver& d, int32_t block, int32_t frame) {
    std::vector<uint8_t> bytes(kJdFrameBytes);
    int32_t copied = 0;
    const int32_t status = d.call(DISPID_JdPkvdFc_GetPkvFrame,
                                  {Variant(block), Variant(frame), Variant::byRef(bytes.data()),
                                   Variant(static_cast<int32_t>(bytes.size())), Variant::byRef(&copied)}).i4();
    EXPECT_EQ(status, 0) << block << "/" << frame;
    return bytes;
  }
  TempDir dir;
};

TEST_F(ServerWrite, WrittenRangesReopenWithTheSourcesFrames) {
  const std::string source = JdFile({{-2, 5}, {0, 3}}).WriteTo(dir.File("source.pkv"));
  DispatchDriver d = Open(source);
  const std::string one = dir.File("one.pkv"), two = dir.File("two.pkv");
  jd_pkvd_fc::testing::WriteFile(two, std::vector<uint8_t>{1, 2, 3});  // an older file is replaced
  d.call(DISPID_JdPkvdFc_WritePkvd, {Variant(one), Variant(int32_t{-1}), Variant(int32_t{4})});
  d.call(DISPID_JdPkvdFc_WritePkvd2, {Variant(two), Variant(int16_t{0}), Variant(int32_t{3}), Variant(int16_t{1}),
                                      Variant(int32_t{2})});
  // Writing changes neither the position nor the source.
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_CurrentFrame).i4(), 0);

  DispatchDriver first = Open(one);
  EXPECT_EQ(first.getProperty(DISPID_JdPkvdFc_RecordedBegin).i4(), -1);
  EXPECT_EQ(first.getProperty(DISPID_JdPkvdFc_RecordedEnd).i4(), 4);
  for (int32_t f = -1; f <= 4; ++f) EXPECT_EQ(StoredFrame(first, 0, f), StoredFrame(d, 0, f)) << f;

  DispatchDriver second = Open(two);
  EXPECT_EQ(second.getProperty(DISPID_JdPkvdFc_BlockInfo).bstr(),
            "2/0 240305060708 009 000 -2..5/1 240305060709 009 000 0..3");
  EXPECT_EQ(second.getProperty(DISPID_JdPkvdFc_BlockPlayRange).bstr(),
            "2/0 240305060708 009 000 3..5/1 240305060709 009 000 0..2");
  for (int32_t f = 3; f <= 5; ++f) EXPECT_EQ(StoredFrame(second, 0, f), StoredFrame(d, 0, f)) << f;
  for (int32_t f = 0; f <= 2; ++f) EXPECT_EQ(StoredFrame(second, 1, f), StoredFrame(d, 1, f)) << f;
}

TEST_F(ServerWrite, RangesOutsideTheRecordingAreRefusedBeforeAnythingIsWritten) {
  const std::string source = JdFile({{-2, 5}, {0, 3}}).WriteTo(dir.File("source.pkv"));
  DispatchDriver d = Open(source);
  const std::string target = dir.File("target.pkv");
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {"end beyond the recording",
       [&] { d.call(DISPID_JdPkvdFc_WritePkvd, {Variant(target), Variant(int32_t{0}), Variant(int32_t{6})}); },
       "WritePkvd range error."},
      {"blocks reversed",
       [&] {
         d.call(DISPID_JdPkvdFc_WritePkvd2, {Variant(target), Variant(int16_t{1}), Variant(int32_t{0}),
                                             Variant(int16_t{0}), Variant(int32_t{0})});
       },
       "WritePkvd2 block range error."},
      {"block -1",
       [&] {
         d.call(DISPID_JdPkvdFc_WritePkvd2, {Variant(target), Variant(int16_t{-1}), Variant(int32_t{0}),
                                             Variant(int16_t{0}), Variant(int32_t{0})});
       },
       "WritePkvd2 block range error."},
      {"frame outside its block",
       [&] {
         d.call(DISPID_JdPkvdFc_WritePkvd2, {Variant(target), Variant(int16_t{0}), Variant(int32_t{0}),
                                             Variant(int16_t{1}), Variant(int32_t{4})});
       },
       "WritePkvd2 frame range error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    EXPECT_EQ(ErrorCodeOf(c.call, &text), 215);
    EXPECT_EQ(text, c.text);
    EXPECT_FALSE(std::filesystem::exists(target));
  }
  // A target that cannot be created: the writer's error, and nothing left behind.
  EXPECT_EQ(ErrorCodeOf([&] {
              d.call(DISPID_JdPkvdFc_WritePkvd,
                     {Variant(dir.File("missing/cut.pkv")), Variant(int32_t{0}), Variant(int32_t{1})});
            }),
            1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator{}), 1);

  // A raw camera file has nothing to copy a recorded file from.
  const std::string raw = dir.File("camera.raw");
  jd_pkvd_fc::testing::WriteFile(raw, jd_pkvd_fc::testing::RawFile(true, 0, 4, 32, 256, "veyRAWIM", 0));
  DispatchDriver r(Create());
  if (ErrorCodeOf([&] { r.call(DISPID_JdPkvdFc_Open, {Variant(raw)}); }) == 0) {
    std::string text;
    EXPECT_EQ(ErrorCodeOf([&] { r.call(DISPID_JdPkvdFc_WritePkvd, {Variant(target), Variant(int32_t{0}), Variant(int32_t{1})}); },
                          &text),
              100);
    EXPECT_EQ(text, "Not support operation.");
  }
}

}  // namespace
}  // namespace jd_pkvd_fc::server_test
