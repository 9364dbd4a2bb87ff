#pragma once
// Base of every parameter file that one object loads and saves as a whole.

#include <string>

namespace ulvo {

class CParamFile {
 public:
  CParamFile() = default;
  CParamFile(const CParamFile&) = default;
  CParamFile& operator=(const CParamFile&) = default;
  virtual ~CParamFile() = default;

  // Puts every value back to its default.
  virtual void Reset() = 0;
  // Writes all values to `path`; true on success.
  virtual bool Save(const std::string& path) = 0;
  // Reads all values from `path`; true on success (the derived class then sets `loaded`).
  virtual bool Load(const std::string& path) = 0;

  // Same file and the same loaded state (the path compared byte for byte).
  bool operator==(const CParamFile& other) const {
    return loaded == other.loaded && fileName == other.fileName;
  }

  // Forgets that anything was loaded and puts the defaults back.
  void Clear() {
    loaded = false;
    Reset();
  }

  std::string fileName;  // the file last saved to or loaded from
  bool loaded = false;   // set by a successful Load
};

}  // namespace ulvo
