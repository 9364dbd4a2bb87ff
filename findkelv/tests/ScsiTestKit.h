#pragma once
// What the SCSI and iSCSI search tests share: a scripted camera target (its Inquiry
// identification, the configuration record it hands to a Ctl IN read, conditions that ask for
// a resend), the configuration record a camera would send, and a fixture with its own registry
// store and an empty SCSI port enumeration, so that only the ports a test attaches exist.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scsi/ScsiTargetRegistry.h"

namespace findkelv::testing {

// The reply to a Ctl IN read: a token head, then the configuration record with a link of
// another kind and a network link (type 3) per address in `networkLinks` (host byte order).
// `countsBeyondPayload` announces a link entry the record does not carry.
std::vector<uint8_t> ConfigurationReply(const std::string& deviceType, uint16_t serial, uint8_t headStatus,
                                        std::vector<uint32_t> networkLinks = {}, bool countsBeyondPayload = false);

class ScriptedScsiCamera : public platform::scsi::ScsiTarget {
 public:
  // `id` is the text at Inquiry bytes 49 to 52 (at most four bytes; the rest stays zero).
  explicit ScriptedScsiCamera(std::string id, std::vector<uint8_t> configuration = {})
      : id_(std::move(id)), configuration_(std::move(configuration)) {}
  int Execute(platform::scsi::ScsiRequest& request) override;

  // The next n commands answer a check condition with this sense key and code; -1: without end.
  std::atomic<int> conditions{0};
  uint8_t senseKey = 6;
  uint8_t senseCode = 0x29;
  uint8_t senseBytes = 18;
  std::atomic<int> inquiries{0};
  std::atomic<int> configurationReads{0};
  // Runs at every Inquiry, before it is answered.
  std::function<void()> onInquiry;

 private:
  std::string id_;
  std::vector<uint8_t> configuration_;  // empty: the read is refused (illegal request)
};

// Registry store and port enumeration of the test's own; settings of the SCSI transports.
class ScsiSearchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Sets (or with a negative value deletes) a value of the SCSI settings key; the key itself
  // stays.
  void SetSetting(const char* name, int64_t value);
  void DeleteSettingsKey();

  std::string folder_;

 private:
  std::string savedRegistry_;
  bool hadRegistry_ = false;
};

}  // namespace findkelv::testing
