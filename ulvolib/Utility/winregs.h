#pragma once
// Registry key classes of the utility library. A CReg opens its key when it is constructed
// (throwing RegError when the key cannot be opened) and closes it when it is destroyed;
// CRreg reads text and number values, CRWReg reads them with type checks and writes them.
// Every call returns the registry's status (0 on success).

#include <cstdint>
#include <string>

#include "platform/registry/registry.h"
#include "ulvolib/Utility/ulvoException.h"

namespace ulvo {

using RegRoot = platform::registry::Root;
using RegAccess = platform::registry::Access;
using RegStatus = platform::registry::Status;

// The registry roots under their usual names.
inline constexpr RegRoot HKEY_LOCAL_MACHINE = RegRoot::LocalMachine;
inline constexpr RegRoot HKEY_CLASSES_ROOT = RegRoot::ClassesRoot;
inline constexpr RegRoot HKEY_CURRENT_USER = RegRoot::CurrentUser;
// Access rights a key is opened with.
inline constexpr RegAccess KEY_READ = RegAccess::Read;
inline constexpr RegAccess KEY_ALL_ACCESS = RegAccess::ReadWrite;

class CReg {
 public:
  // Opens `subKey` below `root`; throws RegError (osError = the status of the open) on failure.
  CReg(const char* subKey, RegRoot root, RegAccess access);
  virtual ~CReg();
  CReg(const CReg&) = delete;
  CReg& operator=(const CReg&) = delete;

  // The text and number readers every key class provides.
  virtual RegStatus ReadText(const char* name, std::string& text) = 0;
  virtual RegStatus ReadNumber(const char* name, uint32_t& value) = 0;

 protected:
  platform::registry::Key key;
};

// A key opened for reading. Neither reader tests the value's type.
class CRreg : public CReg {
 public:
  explicit CRreg(const char* subKey, RegRoot root = HKEY_LOCAL_MACHINE,
                 RegAccess access = KEY_READ);

  // Sizes `text` to the value's size (the terminating zero of a string value included, so it
  // is the text's last byte) and reads the value into it. On a failed size query `text` is
  // left as it was.
  RegStatus QueryString(const char* name, std::string& text);
  // Reads at most 4 bytes of the value into `value`.
  RegStatus QueryDword(const char* name, uint32_t& value);
  RegStatus QueryDWORD(const char* name, uint32_t& value) { return QueryDword(name, value); }

  RegStatus ReadText(const char* name, std::string& text) override;
  RegStatus ReadNumber(const char* name, uint32_t& value) override;
};

// A key opened for reading and writing.
class CRWReg : public CReg {
 public:
  explicit CRWReg(const char* subKey, RegRoot root = HKEY_LOCAL_MACHINE,
                  RegAccess access = KEY_ALL_ACCESS);

  // Assigns `text` only for a string value (REG_SZ) shorter than 16384 bytes.
  RegStatus ReadString(const char* name, std::string& text);
  // Assigns `value` only for a 32-bit number value (REG_DWORD).
  RegStatus ReadDword(const char* name, uint32_t& value);
  RegStatus WriteString(const char* name, const std::string& text);
  RegStatus WriteDword(const char* name, uint32_t value);

  RegStatus ReadText(const char* name, std::string& text) override;
  RegStatus ReadNumber(const char* name, uint32_t& value) override;
};

}  // namespace ulvo
