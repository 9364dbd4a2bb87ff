#pragma once
// What the conversion dialogs use of the application, the main frame and its document lists,
// and what they ask of a job's source document beyond what a job reads itself. The program's
// environment reads the running application; tests install their own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/conversion/FcParam.h"

namespace pelmora {

class AppOptions;
class CLuvexDoc;
class SizeCheckDocument;

// What the conversion dialogs ask of a job's source document (the recorded-file document
// implements it beside FcSourceDocument). Jobs whose document does not implement it are
// treated as documents without these properties.
class FcJobDocument {
 public:
  virtual ~FcJobDocument() = default;
  // The converted image size: the cut-out's when one is set, else the image size.
  virtual void GetOutputImageSize(int32_t& width, int32_t& height) = 0;
  // A recording of the older recorder (vi series).
  virtual bool IsOlderRecorder() = 0;
  // The conversion client's buffer size for an image kind (0 raw 16-bit, 4 grey 16-bit, 6
  // 48-bit colour); below 1 when the recording has none of that kind.
  virtual int32_t GetConvImageSize(int16_t kind) = 0;
  // How many recorded files make up the recording.
  virtual int GetFileCount() = 0;
  // Whether the recording carries waveform data, and the path of its linked waveform file
  // (empty without one).
  virtual bool HasWaveData() = 0;
  virtual std::string GetWaveFilePath() = 0;
  // The recording's trigger-mode text ("NORMAL", "BURST(L)" ...).
  virtual std::string GetTriggerModeText() = 0;
  // Takes the job's range, output type, codec settings, quality, rates and flags and writes
  // them as a conversion-parameter file; false when the file was not written.
  virtual bool SaveJobConvParam(const FCParam& job, const std::string& path) = 0;
  // The size estimate's view of the document (frame length, device type, information text).
  virtual SizeCheckDocument* GetSizeCheckDocument() = 0;
  // How far the job window's file progress moves per converted frame (the writers keep it).
  virtual int GetProgressStep() { return 1; }
};

// The job document of a job (null when the job has no open document or the document does not
// answer these questions).
FcJobDocument* JobDocument(const FCParam& job);

class ConvDlgEnvironment {
 public:
  virtual ~ConvDlgEnvironment() = default;
  // The application's options (a private default set when no application runs).
  virtual AppOptions& Options();
  virtual bool HasMainFrame();
  // The number of open recorded-file documents.
  virtual int OpenRecordingCount();
  // The default conversion output folder.
  virtual std::string DefaultOutputFolder();
  // "Delete the source file after conversion" of the options dialog.
  virtual bool DeleteSourceAfterConversion() { return deleteSource_; }
  virtual void SetDeleteSourceAfterConversion(bool on) { deleteSource_ = on; }
  // The application's waveform support, and whether the multi-camera bar holds an
  // acquisition add-in (kind 107).
  virtual bool WaveSupport();
  virtual bool HasWaveAddins();
  virtual void RefreshDocumentLists() {}
  // The main frame's document that shows a file of that name (without extension) and
  // extension, compared without case; null when none does.
  virtual CLuvexDoc* FindDocument(const std::string& name, const std::string& extension);
  // Closes a document of the main frame.
  virtual void CloseDocument(CLuvexDoc* document);
  // The number of files of the active document when it is a recorded-file document made of
  // several files; 0 otherwise.
  virtual int ActiveRecordingFileCount();
  // Whether the recorded-file document list holds a document of that name and extension.
  virtual bool HasDocument(const std::string& name, const std::string& extension) {
    return FindDocument(name, extension) != nullptr;
  }

 private:
  bool deleteSource_ = false;
};

ConvDlgEnvironment& ConvDlgEnv();
// Installs an environment (null: the program's own again). The caller keeps it alive.
void SetConvDlgEnvironment(ConvDlgEnvironment* environment);

// Settings the dialogs read often.
bool TimeDisplay();        // [OPTION] FRAME_DISP is 1
int FrameDispOption();     // [OPTION] FRAME_DISP as stored
int16_t AppCompRatio();    // the current compression ratio, 1..100
void SetAppCompRatio(int16_t ratio);

}  // namespace pelmora
