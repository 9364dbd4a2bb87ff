#include "zelov56/TypeLibrary.h"

#include <algorithm>

#include "zelov56/ZeloV5Ids.h"
#include "zelov56/ZeloV6Ids.h"

namespace zelov56 {

namespace {

constexpr const char* kJapaneseMethod = "\xE3\x83\xA1\xE3\x82\xBD\xE3\x83\x83\xE3\x83\x89";  // メソッド
constexpr const char* kJapaneseProperty = "\xE3\x83\x97\xE3\x83\xAD\xE3\x83\x91\xE3\x83\x86\xE3\x82\xA3";  // プロパティ

bool Listed(platform::com::DISPID id, const std::vector<platform::com::DISPID>& ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::vector<platform::com::DISPID> Range(platform::com::DISPID first, platform::com::DISPID last) {
  std::vector<platform::com::DISPID> ids;
  for (platform::com::DISPID id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

}  // namespace

std::string ZeloTypeLibrary::MemberHelp(platform::com::DISPID id, const std::string& member,
                                        bool property) const {
  const bool japanese = Listed(id, japaneseMembers);
  const char* word = property ? (japanese ? kJapaneseProperty : "property") : (japanese ? kJapaneseMethod : "methods");
  return std::string(word) + " " + member;
}

std::string ZeloTypeLibrary::EventHelp(platform::com::DISPID id) const {
  const auto& names = EventNames();
  if (id < 1 || id > static_cast<platform::com::DISPID>(names.size())) return {};
  return std::string(Listed(id, japaneseEvents) ? kJapaneseMethod : "methods") + " " + names[size_t(id - 1)];
}

const std::vector<std::string>& ZeloTypeLibrary::EventNames() {
  static const std::vector<std::string> names = {
      "Connected",  "Disconnected", "InqAllEnd",  "CommandEnd",  "RecStarted",      "RecEnded",
      "ModeChanged", "ParameterChanged", "FrameChanged", "LiveRedraw", "SaveStarted", "Saving",
      "SaveEnd",    "DrpError",     "DrpWarning", "AttentionInqEnd", "ArmStarted", "Transfered",
      "FcStart",    "FcEnd",        "FcIng",      "FcPtrate"};
  return names;
}

std::vector<platform::com::RegistryEntry> ZeloTypeLibrary::RegistryEntries() const {
  using platform::com::KeyRemoval;
  using platform::com::RegistryEntry;
  const std::string lib = libId.toString();
  RegistryEntry version{"1.0", KeyRemoval::Normal, help, {}, {}};
  RegistryEntry locale{"0", KeyRemoval::Normal, std::nullopt, {}, {}};
  locale.subKeys.push_back(RegistryEntry{"linux", KeyRemoval::Normal, std::string("%MODULE%"), {}, {}});
  version.subKeys.push_back(locale);
  version.subKeys.push_back(RegistryEntry{"FLAGS", KeyRemoval::Normal, std::string("0"), {}, {}});
  RegistryEntry library{lib, KeyRemoval::Normal, std::nullopt, {}, {version}};
  RegistryEntry typeLibs{"TypeLib", KeyRemoval::NoRemove, std::nullopt, {}, {library}};
  RegistryEntry interfaces{"Interface", KeyRemoval::NoRemove, std::nullopt, {}, {}};
  for (const auto& [iid, name] : {std::pair{interfaceIid, interfaceName}, std::pair{eventsIid, eventsName}}) {
    RegistryEntry key{iid.toString(), KeyRemoval::ForceRemove, name, {}, {}};
    key.subKeys.push_back(RegistryEntry{"TypeLib", KeyRemoval::Normal, lib, {{"Version", "1.0"}}, {}});
    interfaces.subKeys.push_back(key);
  }
  return {typeLibs, interfaces};
}

const ZeloTypeLibrary& ZeloTypeLibrary::V6() {
  static const ZeloTypeLibrary library{"ZeloV6Lib",          LIBID_ZeloV6Lib,        "ZeloV6 1.0 Type Library",
                                       "IZeloV6Ctrl",        IID_IZeloV6Ctrl,        "_IZeloV6CtrlEvents",
                                       DIID__IZeloV6CtrlEvents, {}, {}};
  return library;
}

const ZeloTypeLibrary& ZeloTypeLibrary::V5() {
  static const ZeloTypeLibrary library = [] {
    ZeloTypeLibrary l{"ZeloV5Lib",   LIBID_ZeloV5Lib,        "ZeloV5 1.0 Type Library",
                      "IZeloV5Ctrl", IID_IZeloV5Ctrl,        "_IZeloV5CtrlEvents",
                      DIID__IZeloV5CtrlEvents, Range(24, 72), Range(19, 22)};
    l.japaneseMembers.push_back(75);
    return l;
  }();
  return library;
}

}  // namespace zelov56
