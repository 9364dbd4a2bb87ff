#pragma once
// The type library of a camera server, as this platform keeps it: the library's and the two
// interfaces' identities and help texts, the help text of every member and event, and the keys
// the server registers for it (TypeLib\{LIBID}\1.0 with the library's path, and each
// interface's key naming the library).

#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/guid.h"
#include "platform/com/registrar.h"

namespace zelov56 {

struct ZeloTypeLibrary {
  std::string name;  // "ZeloV5Lib"
  platform::com::Guid libId;
  std::string help;  // "ZeloV5 1.0 Type Library"
  std::string interfaceName;  // "IZeloV5Ctrl"
  platform::com::IID interfaceIid;
  std::string eventsName;  // "_IZeloV5CtrlEvents"
  platform::com::IID eventsIid;
  // Members and events whose help text begins with the Japanese word for method or property.
  std::vector<platform::com::DISPID> japaneseMembers;
  std::vector<platform::com::DISPID> japaneseEvents;

  std::string InterfaceHelp() const { return interfaceName + " Interface"; }
  std::string EventsHelp() const { return eventsName + " Interface"; }
  // "methods <name>" or "property <name>" (the Japanese word first for the listed dispids).
  std::string MemberHelp(platform::com::DISPID id, const std::string& member, bool property) const;
  // "methods <name>" of an event by its dispid (1 to 22); empty for another dispid.
  std::string EventHelp(platform::com::DISPID id) const;
  // The events by dispid (1 to 22).
  static const std::vector<std::string>& EventNames();
  // The keys registered under HKEY_CLASSES_ROOT for the library and its two interfaces.
  std::vector<platform::com::RegistryEntry> RegistryEntries() const;

  static const ZeloTypeLibrary& V6();
  static const ZeloTypeLibrary& V5();
};

}  // namespace zelov56
