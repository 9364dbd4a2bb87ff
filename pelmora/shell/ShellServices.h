#pragma once
// What the shell's start-up and shut-down need from the program's other subsystems, as small
// interfaces. Each subsystem installs its implementation in shellServices() before the
// application starts (Pelmora's main() calls the subsystems' registration functions; a
// registration inside a static library would be dropped by the linker). A slot left empty
// means that subsystem is not part of this build, and the step that needs it is skipped the
// way the comment on the slot says.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMdiSubWindow;

namespace pelmora {

class AppOptions;
class CAutoConnectParam;
class CLuvexDoc;
class CMainFrame;
class CQuorvelApp;
struct ZeloBarHosts;

// The document templates: (filter, document, child frame, view) factories by template index
// 0..13. Filled by the document framework; the shell only keeps the order.
struct DocTemplate {
  int index = -1;
  int resourceId = 0;
  std::string filter;  // file endings, e.g. ".pkv;*.cif"
  // Opens a file as a document of this type; false when it could not be opened.
  std::function<bool(const std::string& path)> open;
};

class DocTemplateRegistry {
 public:
  static constexpr int kTemplateCount = 14;
  void Add(DocTemplate tmpl);
  // The template of an index, or null.
  const DocTemplate* Get(int index) const;
  const std::vector<DocTemplate>& All() const { return templates_; }
  void Clear() { templates_.clear(); }

 private:
  std::vector<DocTemplate> templates_;
};

// Opening files as documents (File Open, dropped files, the command line, hand-over from a
// second instance). Without it a file named at start is reported as not opened.
class IDocumentOpener {
 public:
  virtual ~IDocumentOpener() = default;
  // True when the file became a document.
  virtual bool OpenDocumentFile(const std::string& path) = 0;
  // The document shown in an MDI child window, or null.
  virtual CLuvexDoc* DocumentOf(QMdiSubWindow* child) const = 0;
};

// The add-in host: builds the host function table before the main frame exists, loads and
// starts the add-ins of the add-in folder, and keeps the waveform graph settings.
class IAddinHost {
 public:
  virtual ~IAddinHost() = default;
  virtual void BuildHostTable() = 0;
  // Loads and starts the add-ins of `folder`; false when none could be started (the program
  // then runs without add-ins).
  virtual bool StartAddins(const std::string& folder) = 0;
  virtual bool AddinsLoaded() const = 0;
  // The function tables of the loaded add-ins of one kind (107 acquisition, 109 wave file).
  virtual std::vector<void*> GetAddinTables(int kind) const = 0;
  virtual void ReadGraphSettings(const std::string& optionsPath) = 0;
  virtual void WriteGraphSettings(const std::string& optionsPath) = 0;
  // Runs every add-in's exit routine and unloads it.
  virtual void ExitAll() = 0;
  virtual void DeleteHostTable() = 0;
};

// The camera servers' installation checks. Without it (no camera interface in this build) the
// registry requirement and the version warning are skipped.
class ICameraServers {
 public:
  virtual ~ICameraServers() = default;
  // The V5 and V3 registry keys; each shows its own message when one is missing.
  virtual bool RequireV5Registry() = 0;
  virtual bool RequireV3Registry() = 0;
};

// The automatic sequence's log and camera connection (the start-up connection list itself is
// the application's CAutoConnectParam).
class IAutoSequence {
 public:
  virtual ~IAutoSequence() = default;
  // Opens the automatic-sequence log below the save folder.
  virtual bool OpenLog(const std::string& saveFolder) = 0;
  virtual void WriteCameraList(const CAutoConnectParam& list) = 0;
  virtual void ConnectCameras(const CAutoConnectParam& list) = 0;
  virtual void CloseLog() = 0;
};

// The graphics-card probe.
struct GpuProbeResult {
  bool usable = false;
  int systemError = 0;
  std::string systemText;
  int cudaError = 0;
  std::string cudaText;
};
class IGpuProbe {
 public:
  virtual ~IGpuProbe() = default;
  virtual GpuProbeResult Check() = 0;
};

// The component version checks; answers the combined message (empty: nothing to say).
class IComponentVersions {
 public:
  virtual ~IComponentVersions() = default;
  virtual std::string CheckAll(CQuorvelApp& app) = 0;
};

// The superimpose image: loads the picture named by SPI_IMG_FILENAME without messages.
class ISuperimposeImage {
 public:
  virtual ~ISuperimposeImage() = default;
  virtual bool LoadQuietly(const std::string& path) = 0;
};

// The automatic-conversion parameter file: loaded while the options are read.
class IAutoConvParam {
 public:
  virtual ~IAutoConvParam() = default;
  // Answers whether it was read.
  virtual bool Load(AppOptions& options) = 0;
};

struct ShellServices {
  // Called at start to register the 14 document templates in their order.
  std::function<void(DocTemplateRegistry&)> registerTemplates;
  std::shared_ptr<IDocumentOpener> documents;
  std::shared_ptr<IAddinHost> addinHost;
  std::shared_ptr<ICameraServers> cameraServers;
  std::shared_ptr<IAutoSequence> autoSequence;
  std::shared_ptr<IGpuProbe> gpuProbe;
  // Whether the conversion board is present (probed while the options are read); empty: not.
  std::function<bool()> probeBoard;
  std::shared_ptr<IComponentVersions> versions;
  // Creates the superimpose image object; may throw, and the program then runs without it.
  std::function<std::unique_ptr<ISuperimposeImage>()> createSuperimposeImage;
  std::shared_ptr<IAutoConvParam> autoConvParam;
  // Called once the main frame exists (the document framework hooks its commands in there).
  std::function<void(CMainFrame&)> mainFrameCreated;
  // Adds a step to mainFrameCreated: it runs after every step set or added before it.
  void WhenMainFrameCreated(std::function<void(CMainFrame&)> step);
  // Called with the multi-camera bar's hosts before the bar is made: parts of the program that
  // the bar reaches through its hosts (the camera grid, the sequence window and log) add theirs.
  std::function<void(ZeloBarHosts&)> extendCameraBarHosts;
  // Adds a part's hosts to extendCameraBarHosts: they are set after those set or added before.
  void AddCameraBarHosts(std::function<void(ZeloBarHosts&)> extend);
};

// The process-wide slots.
ShellServices& shellServices();

}  // namespace pelmora
