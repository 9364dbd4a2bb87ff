#include "netconfig/adapters/AdapterMap.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/registry/registry.h"

namespace netconfig {
namespace reg = platform::registry;

namespace {

struct State {
  std::mutex mutex;
  AdapterSource source;
  AdapterMap map;
  std::unique_ptr<std::vector<AdapterRecord>> list;
};

State& state() {
  static State s;
  return s;
}

std::string RegistryText(const std::string& text) {
  return text.size() < kRegistryTextSize ? text : text.substr(0, kRegistryTextSize - 1);
}

}  // namespace

void SetAdapterSource(AdapterSource source) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.source = std::move(source);
  s.list.reset();
  s.map.clear();
}

std::optional<std::vector<AdapterRecord>> BuildAdapterMap() {
  State& s = state();
  AdapterSource source;
  {
    std::lock_guard lock(s.mutex);
    source = s.source;
  }
  auto list = source ? source() : ReadLiveAdapters();
  if (!list) return std::nullopt;
  AdapterMap map;
  for (const AdapterRecord& r : *list) map.emplace(r.name, r.description);
  reg::Key cards;
  if (reg::openKey(reg::Root::LocalMachine, kNetworkCardsKey, reg::Access::Read, cards) == reg::kSuccess) {
    std::vector<std::string> names;
    cards.subKeyNames(names);
    for (const std::string& n : names) {
      reg::Key card;
      if (reg::openKey(reg::Root::LocalMachine, std::string(kNetworkCardsKey) + "\\" + n,
                       reg::Access::Read, card) != reg::kSuccess)
        continue;
      std::string service, description;
      // An entry whose values cannot be read names no adapter.
      if (card.getString("ServiceName", service) != reg::kSuccess ||
          card.getString("Description", description) != reg::kSuccess)
        continue;
      map.emplace(RegistryText(service), RegistryText(description));
    }
  }
  std::lock_guard lock(s.mutex);
  s.map = std::move(map);
  return list;
}

bool EnsureAdapterMap() {
  State& s = state();
  {
    std::lock_guard lock(s.mutex);
    if (s.list) return true;
  }
  auto list = BuildAdapterMap();
  if (!list) return false;
  std::lock_guard lock(s.mutex);
  s.list = std::make_unique<std::vector<AdapterRecord>>(std::move(*list));
  return true;
}

bool CopyAdapterMap(AdapterMap& target) {
  if (!EnsureAdapterMap()) return false;
  State& s = state();
  std::lock_guard lock(s.mutex);
  for (const auto& entry : s.map) target.insert(entry);
  return true;
}

bool ReleaseAdapterList() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.list.reset();
  return true;
}

const std::vector<AdapterRecord>* AdapterList() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.list.get();
}

std::string FormatMacAddress(const AdapterRecord& record) {
  std::string text;
  char pair[4];
  for (size_t i = 0; i < record.hardware.size(); ++i) {
    std::snprintf(pair, sizeof pair, i + 1 < record.hardware.size() ? "%.2X-" : "%.2X",
                  record.hardware[i]);
    text += pair;
  }
  return text;
}

bool FindAdapterMac(const char* description, const char* ipAddress, char* buffer, uint32_t* size) {
  if (!size || !description || !ipAddress) return false;
  if (!EnsureAdapterMap()) return false;
  if (*size < 18) {
    *size = 18;
    return false;
  }
  State& s = state();
  std::lock_guard lock(s.mutex);
  for (const auto& entry : s.map) {
    if (entry.second != description) continue;
    for (const AdapterRecord& r : *s.list) {
      for (const std::string& ip : r.ipAddresses) {
        if (ip != ipAddress) continue;
        const std::string text = FormatMacAddress(r);
        const uint32_t needed = static_cast<uint32_t>(std::max<size_t>(3 * r.hardware.size(), 1));
        if (*size < needed || !buffer) {
          *size = needed;
          return false;
        }
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return true;
      }
    }
  }
  return false;
}

std::string AdapterNameOf(const std::string& description) {
  if (!EnsureAdapterMap()) return {};
  State& s = state();
  std::lock_guard lock(s.mutex);
  for (const auto& entry : s.map)
    if (entry.second == description) return entry.first;
  return {};
}

}  // namespace netconfig
