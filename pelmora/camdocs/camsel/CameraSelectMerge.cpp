// The found-camera merge of the camera selection: the registered table's working order, the
// QV and WK cameras of the camera servers' searches, the JD camera search of the discovery
// server and the echo probe of the VOKA Eye cameras.
#include <future>

#include "common/CameraModels.h"
#include "findkelv/FindDeviceTable.h"
#include "findkelv/FindKelvIds.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/probes/Icmp.h"
#include "platform/com/variant.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

namespace {

namespace com = platform::com;

std::string CamSelHeadModelCode(int32_t kind) {
  switch (kind) {
    case 2: return "P1V1";
    case 3: return "P2V2";
    case 4: return "B1S4";
    default: return std::string();
  }
}

// One merge for the records of both camera servers.
template <typename Record>
void MergeServerDevices(const std::vector<Record>& found, const CTormavexJdTbl& registered, CTormavexJdTbl& merged) {
  for (const Record& rec : found) {
    const std::string cidText = std::to_string(rec.cameraId);
    const std::string idText = rec.headValue != -1 ? std::to_string(rec.headValue) : std::string();
    const bool available = rec.status == 0;
    const std::string model = TrimText(CamSelHeadModelCode(rec.headKind));
    const std::string type = TrimText(rec.deviceType);
    const CTormavexJdtblParam* match = nullptr;
    if (rec.headNumber >= 1) {
      for (const auto& e : registered.entries)
        if (e.devType == model && e.cid == idText) {
          match = &e;
          break;
        }
    }
    if (match == nullptr) {
      for (const auto& e : registered.entries)
        if (e.cid == cidText && e.devType == type) {
          match = &e;
          break;
        }
    }
    const std::string name = match ? match->name : CCameraSelect::ComposeNickname(rec.deviceType, cidText);
    CTormavexJdtblParam entry(name, rec.deviceType, rec.address, cidText, 1, available ? 1 : 0, rec.headNumber,
                              idText);
    entry.SetHeadKind(rec.headKind);
    merged.entries.push_back(std::move(entry));
  }
}

}  // namespace

std::string CCameraSelect::ComposeNickname(const std::string& devType, const std::string& cid) {
  std::string name = devType;
  if (cid.size() < 4) name.append(4 - cid.size(), '0');
  name += cid;
  // The name later begins file names: what a base name may not hold becomes "_".
  for (char& c : name)
    if (!ulvo::IsValidBaseName(std::string_view(&c, 1)) || static_cast<unsigned char>(c) < 32) c = '_';
  return name;
}

void CCameraSelect::SortRegisteredTable(CTormavexJdTbl& table) {
  const std::vector<CTormavexJdtblParam> copy = table.entries;
  table.entries.clear();
  const std::function<bool(const CTormavexJdtblParam&)> passes[] = {
      [](const CTormavexJdtblParam& e) { return e.IsVokaModel(); },
      [](const CTormavexJdtblParam& e) { return e.IsQvSeries() || e.IsHeadModel(); },
      [](const CTormavexJdtblParam& e) { return e.IsWkSeries(); },
      [](const CTormavexJdtblParam& e) { return e.IsJdSeries() && !IsZrCode(e.devType); },
      [](const CTormavexJdtblParam& e) { return e.IsJdSeries() && IsZrCode(e.devType); },
  };
  std::vector<bool> taken(copy.size(), false);
  for (const auto& pass : passes) {
    for (size_t i = 0; i < copy.size(); ++i) {
      if (taken[i] || !pass(copy[i])) continue;
      taken[i] = true;
      table.entries.push_back(copy[i]);
    }
  }
}

void CCameraSelect::MergeV5Devices(const std::vector<CZeloV5Device>& found, const CTormavexJdTbl& registered,
                                   CTormavexJdTbl& merged) {
  MergeServerDevices(found, registered, merged);
}

void CCameraSelect::MergeV6Devices(const std::vector<CZeloV6Device>& found, const CTormavexJdTbl& registered,
                                   CTormavexJdTbl& merged) {
  MergeServerDevices(found, registered, merged);
}

