#pragma once
// Connection parameters of one camera, and the list of cameras to connect at start.

#include <array>
#include <string>
#include <vector>

#include "ulvolib/Utility/CParamFile.h"

namespace pelmora {

// Most cameras a connection list or a camera parameter file may name; a file that claims more
// is refused.
inline constexpr int kMaxParamFileCameras = 128;

class CConnectParam : public ulvo::CParamFile {
 public:
  static constexpr int kItemCount = 8;
  // Keys of the items in order: NICKNAME, IPADDRESS, CID, DEV_TYPE, PORTNO, BEGTIME, ENDTIME,
  // CAM_TYPE.
  static const char* const kKeys[kItemCount];
  static constexpr int kDevTypeItem = 3;

  CConnectParam() { Reset(); }
  CConnectParam(const CConnectParam&) = default;
  CConnectParam& operator=(const CConnectParam&) = default;

  // The text of item n; null for n outside 0..7.
  const char* GetItem(int n) const;
  // Replaces item n; ignored for n outside 0..7.
  void SetItem(int n, const std::string& text);

  // Section "CONNECT_PARAM", index 0, every item empty.
  void Reset() override;
  // Writes every item to `section` in item order, DEV_TYPE enclosed in double quotes. False for
  // an empty path or when a write failed (lastError tells which).
  bool Save(const std::string& path) override;
  // Reads every item from `section` (missing keys read empty). False for an empty path or when
  // no plain file matches the path.
  bool Load(const std::string& path) override;

  std::string section;
  int index = 0;
  std::array<std::string, kItemCount> items;
  std::string lastError;  // why the last Save or Load failed
};

// The cameras to connect at start: section CONNECT_PARAM holds COUNT, section "CAMERA<i>" the
// connection parameters of camera i (from 0).
class CAutoConnectParam {
 public:
  virtual ~CAutoConnectParam() = default;

  // Replaces the file: deletes it, writes COUNT and every entry (each entry's section becomes
  // "CAMERA<i>"). False for an empty path, when the old file cannot be removed or when an
  // entry was not written.
  bool Save(const std::string& path);
  // Appends COUNT records read from sections "CAMERA<i>" (a missing section gives an empty
  // record). False for an empty path, a missing file, a COUNT below 1 or above
  // kMaxParamFileCameras (nothing is appended then), or when a record did not load.
  bool Load(const std::string& path);

  std::vector<CConnectParam> entries;
  int listIndex = -1;
  std::string lastError;  // why the last Save or Load failed
};

}  // namespace pelmora
