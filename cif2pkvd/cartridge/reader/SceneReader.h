#pragma once
// The one object through which the import server's dialog and conversion see a cartridge: it
// finds and opens the cartridge files, lists every index record as a SceneInfo, prepares the
// frame decoder of the selected scene, and fetches, decodes and draws single frames.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cif2pkvd/cartridge/DataMagazine.h"
#include "cif2pkvd/decode/RGBObject.h"

class QPaintDevice;

namespace cif2pkvd {

class ViConv;
class V2sConv;

struct SceneInfo {
  std::string type = "ERR ";
  std::string id;
  std::string version;
  std::string cameraValue;
  int32_t sceneNumber = 0;
  int32_t firstFrame = 0;
  int32_t lastFrame = 0;  // of a scene cut short, the last frame its image file holds whole
  int32_t recordedLastFrame = 0;  // the last frame its recording block names
  int32_t frameRate = 0;
  int32_t recordingValue = 0;
  std::string title;
  std::string triggerMode;
  std::string sizeMode;
  std::string shutter;
  std::string triggerTime;
  std::string recordDate;
  uint8_t error = 0;
};

class SceneReader {
 public:
  static constexpr const char* kIniFile = "Zo32.ini";
  static constexpr const char* kIniSection = "DataCartridge";

  SceneReader();
  virtual ~SceneReader();
  SceneReader(const SceneReader&) = delete;
  SceneReader& operator=(const SceneReader&) = delete;

  // The open-file dialog for a cartridge image file; the chosen path, or an empty text when
  // cancelled. The one operation that tests replace.
  virtual int ChooseImageFile(std::string& path);
  // 0, -2 when no path was given and the dialog was cancelled, -1 when the cartridge cannot
  // be opened.
  int Load(const std::string* path, int mode = 0);
  int Close();
  bool IsOpen() const { return m_magazine != nullptr; }
  int32_t GetSceneCount() const { return m_magazine ? m_magazine->GetCount() : 0; }
  const SceneInfo* GetSceneInfo(int i) const;
  // A record of a known kind whose scene blocks could not be read (a cartridge cut short):
  // nothing but its type is known of the scene.
  bool IsUnreadable(int i) const;
  // The index record's scene number as the scene list shows it ("%05ld").
  std::string SceneNumberText(int i) const;
  bool SelectScene(int i);
  // Frame n of scene i, clamped to the scene's range and decoded; owned by the decoder and
  // valid until the next fetch. Null when the scene is not the selected one, the frame cannot
  // be read or decoded.
  const RGBObject* GetFrame(int i, int32_t n);
  // Draws the picture stretched over the device; 1.
  static int DrawFrame(QPaintDevice* device, const RGBObject* picture);
  int ConverterMode() const;

  DataMagazine* Magazine() const { return m_magazine.get(); }
  int SelectedScene() const { return m_selected; }
  int32_t FrameNumber() const { return m_frame; }
  // The picture of the last fetch; null once the selection that made it is released.
  const RGBObject* LastPicture() const { return m_picture; }
  const std::string& ImagePath() const { return m_imagePath; }
  const std::string& VersionPath() const { return m_versionPath; }

  // The version file beside an image file: the image path up to its last separator (when it
  // lies at index 2 or later) followed by the name.
  static std::string VersionPathFor(const std::string& imagePath, const std::string& name);
  // The ini file's values (defaults when the file or key is missing).
  static std::string IniValue(const char* key, const char* fallback);

 private:
  void fill(int i, SceneInfo& info);
  void releaseConverter();

  std::string m_imagePath, m_versionPath;
  std::unique_ptr<DataMagazine> m_magazine;
  std::vector<std::unique_ptr<SceneInfo>> m_scenes;
  int m_selected = -1;
  std::unique_ptr<ViConv> m_viConv;
  std::unique_ptr<V2sConv> m_v2Conv;
  int32_t m_frame = 0;
  const RGBObject* m_picture = nullptr;
  bool m_fetched = false;
};

}  // namespace cif2pkvd
