#pragma once
// A file-backed stand-in for the system registry: three roots (machine, classes, current user),
// keys addressed by backslash-separated paths, typed values. Key and value names compare
// case-insensitively and keep the spelling they were created with.
//
// Status codes follow the system's numbering so that callers can pass them on unchanged.
// A store file that does not read back completely (corrupt, truncated) is refused with
// kRegistryCorrupt by every call and is never overwritten.
// The store's folder is $TORMAVEX_REGISTRY_DIR, else $XDG_CONFIG_HOME/tormavex/registry/,
// else ~/.config/tormavex/registry/. Every change is written to a temporary file and renamed
// over the root's file, so a crash never leaves a half-written store.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

using Status = long;
inline constexpr Status kSuccess = 0;
inline constexpr Status kFileNotFound = 2;   // key or value missing
inline constexpr Status kAccessDenied = 5;   // write through a read-only key
inline constexpr Status kInvalidHandle = 6;
inline constexpr Status kInvalidParameter = 87;
inline constexpr Status kMoreData = 234;     // caller's buffer too small
inline constexpr Status kNoMoreItems = 259;  // end of an enumeration
inline constexpr Status kWriteFault = 29;    // the store could not be saved
inline constexpr Status kRegistryCorrupt = 1015;  // a store file that does not read back
inline constexpr Status kKeyDeleted = 1018;       // the open key was deleted meanwhile
inline constexpr Status kUnsupportedType = 1630;  // typed helper on a value of another type

enum class Root { LocalMachine, ClassesRoot, CurrentUser };

enum class ValueType : uint32_t {
  None = 0,
  String = 1,        // REG_SZ: text with its terminating zero in the data
  ExpandString = 2,  // REG_EXPAND_SZ
  Binary = 3,        // REG_BINARY
  Dword = 4,         // REG_DWORD, little-endian 4 bytes
  MultiString = 7,   // REG_MULTI_SZ
  Qword = 11,        // REG_QWORD, little-endian 8 bytes
};

enum class Access { Read, ReadWrite };

struct Value {
  ValueType type = ValueType::None;
  std::vector<uint8_t> data;
};

// Folder that holds the store (created on first write).
std::string storeFolder();
// Full name of the file that holds one root inside storeFolder().
std::string storeFile(Root root);
// A short English description of a status, for logs and test messages.
const char* statusText(Status status);

// One open key. Cheap to hold; every read sees the store as it is on disk at the time.
class Key {
 public:
  struct State;  // the key's place in the store; defined by the implementation

  Key() = default;
  bool isOpen() const { return root_ != nullptr; }
  const std::string& path() const;

  // RegQueryValueEx semantics: with data null, only type and size are returned. With data,
  // *size is the buffer's size on entry; a too small buffer gives kMoreData and the needed size.
  Status queryValue(std::string_view name, ValueType* type, void* data, uint32_t* size) const;
  Status getValue(std::string_view name, Value& out) const;
  Status setValue(std::string_view name, ValueType type, const void* data, uint32_t size);
  Status deleteValue(std::string_view name);

  // Typed helpers. A value of another type gives kUnsupportedType. Every call on a key that
  // was deleted after it was opened gives kKeyDeleted.
  Status getString(std::string_view name, std::string& out) const;  // String/ExpandString only
  Status getDword(std::string_view name, uint32_t& out) const;      // Dword only
  Status setString(std::string_view name, std::string_view text);
  Status setDword(std::string_view name, uint32_t value);
  Status setQword(std::string_view name, uint64_t value);

  // Names of direct sub-keys and of values, in creation order.
  Status subKeyNames(std::vector<std::string>& out) const;
  Status valueNames(std::vector<std::string>& out) const;

 private:
  friend Status openKey(Root, std::string_view, Access, Key&);
  friend Status createKey(Root, std::string_view, Key&);
  std::shared_ptr<State> root_;
};

// Opens an existing key (kFileNotFound when it is missing). An empty sub-key opens the root.
Status openKey(Root root, std::string_view subKey, Access access, Key& out);
// Opens a key for writing, creating it and its parents when missing.
Status createKey(Root root, std::string_view subKey, Key& out);
// Deletes a key and everything below it.
Status deleteKeyTree(Root root, std::string_view subKey);

}  // namespace platform::registry
