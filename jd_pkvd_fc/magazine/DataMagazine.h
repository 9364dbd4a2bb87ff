#pragma once
// The index file (DM-file) of an older recorder's data magazine: header, scene directory and
// the scene objects, with frame and noise reads of the vi and vir2 scenes. The medium's drive
// refuses ejection while the file is open when this object could lock it; closing releases
// only that lock and never dismounts the volume.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "jd_pkvd_fc/magazine/RemovableDrive.h"
#include "jd_pkvd_fc/magazine/SceneObjects.h"

namespace jd_pkvd_fc {

class DataMagazine {
 public:
  // Error codes of the block, frame and noise readers.
  static constexpr int kSeekError = -1;
  static constexpr int kReadError = -2;
  static constexpr int kNoKind = -2;
  static constexpr int kAllocError = -4;

  // Stores the path; nothing is opened. A null drive is this platform's MountedDrive.
  explicit DataMagazine(std::string path, std::unique_ptr<RemovableDrive> drive = nullptr);
  DataMagazine(const DataMagazine&) = delete;
  DataMagazine& operator=(const DataMagazine&) = delete;
  ~DataMagazine();

  // 1 when the header and a directory of at least one scene were read; 0 otherwise
  // (m_bError set).
  int Open();

  // The scene object of a directory entry, null for an empty slot; throws
  // std::invalid_argument for an index outside the directory.
  SceneObject* GetScene(int index) const;
  ViObject* GetViScene(int index) const { return dynamic_cast<ViObject*>(GetScene(index)); }

  bool IsV2sScene(int index) const;
  bool IsV3Scene(int index) const;
  bool IsViScene(int index) const;
  bool IsVir2Scene(int index) const;
  bool IsEbraScene(int index) const;

  // 0, a reader's error code, or kNoKind for an entry of no known kind.
  int LoadScene(int index);
  int LoadV2sScene(int index);
  int LoadV3Scene(int index);
  int LoadViScene(int index);
  int LoadVir2Scene(int index);
  int LoadEbraScene(int index);

  // The noise block of a vi, vir2 or ebra scene into the scene's noise image.
  int ReadNoise(int index, ViObject* scene);
  // One frame into the scene's frame image.
  int ReadViFrame(int index, int32_t frame, ViObject* scene);
  int ReadVir2Frame(int index, int32_t frame, ViObject* scene);

  // Exchanges host and stored order of the listed fields of the general, play and frame-size
  // blocks (the operation undoes itself).
  void SwapSceneBlocks(ViObject* scene) const;

  // "count/" and one line a directory entry.
  std::string GetSceneList() const;

  // The entry's four-character device code.
  std::string GetDeviceCode(int index) const;

  std::string m_strPath;
  int32_t m_nSceneCount = 0;
  bool m_bError = false;

 private:
  bool validIndex(int index) const;
  const uint8_t* entry(int index) const;
  int64_t sceneStart(int index, bool withExtra) const;
  int readBlock(int64_t position, size_t size, Block& out);
  int loadViChain(int index, bool vir2, bool ebra);
  int loadV2sChain(int index, bool v3);
  int readFrame(int index, int32_t frame, ViObject* scene, bool vir2);
  void close();

  std::unique_ptr<RemovableDrive> m_pDrive;
  bool m_bRemovalPrevented = false;
  std::FILE* m_fpIndex = nullptr;
  uint64_t m_nFileLength = 0;
  std::vector<uint8_t> m_pHeader;
  std::vector<uint8_t> m_pDirectory;
  uint32_t m_nFirstPosition = 0;
  std::vector<std::unique_ptr<SceneObject>> m_Scenes;
};

}  // namespace jd_pkvd_fc
