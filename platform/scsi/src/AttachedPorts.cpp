#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/scsi/src/Registry.h"

namespace platform::scsi::detail {

namespace {

struct AttachedPort {
  std::map<std::uint8_t, std::shared_ptr<ScsiTarget>> targets;
  int openError = 0;
  bool detached = false;
};

std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

std::vector<std::shared_ptr<AttachedPort>>& Slots() {
  static std::vector<std::shared_ptr<AttachedPort>> slots;
  return slots;
}

class InProcessPort : public ScsiPort {
 public:
  explicit InProcessPort(std::shared_ptr<AttachedPort> attached) : attached(std::move(attached)) {}
  int Execute(std::uint8_t targetId, ScsiRequest& request) override {
    request.ClearResults();
    std::shared_ptr<ScsiTarget> target;
    {
      std::lock_guard guard(RegistryLock());
      if (!attached->detached) {
        const auto found = attached->targets.find(targetId);
        if (found != attached->targets.end()) target = found->second;
      }
    }
    if (!target) return request.systemError = ENODEV;
    request.initiator = reinterpret_cast<std::uintptr_t>(this);
    const std::uint32_t length = request.direction == DataDirection::kNone ? 0 : request.transferLength;
    if (const int error = target->Execute(request); error != 0) {
      request.transferred = 0;
      return request.systemError = error;
    }
    if (request.transferred > length) request.transferred = length;
    if (request.senseLength > request.sense.size())
      request.senseLength = static_cast<std::uint8_t>(request.sense.size());
    return 0;
  }

 private:
  std::shared_ptr<AttachedPort> attached;
};

}  // namespace

int AddAttachedPort(std::map<std::uint8_t, std::shared_ptr<ScsiTarget>> targets, int openError) {
  auto entry = std::make_shared<AttachedPort>();
  entry->targets = std::move(targets);
  entry->openError = openError;
  std::lock_guard guard(RegistryLock());
  auto& slots = Slots();
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (!slots[i]) {
      slots[i] = std::move(entry);
      return static_cast<int>(i);
    }
  slots.push_back(std::move(entry));
  return static_cast<int>(slots.size() - 1);
}

void RemoveAttachedPort(int slot) {
  std::lock_guard guard(RegistryLock());
  auto& slots = Slots();
  if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) return;
  auto& entry = slots[static_cast<std::size_t>(slot)];
  if (entry) entry->detached = true;
  entry.reset();
}

int OpenAttachedPort(int slot, std::unique_ptr<ScsiPort>& port) {
  std::lock_guard guard(RegistryLock());
  const auto& slots = Slots();
  if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size() || !slots[static_cast<std::size_t>(slot)])
    return ENOENT;
  const auto& entry = slots[static_cast<std::size_t>(slot)];
  if (entry->openError != 0) return entry->openError;
  port = std::make_unique<InProcessPort>(entry);
  return 0;
}

bool AttachedPortExists(int slot) {
  std::lock_guard guard(RegistryLock());
  const auto& slots = Slots();
  return slot >= 0 && static_cast<std::size_t>(slot) < slots.size() &&
         slots[static_cast<std::size_t>(slot)] != nullptr;
}

}  // namespace platform::scsi::detail
