#pragma once
// The control's machine-wide settings: the key "SOFTWARE\VEY\ZELO_V3" below HKEY_LOCAL_MACHINE
// with one sub key per channel kind, the reader of each key, and the table of every 32-bit
// value the channels read with its default.
//
// Reading rule of every channel value: start from the default, open the key (a key that
// cannot be opened gives the default), read the value, close the key. A value is read whatever
// its type: its bytes (at most four) are the number, as a 32-bit little-endian read gives them;
// a missing value, or one longer than four bytes, keeps the default. Nothing here writes the
// registry.

#include <cstdint>
#include <string>

#include "ulvolib/Utility/winregs.h"

namespace zeloax3 {

inline constexpr const char* kZeloV3Key = "SOFTWARE\\VEY\\ZELO_V3";
inline constexpr const char* kSccKey = "SOFTWARE\\VEY\\ZELO_V3\\SCC";
inline constexpr const char* kSioKey = "SOFTWARE\\VEY\\ZELO_V3\\SIO";
inline constexpr const char* kCtlpKey = "SOFTWARE\\VEY\\ZELO_V3\\CTLP";
inline constexpr const char* kDatapKey = "SOFTWARE\\VEY\\ZELO_V3\\DATAP";
inline constexpr const char* kRmcKey = "SOFTWARE\\VEY\\ZELO_V3\\RMC";
inline constexpr const char* kYcKey = "SOFTWARE\\VEY\\ZELO_V3\\YC";
inline constexpr const char* kAviDownloadKey = "SOFTWARE\\vey\\AVI_DOWNLOAD";

// A key of the control opened for reading; throws ulvo::RegError when it cannot be opened.
class CZeloReg : public ulvo::CRreg {
 public:
  explicit CZeloReg(const char* subKey = kZeloV3Key) : CRreg(subKey) {}

  // A text value without its terminating zero; `text` is left as it was when it cannot be read.
  ulvo::RegStatus QueryText(const char* name, std::string& text);
};

// The readers of the channel keys; each only names the key it opens.
class CZeloSccReg : public CZeloReg {
 public:
  CZeloSccReg() : CZeloReg(kSccKey) {}
};
class CZeloSioReg : public CZeloReg {
 public:
  CZeloSioReg() : CZeloReg(kSioKey) {}
};
class CZeloCtlpReg : public CZeloReg {
 public:
  CZeloCtlpReg() : CZeloReg(kCtlpKey) {}
};
class CZeloDatapReg : public CZeloReg {
 public:
  CZeloDatapReg() : CZeloReg(kDatapKey) {}
};
class CZeloRmcReg : public CZeloReg {
 public:
  CZeloRmcReg() : CZeloReg(kRmcKey) {}
};
class CZeloYcReg : public CZeloReg {
 public:
  CZeloYcReg() : CZeloReg(kYcKey) {}
};

// One 32-bit value of the table below.
struct ZeloRegValue {
  const char* key;
  const char* name;
  std::uint32_t defaultValue;
};

// Every 32-bit value the channels, the thread managers and the node manager read, with its
// default (the switches of the root key read into one shared value are listed with 0).
extern const ZeloRegValue kZeloRegValues[];
extern const std::size_t kZeloRegValueCount;

// The table's default of a value; 0 for a value the table does not list.
std::uint32_t ZeloRegDefault(const char* key, const char* name);
// The value read by the reading rule, its default taken from the table.
std::uint32_t ReadZeloDword(const char* key, const char* name);
// The same with a default of the caller's.
std::uint32_t ReadZeloDword(const char* key, const char* name, std::uint32_t defaultValue);
// A keep-alive interval stored in minutes, in milliseconds; 0, a missing value or a key that
// cannot be opened give ulvo::INFINITE (no keep-alive).
std::uint32_t ReadKeepAliveInterval(const char* name);

}  // namespace zeloax3