void CCameraSelect::FindJdCameras(const CTormavexJdTbl& registered, CTormavexJdTbl& merged) {
  std::vector<const CTormavexJdtblParam*> jd;
  for (const auto& e : registered.entries)
    if (e.IsJdSeries()) jd.push_back(&e);
  if (jd.empty()) return;

  // The device table: one record per JD camera and a record of zeros at the end. The server
  // may rewrite an address text in place, so each text has a buffer of its own that lives
  // until the search has returned.
  std::vector<findkelv::FindDeviceEx> records(jd.size() + 1);
  std::vector<std::vector<char>> texts;
  texts.reserve(jd.size() * 3);
  auto own = [&texts](const std::string& s) {
    texts.emplace_back(s.begin(), s.end());
    texts.back().push_back('\0');
    return texts.back().data();
  };
  for (size_t i = 0; i < jd.size(); ++i) {
    records[i].deviceType = own(jd[i]->devType);
    records[i].serialNumber = own(jd[i]->cid);
    records[i].address = own(jd[i]->ipAddress);
    // Not found until the server says otherwise (also when no search runs).
    records[i].status = findkelv::kStatusUndecided;
  }
  if (finder_.isAttached()) {
    try {
      const com::Variant retry = finder_.getProperty(findkelv::DISPID_MaxRetry);
      const com::Variant timeout = finder_.getProperty(findkelv::DISPID_TimeOutValue);
      finder_.setProperty(findkelv::DISPID_ConnectionType, com::Variant(int32_t{settings_.connectJdType}));
      finder_.setProperty(findkelv::DISPID_MaxRetry, retry);
      finder_.setProperty(findkelv::DISPID_TimeOutValue, timeout);
      finder_.call(findkelv::DISPID_StartFindEx, {com::Variant::fromPointer(records.data())});
    } catch (const std::exception& e) {
      platform::window::messageBox(e.what(), {}, platform::window::MB_OK | platform::window::MB_ICONERROR, static_cast<QWidget*>(this));
    }
  }
  for (size_t i = 0; i < jd.size(); ++i) {
    const findkelv::FindDeviceEx& r = records[i];
    const std::string address = r.address ? r.address : "";
    const std::string type = r.deviceType ? r.deviceType : "";
    const std::string cid = r.serialNumber ? r.serialNumber : "";
    // Named after the first registered JD camera with this camera's texts as registered: the
    // server may have rewritten the record's address into its canonical form.
    std::string name;
    for (const auto& e : registered.entries)
      if (e.IsJdSeries() && e.ipAddress == jd[i]->ipAddress && e.devType == jd[i]->devType && e.cid == jd[i]->cid) {
        name = e.name;
        break;
      }
    merged.entries.emplace_back(name, type, address, cid, 1, r.status == findkelv::kStatusFound ? 1 : 0,
                                r.headCount, "");
  }
}

void CCameraSelect::PingVokaCameras(const CTormavexJdTbl& registered, CTormavexJdTbl& merged) {
  // The cameras are probed at once, each with an echo socket of its own; the entries keep the
  // table's order.
  std::vector<CTormavexJdtblParam> cameras;
  std::vector<std::future<bool>> answers;
  for (const auto& e : registered.entries) {
    if (!e.IsVokaModel()) continue;
    cameras.push_back(e);
    std::unique_ptr<CIcmp> icmp = makeIcmp ? makeIcmp() : std::make_unique<CIcmp>();
    answers.push_back(std::async(std::launch::async, [icmp = std::move(icmp), address = e.ipAddress]() {
      if (!icmp || !icmp->Open(kVokaEchoTimeoutMs, kVokaEchoTimeoutMs)) return false;
      return icmp->Ping(address, kVokaEchoTries, kVokaEchoTimeoutMs);
    }));
  }
  for (size_t i = 0; i < cameras.size(); ++i) {
    cameras[i].reachable = answers[i].get() ? 1 : 0;
    merged.entries.push_back(cameras[i]);
  }
}

void CCameraSelect::MergeFoundCameras(const std::vector<CZeloV5Device>& v5, const std::vector<CZeloV6Device>& v6,
                                      const CTormavexJdTbl& registered, CTormavexJdTbl& merged) {
  MergeV5Devices(v5, registered, merged);
  MergeV6Devices(v6, registered, merged);
  FindJdCameras(registered, merged);
  PingVokaCameras(registered, merged);
}

int CCameraSelect::IconIndex(const CTormavexJdtblParam& e) {
  const bool found = e.reachable == 1;
  if (e.IsJdSeries()) return e.camNo > 1 ? (found ? 4 : 5) : (found ? 0 : 1);
  if (e.IsQvSeries()) {
    switch (e.headKind) {
      case 2: return found ? 8 : 9;
      case 3: return found ? 10 : 11;
      case 4: return found ? 12 : 13;
      default: break;
    }
    if (e.camNo == -1 || e.headKind == 1) return found ? 6 : 7;
    return 18;
  }
  if (e.IsWkSeries()) return found ? 16 : 17;
  if (e.IsVokaModel()) return found ? 14 : 15;
  return found ? 2 : 3;
}

int CCameraSelect::CompareRows(const CTormavexJdtblParam& a, const CTormavexJdtblParam& b) {
  const bool foundA = a.reachable == 1, foundB = b.reachable == 1;
  if (foundA != foundB) return foundA ? -1 : 1;
  const bool qvA = a.IsQvSeries(), qvB = b.IsQvSeries();
  const bool jdA = a.IsJdSeries(), jdB = b.IsJdSeries();
  if ((qvA || jdA) && (qvB || jdB)) {
    if (qvA && jdB) return -1;
    if (jdA && qvB) return 1;
    return 0;
  }
  if (qvA || jdA) return -1;
  if (qvB || jdB) return 1;
  return 0;
}

bool CCameraSelect::IsJdUnitEntry(const CTormavexJdtblParam& e) { return e.IsJdSeries() && IsZr5UnitCode(e.devType); }

}  // namespace pelmora
