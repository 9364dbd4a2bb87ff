// The server object's layout tests over what it has open.
#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/tests/ServerFixture.h"
#include "jd_pkvd_fc/com/tests/ServerRecordings.h"

namespace jd_pkvd_fc::server_test {
namespace {

using jd_pkvd_fc::testing::TempDir;

TEST_F(ServerTest, LayoutTestsFollowTheOpenRecording) {
  TempDir dir;
  struct Case {
    const char* name;
    PkvdFileBuilder file;
    bool vi, f2, qv, qvOnly, v4, wk, other;
  } cases[] = {
      {"JD", JdFile(), false, false, false, false, false, false, true},
      {"QV of layout 0x30001", QvFile(), false, false, true, false, false, false, false},
      {"WK", WkFile(), false, false, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto server = makeObject<CJdPkvdFc>();
    EXPECT_FALSE(server->IsLayout3200OrMedia() || server->IsLayoutOther() || server->IsLayout5());
    ASSERT_EQ(ErrorCodeOf([&] { server->Open(c.file.WriteTo(dir.File("file.pkv"))); }), 0);
    EXPECT_EQ(server->IsLayout3200OrMedia(), c.vi);
    EXPECT_EQ(server->IsLayout20000(), c.f2);
    EXPECT_EQ(server->IsLayout30000(), c.qv);
    EXPECT_EQ(server->IsLayout30000Only(), c.qvOnly);
    EXPECT_EQ(server->IsLayout40000(), c.v4);
    EXPECT_EQ(server->IsLayout5(), c.wk);
    EXPECT_EQ(server->IsLayoutOther(), c.other);
  }
}

}  // namespace
}  // namespace jd_pkvd_fc::server_test
