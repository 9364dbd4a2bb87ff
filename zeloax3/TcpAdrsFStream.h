#pragma once
// The reader of the camera address file (the node file): one camera node a line, its fields
// separated by commas: nickname, device type, camera ID, address and, for the unit codes only,
// the head number (CID). The main program writes the file each time it connects its cameras;
// the control only reads it, while the node manager is being built.
//
// Rules of a line: blanks and tabs are dropped wherever they stand, a '#' ends the fields, the
// characters after a fifth comma are dropped, and a line that is empty or begins with '#' or
// ';' carries no node. A line holds at most kMaxLine characters: a longer one gives its first
// kMaxLine characters, the rest of it is skipped (and noted), and reading goes on with the next
// line.

#include <cstddef>
#include <fstream>
#include <istream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"
#include "zeloax3/Threads/ConnectionNode.h"
#include "zeloax3/Threads/ZeloControlSite.h"

namespace zeloax3 {

// Raised when the file cannot be named or opened: code 0, the system's last error, the text
// "TcpAdrsFStream"; `reason` says which (the missing value, or the file that cannot be opened).
class TcpAdrsFileError : public ulvo::ulvoException {
 public:
  TcpAdrsFileError(const char* file, int line, int osError, std::string reason = {})
      : ulvoException(file, line, 0, osError, "TcpAdrsFStream"), reason(std::move(reason)) {}
  std::string reason;
};

class TcpAdrsFStream : public CZeloNodeReader {
 public:
  static constexpr std::size_t kMaxLine = 255;
  // The key and value that name the file (under HKEY_LOCAL_MACHINE).
  static constexpr const char* kKey = "SOFTWARE\\VEY\\ZELO_V3";
  static constexpr const char* kValue = "S/NFile";
  // The device types whose fifth field (the head number) is kept.
  static bool IsUnitCode(const std::string& deviceType);

  // Opens the file named by the registry, for reading only. Throws ulvo::RegError when the key
  // cannot be opened, TcpAdrsFileError when the value cannot be read or the file not opened.
  TcpAdrsFStream();
  // Reads from a stream the caller made (tests, the fuzz target).
  explicit TcpAdrsFStream(std::unique_ptr<std::istream> in);

  // The next line that may carry a node (lines beginning with '#' or ';' are passed over);
  // false when nothing is left to read.
  bool ReadLine(std::string& line);
  // Empties the five texts of the record and fills them from the next line (the reachable flag
  // stays); false when nothing is left to read. A line without an address leaves the address
  // empty: it is no node.
  bool ReadNode(CZeloConnectionNode& node) override;
  // Fills one record from one line by the rules above.
  static void ParseLine(const std::string& line, CZeloConnectionNode& node);

  bool eof() const { return in_->eof(); }
  bool fail() const { return in_->fail(); }
  // One text per over-long line that was cut ("line %d: %zu characters, the rest skipped").
  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  std::unique_ptr<std::istream> in_;
  std::vector<std::string> notes_;
  int lineNumber_ = 0;
};

}  // namespace zeloax3
