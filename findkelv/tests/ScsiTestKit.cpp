#include "findkelv/tests/ScsiTestKit.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "findkelv/ScsiPortScan.h"
#include "platform/registry/registry.h"
#include "v3link/CtlRecords.h"

namespace findkelv::testing {

namespace reg = platform::registry;

namespace {

void PutScsiKitBe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

void PutScsiKitBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

std::vector<uint8_t> ConfigurationReply(const std::string& deviceType, uint16_t serial, uint8_t headStatus,
                                        std::vector<uint32_t> networkLinks, bool countsBeyondPayload) {
  v3link::CCtlCpp record;
  std::memcpy(record.head, "CCP ", 4);
  char type[4] = {' ', ' ', ' ', ' '};
  std::memcpy(type, deviceType.data(), std::min<size_t>(4, deviceType.size()));
  std::memcpy(record.head + 36, type, 4);
  PutScsiKitBe16(record.head + 48, serial);
  record.head[50] = headStatus;
  v3link::CCtlDlp local;
  local.bytes[0] = 1;  // a link of another kind, never compared
  PutScsiKitBe32(local.bytes + 8, 0x7F000001);
  record.AddDlp(local);
  for (uint32_t address : networkLinks) {
    v3link::CCtlDlp link;
    link.bytes[0] = 3;
    PutScsiKitBe32(link.bytes + 8, address);
    record.AddDlp(link);
  }
  std::vector<uint8_t> reply(32 + record.SerializedSize(), 0);
  const size_t size = record.Serialize(reply.data() + 32, reply.size() - 32);
  PutScsiKitBe16(reply.data() + 32 + 6, static_cast<uint16_t>(size));
  if (countsBeyondPayload) PutScsiKitBe32(reply.data() + 32 + 88, static_cast<uint32_t>(record.dlps.size() + 1));
  PutScsiKitBe32(reply.data(), static_cast<uint32_t>(reply.size()));
  std::memcpy(reply.data() + 4, "TknH", 4);
  reply[8] = 32;
  reply[9] = 7;
  reply[11] = 2;
  return reply;
}

int ScriptedScsiCamera::Execute(platform::scsi::ScsiRequest& request) {
  if (request.cdb[0] == 0x12) {
    ++inquiries;
    if (onInquiry) onInquiry();
  }
  if (request.cdb[0] == kCtlInOperation) ++configurationReads;
  int left = conditions.load();
  if (left != 0) {
    if (left > 0) conditions = left - 1;
    request.status = platform::scsi::kStatusCheckCondition;
    request.sense.fill(0);
    request.sense[0] = 0x70;
    request.sense[2] = senseKey;
    request.sense[7] = 10;
    request.sense[12] = senseCode;
    request.senseLength = senseBytes;
    return 0;
  }
  auto deliver = [&](const uint8_t* data, size_t size) {
    const size_t n = std::min<size_t>(size, request.transferLength);
    if (n != 0 && request.data != nullptr) std::memcpy(request.data, data, n);
    request.transferred = static_cast<uint32_t>(n);
  };
  if (request.cdb[0] == 0x12) {
    uint8_t inquiry[96] = {};
    inquiry[0] = 0x03;
    inquiry[4] = 91;
    std::memcpy(inquiry + 8, "TORMAVEX", 8);
    std::memcpy(inquiry + 49, id_.data(), std::min<size_t>(4, id_.size()));
    deliver(inquiry, sizeof inquiry);
    return 0;
  }
  if (request.cdb[0] == kCtlInOperation && request.cdb[1] == 2 && !configuration_.empty()) {
    deliver(configuration_.data(), configuration_.size());
    return 0;
  }
  request.status = platform::scsi::kStatusCheckCondition;
  request.sense.fill(0);
  request.sense[0] = 0x70;
  request.sense[2] = 5;  // illegal request
  request.sense[12] = 0x20;
  request.senseLength = 18;
  return 0;
}

void ScsiSearchTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "findkelv-scsi-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
  std::filesystem::create_directories(folder_ + "/registry");
  std::filesystem::create_directories(folder_ + "/sysfs");
  if (const char* registry = ::getenv("TORMAVEX_REGISTRY_DIR")) {
    hadRegistry_ = true;
    savedRegistry_ = registry;
  }
  ::setenv("TORMAVEX_REGISTRY_DIR", (folder_ + "/registry").c_str(), 1);
  // No system port: the attached ports are numbered from 0.
  ::setenv("TORMAVEX_SYSFS_ROOT", (folder_ + "/sysfs").c_str(), 1);
  // The searches scan a few ports and register portals without a pause unless a test asks.
  SetSetting(kMaxDevicesValue, 4);
  SetSetting(kIscsiRegDelayValue, 0);
}

void ScsiSearchTest::TearDown() {
  ::unsetenv("TORMAVEX_SYSFS_ROOT");
  if (hadRegistry_) ::setenv("TORMAVEX_REGISTRY_DIR", savedRegistry_.c_str(), 1);
  else ::unsetenv("TORMAVEX_REGISTRY_DIR");
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void ScsiSearchTest::SetSetting(const char* name, int64_t value) {
  reg::Key key;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, kScsiSettingsKey, key), reg::kSuccess);
  if (value < 0) key.deleteValue(name);
  else ASSERT_EQ(key.setDword(name, static_cast<uint32_t>(value)), reg::kSuccess);
}

void ScsiSearchTest::DeleteSettingsKey() { reg::deleteKeyTree(reg::Root::LocalMachine, kScsiSettingsKey); }

}  // namespace findkelv::testing
