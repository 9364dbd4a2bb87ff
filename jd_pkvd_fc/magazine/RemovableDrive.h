#pragma once
// The drive that holds a data magazine: its kind and the medium-removal lock. On Linux drives
// are mount points and nothing is locked or dismounted; tests put their own drive in.

#include <memory>
#include <string>

namespace jd_pkvd_fc {

class RemovableDrive {
 public:
  enum class Type { Unknown, Removable, Fixed, Optical };
  virtual ~RemovableDrive() = default;
  // The kind of drive that holds `path`.
  virtual Type GetDriveType(const std::string& path) = 0;
  // Sets or clears the medium-removal lock of that drive; true when the drive took it.
  virtual bool SetMediaRemoval(const std::string& path, bool prevent) = 0;
  // Asks the file system to lock, or to dismount, the volume of that drive; true when it did.
  virtual bool LockVolume(const std::string& path) = 0;
  virtual bool DismountVolume(const std::string& path) = 0;
};

// The drive stand-in of this platform: every path lies on a fixed drive, and the lock is
// never taken.
class MountedDrive : public RemovableDrive {
 public:
  Type GetDriveType(const std::string&) override { return Type::Fixed; }
  bool SetMediaRemoval(const std::string&, bool) override { return false; }
  bool LockVolume(const std::string&) override { return false; }
  bool DismountVolume(const std::string&) override { return false; }
};

}  // namespace jd_pkvd_fc
