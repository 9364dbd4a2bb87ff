#pragma once
// One SCSI pass-through request and its results.

#include <array>
#include <cstdint>

namespace platform::scsi {

enum class DataDirection : std::uint8_t { kNone, kToDevice, kFromDevice };

// SCSI status bytes the callers look at.
constexpr std::uint8_t kStatusGood = 0x00;
constexpr std::uint8_t kStatusCheckCondition = 0x02;
constexpr std::uint8_t kStatusReservationConflict = 0x18;

constexpr std::size_t kMaxCdbLength = 16;
constexpr std::size_t kSenseBufferSize = 32;

struct ScsiRequest {
  // What is asked.
  std::array<std::uint8_t, kMaxCdbLength> cdb{};
  std::uint8_t cdbLength = 0;  // 6, 10, 12 or 16
  DataDirection direction = DataDirection::kNone;
  void* data = nullptr;            // the caller's buffer of `transferLength` bytes
  std::uint32_t transferLength = 0;
  std::uint32_t timeoutSeconds = 30;
  // Who asks: set by the port (one value per opened port), so that a target can tell its
  // initiators apart (reservations).
  std::uintptr_t initiator = 0;

  // What came back. `transferred` never exceeds `transferLength`; `senseLength` never exceeds
  // the sense buffer.
  std::uint8_t status = 0;
  std::array<std::uint8_t, kSenseBufferSize> sense{};
  std::uint8_t senseLength = 0;
  std::uint32_t transferred = 0;
  int systemError = 0;  // errno of a request that did not reach the device, else 0

  void ClearResults() {
    status = 0;
    sense.fill(0);
    senseLength = 0;
    transferred = 0;
    systemError = 0;
  }
};

}  // namespace platform::scsi
