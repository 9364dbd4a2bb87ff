#pragma once
// CPkvdFileSelect: the save dialog of one camera's recording. The program's save dialog with a
// panel (template 180) for the save range (start and end block and frame, or times), the
// camera's recorded range and rate, the free space, the download size and the frames that still
// fit, a compression ratio and "Auto Format Conversion". The file types are the camera's
// download output types. The dialog edits a copy of the caller's scene; before it accepts a
// name it checks the name, the range and the sizes, and a refused name keeps it open.

#include <cstdint>
#include <string>
#include <vector>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "common/ui/FileDlg2.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/SceneParam.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelmora {

class UpDown;

// The options the dialog reads (the caller takes them from the options file).
struct PkvdSelectOptions {
  bool rangesAsTimes = false;        // [OPTION] FRAME_DISP: ranges in seconds
  bool downloadRangeOption = false;  // [OPTION] PKVD_DOWNLOAD_RANGE
  int compRatio = 10;                // [CONVERSION] COMP_RATIO, 1..100
  bool openAfterDownload = true;     // [ZELO] DLOADED_OPEN
  int downloadMarginMb = 100;        // [ZELO] DLOADMARGIN
  int fileSystemMarginMb = 100;      // [ZELO] FILESYSTEM_MRGN
};

// What the dialog asks of the windows around it. Every answer is "nothing there" by default,
// so the dialog runs on its own.
class IPkvdSaveHost {
 public:
  virtual ~IPkvdSaveHost() = default;
  // The control bar's A/D tests: an A/D add-in with a device; a channel held; a save possible.
  virtual bool HasWaveDevice() { return false; }
  virtual bool HasWaveChannel() { return false; }
  virtual bool CanSaveWaveNow() { return false; }
  // The main frame's A/D save prompt (true when the user confirms the path) and the save.
  virtual bool PromptWaveSavePath(std::string& /*path*/, const std::string& /*folder*/) { return false; }
  virtual bool SaveAllWave(const std::string& /*path*/) { return false; }
  // Whether the program has a document of that title and extension open (case ignored).
  virtual bool IsDocumentOpen(const std::string& /*title*/, const std::string& /*extension*/) { return false; }
  // The control bar's check of the wave file saved beside path; false refuses the name (the
  // check has told the user why).
  virtual bool CheckWaveFileName(const std::string& /*path*/) { return true; }
  // Whether the camera, found through the control bar, records paired frames with P_TMSENB on.
  virtual bool UsesPairedFrames(CDevCtlDoc& /*document*/) { return false; }
  // The new [CONVERSION] COMP_RATIO of an accepted name.
  virtual void StoreCompRatio(int /*ratio*/) {}
};

// The save range being edited: blocks counted from 0; kOpenStartFrame / kOpenEndFrame (and the
// open times) stand for an unset start or end.
struct PkvdSaveRange {
  int16_t startBlock = 0;
  int32_t startFrame = 0;
  int16_t endBlock = 0;
  int32_t endFrame = 0;
  double startTime = 0.0;
  double endTime = 0.0;
};

class CPkvdFileSelect : public CFileDlg2 {
  // (no signals of its own: the panel connects lambdas)
 public:
  static constexpr int kTemplateId = 180;
  static constexpr int kStartFrameEdit = 1054, kEndFrameEdit = 1056, kRatioEdit = 1057;
  static constexpr int kStartSpin = 1055, kEndSpin = 1058, kRatioSpin = 1059;
  static constexpr int kStartBlockCombo = 1247, kEndBlockCombo = 1246;
  static constexpr int kAutoConversion = 1053, kSaveWaveAll = 1699, kRateText = 1859;
  static constexpr int kAvailable = 1846, kDownloaded = 1847, kFitFrames = 1848;
  static constexpr int kTopBlock = 1855, kTopPos = 1856, kBottomBlock = 1857, kBottomPos = 1858;

  using OutputType = CDevCtlDoc::FileFilter;

  CPkvdFileSelect(CDevCtlDoc* document, bool open, std::vector<OutputType> types, const std::string& defaultExt,
                  const std::string& fileName, unsigned flags, QWidget* parent = nullptr);
  ~CPkvdFileSelect() override;

  // The filter index (from 1) of the first output type with that code, and back.
  void SelectType(int type);
  int GetSelectedType() const;
  // Frames of the save range: end - start + 1 for burst recordings, else the document's count.
  int64_t CountSelectedFrames();

  // Fills the panel from the members (also run when the dialog is first shown).
  void OnInitDialog();
  // The range from the panel into `range`.
  void ReadRange();
  void UpdateSizeInfo();
  void UpdateCompression(int type, const std::string& codec);
  void OnTypeChange();
  void OnFolderChange();
  void OnSpinDelta(int spinId, int delta);
  void OnAutoConversionClicked();
  void OnSaveWaveAll();
  // True refuses the path (the reason has been shown) and keeps the dialog open.
  bool OnFileNameOK(const std::string& path);

  // Set by the caller before the run, read after it.
  SceneParam scene;
  SBILIST blocks;
  int blockCount = 1;
  int showSizeInfo = 0;
  int autoMode = 0;
  int recordRate = 0;
  PkvdSaveRange range;
  bool autoConversion = false;
  int compressionRatio = 1;
  PkvdSelectOptions options;
  IPkvdSaveHost* host = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void accept() override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPanel();
  IPkvdSaveHost& Host() { return host ? *host : noHost_; }
  std::string CurrentFolder() const;
  std::string RangeText(int32_t frame, double time, bool start) const;
  void ReadEnd(QLineEdit* edit, QComboBox* combo, bool start);
  FramePos ToBlockNumber(int16_t index, int32_t frame) const;
  bool CanConvert() const;
  int RatioInEdit() const;
  struct SizeJob;
  void PutNameIntoBox();

  CDevCtlDoc* document_;
  std::vector<OutputType> types_;
  IPkvdSaveHost noHost_;
  bool initialised_ = false;
  int previousType_ = -1;
  std::string previousCodec_;
  std::string fileNameText_;
  FramePos top_{0, 0}, bottom_{0, -1};

  QLabel* free_ = nullptr;
  QLabel* size_ = nullptr;
  QLabel* fit_ = nullptr;
  QLineEdit* ratioEdit_ = nullptr;
  UpDown* ratioSpin_ = nullptr;
  QComboBox* startBlock_ = nullptr;
  QComboBox* endBlock_ = nullptr;
  QLineEdit* startEdit_ = nullptr;
  QLineEdit* endEdit_ = nullptr;
  UpDown* startSpin_ = nullptr;
  UpDown* endSpin_ = nullptr;
  QCheckBox* autoBox_ = nullptr;
  QPushButton* waveAll_ = nullptr;
};

}  // namespace pelmora
