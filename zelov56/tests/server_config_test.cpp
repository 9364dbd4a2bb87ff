// The two servers built from this source: what each one's configuration holds, and that the
// registry readers take the server's own keys.

#include <gtest/gtest.h>

#include <string>

#include "zelov56/ServerConfig.h"
#include "zelov56/Util/LinkTimeouts.h"
#include "zelov56/Util/ServerStrings.h"
#include "zelov56/ZeloV5Ids.h"
#include "zelov56/ZeloV6Ids.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

struct ConfigCase {
  const char* name;
  const ServerConfig& (*config)();
  const char* serverName;
  const char* key;
  const char* rmcKey;
  const char* liveKey;
  const char* traceTag;
  const char* request;
  const char* reply;
  const char* progId;
  const char* independentProgId;
  platform::com::CLSID classId;
  size_t stampBytes, liveHeaderBytes, liveImageBytes;
  const char* firstFrameAccessModel;
  int frameAccessMinVersion;
};

const ConfigCase kCases[] = {
    {"V6", &ServerConfig::V6, "ZeloV6", "SOFTWARE\\VEY\\ZELO_V6", "SOFTWARE\\VEY\\ZELO_V6\\RMC",
     "SOFTWARE\\VEY\\ZELO_V6\\Live", "Z6C:", "AD6S", "AD6R", "ZeloV6.ZeloV6Ctrl.1", "ZeloV6.ZeloV6Ctrl",
     CLSID_ZeloV6Ctrl, 36, 64, 14745640, "wk1 ", 103},
    {"V5", &ServerConfig::V5, "ZeloV5", "SOFTWARE\\VEY\\ZELO_V5", "SOFTWARE\\VEY\\ZELO_V5\\RMC",
     "SOFTWARE\\VEY\\ZELO_V5\\Live", "Z5C:", "ADRS", "ADRR", "ZeloV5.ZeloV5Ctrl.1", "ZeloV5.ZeloV5Ctrl",
     CLSID_ZeloV5Ctrl, 32, 60, 1327144, "qv1 ", 141},
};

class ServerConfigTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ServerConfigTest, HoldsTheServersNamesKeysTagsAndRecordSizes) {
  const ConfigCase& c = GetParam();
  const ServerConfig& config = c.config();
  EXPECT_EQ(config.serverName, c.serverName);
  EXPECT_EQ(config.registryKey, c.key);
  EXPECT_EQ(config.rmcKey, c.rmcKey);
  EXPECT_EQ(config.liveKey, c.liveKey);
  EXPECT_EQ(config.traceTag, c.traceTag);
  EXPECT_EQ(config.searchRequest, c.request);
  EXPECT_EQ(config.searchReply, c.reply);
  EXPECT_EQ(config.progId, c.progId);
  EXPECT_EQ(config.independentProgId, c.independentProgId);
  EXPECT_EQ(config.classId, c.classId);
  EXPECT_EQ(config.timeStampRecordBytes, c.stampBytes);
  EXPECT_EQ(config.liveHeaderBytes, c.liveHeaderBytes);
  EXPECT_EQ(config.liveImageBytes, c.liveImageBytes);
  ASSERT_FALSE(config.frameAccessModels.empty());
  EXPECT_EQ(config.frameAccessModels.front(), c.firstFrameAccessModel);
  EXPECT_EQ(config.frameAccessMinVersion, c.frameAccessMinVersion);
  // The string table: the codec names in both languages.
  EXPECT_EQ(config.loadString(101, kLangEnglish), "(uncompress)");
  EXPECT_EQ(config.loadString(102, kLangJapanese), "MJPEG");
  EXPECT_EQ(config.loadString(999, kLangEnglish), "");
}

TEST_P(ServerConfigTest, RegistryReadersTakeTheServersOwnKey) {
  const ConfigCase& c = GetParam();
  testing::ZeloTestEnv::Get();
  const ServerConfig& own = c.config();
  const ServerConfig& other = &own == &ServerConfig::V6() ? ServerConfig::V5() : ServerConfig::V6();
  testing::ZeloTestEnv::SetDword(own.rmcKey, "Timeout", 3456);
  testing::ZeloTestEnv::DeleteValue(other.rmcKey, "Timeout");
  EXPECT_EQ(CommandTimeoutMs(own), 3456u);
  EXPECT_EQ(CommandTimeoutMs(other), kCommandTimeoutMs);
  testing::ZeloTestEnv::DeleteValue(own.rmcKey, "Timeout");
}

INSTANTIATE_TEST_SUITE_P(BothServers, ServerConfigTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServerConfigV5, StringTableNamesTheServer) {
  EXPECT_EQ(ServerConfig::V5().loadString(100, kLangEnglish), "ZeloV5");
  EXPECT_EQ(ServerConfig::V5().loadString(100, kLangJapanese), "ZeloV5");
  EXPECT_EQ(ServerConfig::V5().loadString(101, kLangJapanese), "全フレーム(未圧縮)");
}

}  // namespace
}  // namespace zelov56
