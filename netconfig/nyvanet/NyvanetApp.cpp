#include "netconfig/nyvanet/NyvanetApp.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "netconfig/adapters/AdapterMap.h"
#include "netconfig/nyvanet/BackupFile.h"
#include "netconfig/nyvanet/DlgNicSelect.h"
#include "netconfig/nyvanet/InterfaceMtu.h"
#include "netconfig/nyvanet/Strings.h"
#include "netconfig/portalis/Portalis.h"
#include "platform/window/MessageBox.h"

namespace nyvanet {
namespace win = platform::window;

namespace {

constexpr uint32_t kMacBufferSize = 18;

std::string Formatted(int id, const std::string& a, const std::string& b = {}) {
  const std::string format = Text(id);
  std::string out;
  bool first = true;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      out += first ? a : b;
      first = false;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

// The MTU the adapter of that description has now; -1 when it is not known.
int32_t LiveMtu(const std::string& description) {
  const std::string name = netconfig::AdapterNameOf(description);
  if (const auto* list = netconfig::AdapterList(); list && !name.empty())
    for (const auto& a : *list)
      if (a.name == name) return a.mtu;
  return -1;
}

// Sets an adapter's MTU on the system; a failure is shown and the run goes on.
void ApplyMtu(const std::string& description, int mtu) {
  const std::string name = netconfig::AdapterNameOf(description);
  if (name.empty()) return;  // no live adapter of that description
  std::string message;
  switch (SetInterfaceMtu(name, mtu, message)) {
    case MtuResult::Set:
      return;
    case MtuResult::NameRefused:
      win::messageBox(Formatted(kNameRefused, name), Text(kCaption), win::MB_ICONINFORMATION);
      return;
    case MtuResult::ToolMissing:
      win::messageBox(Formatted(kIpMissing, name), Text(kCaption), win::MB_ICONINFORMATION);
      return;
    case MtuResult::ToolFailed:
      win::messageBox(Formatted(kMtuNotSet, name, message), Text(kCaption), win::MB_ICONINFORMATION);
      return;
  }
}

struct BoardTexts {
  std::vector<char> name, ip, mask, gateway;
};

}  // namespace

bool IsUnsupportedWindows() { return false; }
bool IsWindows2000OrOlder() { return false; }
bool IsVistaOrLater() { return true; }

std::string UsageText() { return Text(kUsage); }

bool CNyvanetApp::InitInstance(const DialogRunner& run) {
  unsupportedWindows = IsUnsupportedWindows();
  windows2000 = IsWindows2000OrOlder();

  uint32_t needed = 0;
  const int32_t count = GetNicBoardID(nullptr, 0, &needed);
  if (count <= 0) {
    win::messageBox(Text(kNoBoard), Text(kCaption), win::MB_ICONINFORMATION);
    return false;
  }
  std::vector<int16_t> ids(needed / 2);
  GetNicBoardID(ids.data(), static_cast<uint32_t>(ids.size() * 2), &needed);
  CDlgNicSelect dlg;
  dlg.windows2000 = windows2000;
  std::vector<std::unique_ptr<BoardTexts>> texts;
  std::vector<int16_t> previous;
  for (const int16_t id : ids) {
    NicBoardInfo info{};
    info.size = sizeof(NicBoardInfo);
    info.version = NIC_BOARD_INFO_VERSION;
    auto t = std::make_unique<BoardTexts>();
    if (GetNicBoardInfo(id, &info) == 0) {
      t->name.resize(info.nameNeeded);
      t->ip.resize(info.ipNeeded);
      t->mask.resize(info.maskNeeded);
      t->gateway.resize(info.gatewayNeeded);
      info.name = t->name.data();
      info.nameCapacity = info.nameNeeded;
      info.ipAddress = t->ip.data();
      info.ipCapacity = info.ipNeeded;
      info.subnetMask = t->mask.data();
      info.maskCapacity = info.maskNeeded;
      info.gateway = t->gateway.data();
      info.gatewayCapacity = info.gatewayNeeded;
      GetNicBoardInfo(id, &info);
    } else {
      info.mtu = -1;  // keeps the lists in step: an empty row
    }
    dlg.boards.push_back(info);
    texts.push_back(std::move(t));
    // Every board has exactly one state; an unreadable value counts as not set.
    int16_t value = windows2000 ? GetNicBoardTcpDelAckTicks(id) : GetNicTcpAckFrequency(id);
    if (value < -1) value = -1;
    dlg.states.push_back(value);
    previous.push_back(value);
  }

  const bool vista = IsVistaOrLater();
  // A backup file that cannot be taken is told before anything is chosen, and not used.
  std::string backupPath;
  const int damage = BackupFileDamage(backupPath);
  if (damage != kDamageNone)
    win::messageBox(Formatted(kBackupDamaged, backupPath, Text(damage)), Text(kCaption), win::MB_ICONWARNING);
  dlg.OnInitDialog();
  const int result = run ? run(dlg) : dlg.exec();
  if (unsupportedWindows || result != QDialog::Accepted) return false;

  BackupMap backup;
  std::vector<std::string> macs;
  // The MTUs the system gave the adapters tuned by an earlier run, before this run's backup:
  // the backup's, else the record in the registry store.
  std::map<std::string, int32_t> systemMtus = damage == kDamageNone ? ReadSystemMtus() : std::map<std::string, int32_t>{};
  systemMtus.merge(ReadSystemMtuRecord());
  for (size_t i = 0; i < ids.size(); ++i) {
    const int16_t id = ids[i];
    const int16_t state = i < dlg.states.size() ? dlg.states[i] : -1;
    int32_t written;
    if (windows2000) {
      written = SetNicBoardTcpDelAckTicks(id, state);
    } else {
      written = SetNicTcpAckFrequency(id, state);
      if (vista) DelNicBoardTcpDelAckTicks(id);
    }
    if (written != 0 && written != -2) {
      std::string message;
      if (FormatSystemMessage(written, message))
        win::messageBox(message, Text(kCaption), win::MB_ICONINFORMATION);
    }
    const NicBoardInfo& info = dlg.boards[i];
    const std::string description = info.name ? info.name : "";
    // A ticked board's MTU: the backup file's override, or the camera MTU when it gives none.
    // The board values hold 16 bits, so a larger override is refused rather than cut.
    int32_t mtu = -1;
    if (state != -1) {
      mtu = damage == kDamageNone ? ReadMtuOverride(id) : -1;
      if (mtu > kMaxMtuOverride) {
        win::messageBox(Formatted(kMtuOutOfRange, std::to_string(mtu), description), Text(kCaption),
                        win::MB_ICONINFORMATION);
        mtu = -1;
      }
      if (mtu < 0) mtu = kDefaultCameraMtu;
    }
    SetNicBoardMTU(id, static_cast<int16_t>(mtu));
    char mac[kMacBufferSize] = {};
    uint32_t size = kMacBufferSize;
    const bool found =
        netconfig::FindAdapterMac(description.c_str(), info.ipAddress ? info.ipAddress : "", mac, &size);
    // An adapter tuned before (its MTU value set) keeps the system's MTU the earlier run noted;
    // one not tuned before has the system's own MTU now.
    int32_t systemMtu = -1;
    if (info.mtu == -1) {
      systemMtu = LiveMtu(description);
    } else if (found) {
      const auto known = systemMtus.find(mac);
      if (known != systemMtus.end()) systemMtu = known->second;
    }
    if (state != -1)
      ApplyMtu(description, mtu);
    else if (info.mtu != -1)  // untuned again: the system's MTU back
      ApplyMtu(description, systemMtu > 0 ? systemMtu : kDefaultEthernetMtu);

    if (found) {
      backup.emplace(mac, BackupInfo(previous[i], info.mtu, systemMtu));
      if (state != -1) macs.emplace_back(mac);
    }
  }
  // The damaged file is kept beside the new one, which is written whole.
  std::error_code ec;
  if (damage != kDamageNone) std::filesystem::rename(backupPath, backupPath + ".damaged", ec);
  WriteBackupFile(backup);
  WriteSystemMtuRecord(backup);
  WriteNicList(macs);
  return false;
}

}  // namespace nyvanet
