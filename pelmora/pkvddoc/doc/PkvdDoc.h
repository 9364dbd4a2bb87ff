#pragma once
// CPkvdDoc: the main program's document of a PKVD recording (one recorded file or a recording
// split over several). It reads nothing itself: its CPkvdFcClient has one conversion-server
// object per file develop the frames. Two roads lead to an image: the display road (the
// current position developed into the document's frame buffer and shown by the view) and the
// output road (frames for the conversion writers: the first frame of every file through
// Convert and its Converted event, every later one straight into the frame section's bits).
//
// Everything runs on the user-interface thread, except the playback thread's frame reads,
// which take the document's frame lock like the display road does.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/SpiParam.h"
#include "pelmora/conversion/ConvFrameList.h"
#include "pelmora/imagedocs/AviDoc.h"
#include "pelmora/pkvdfiles/CutOutGeometry.h"
#include "pelmora/pkvdfiles/FrameSectionCheck.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvdinfo/PkvdSuperimpose.h"
#include "platform/gdi/Dib.h"

namespace pelmora {

class CConvParam;
class CameraListBar;
class ConvertingHost;
class SiRItemSet;
class PkvdInfoDocument;

// The conversion settings of the document: where and how its next conversion writes.
struct PkvdConversionSettings {
  std::string outputPath;       // chosen in the save dialog; the writer reads it
  std::string typeText = "avi";  // the output path's extension without "."
  bool motionJpeg = false;
  uint32_t fourcc = 0;
  int quality = 7500;
  int keyFrames = 15;
  int dataRate = 0;
  std::string codecText;
  std::string codecState;
  bool avi2 = false;
  int aviScale = 1;
  int aviRate = 30;
  int bitDepth = 24;  // output bits per pixel
  int channels = 3;
  std::string imageType = "RGB";
};

// The white-balance sample position's frame while no position is taken, and after a reset.
inline constexpr int32_t kAwbNotTaken = INT32_MIN;
inline constexpr int32_t kAwbReset = INT32_MAX;

// Brightness on the server's ±1024 scale as percent (rounded away from zero), and back.
int16_t BrightnessPercent(int16_t value);
int16_t BrightnessFromPercent(int16_t percent);

// A 24-bit picture mirrored left to right (horizontal), upside down (vertical) or both; the
// picture itself when neither is asked or the mirrored one cannot be made.
platform::gdi::Dib MirrorBitmap(platform::gdi::Dib bitmap, bool horizontal, bool vertical);

class CPkvdDoc : public CAviDoc, public PkvdFcClientOwner {
 public:
  // How long the output road waits for a frame's Converted before it gives the frame up.
  static constexpr int kConvertedWaitMs = 20000;

  CPkvdDoc();
  ~CPkvdDoc() override;

  // ===== opening =====
  bool OnOpenDocument(const std::string& path) override;
  // Names the document after the first file of the recording.
  void SetPathName(const std::string& path) override;
  // 1 when the recording is open; `errorText` receives the failure (emptied on success);
  // `notice` shows the result of the file-set check.
  virtual int OpenRecording(const std::string& path, std::string& errorText, int notice);
  static bool CanOpenMore();
  static void AddOpenFileCount(int n);
  static int GetOpenFileCount();
  int TriggerTimesValid() const;
  bool IsDresMode();
  void CheckFileStatus();
  void ShowFileSetNotice(const std::string& path, int code);
  // After an open: colour text, positions and the current frame.
  void ResetPositions();
  // Ends the server side: the files are closed and released.
  int CloseRecording();
  bool CloseFile() override;
  // The frame's warning text on the main frame's warning display.
  void ShowWarningText(const std::string& text);
  void WarnIfNoFrameTimes();
  void WarnIfNoTimeStamps();
  // Tells a recording whose file is cut short inside its frames.
  void WarnIfCutShort(const std::string& path);

  // ===== display road =====
  void LoadFrame(const FramePos& pos) override;
  // 1 when the server now stands on the frame (a frame number of the recording).
  int SelectFrame(int16_t block, int32_t frame, bool showMessages);
  // The display road's steps on a developed 24-bit frame. Each takes the picture and answers
  // the new one, or the same picture when the step leaves it as it is (or cannot make the new
  // one): no copy is made that the step does not need.
  static platform::gdi::Dib FlipBitmap(platform::gdi::Dib bitmap, bool horizontal, bool vertical) {
    return MirrorBitmap(std::move(bitmap), horizontal, vertical);
  }
  // At 100 % the picture itself.
  static platform::gdi::Dib ScaleBitmap(platform::gdi::Dib bitmap, int32_t percent);
  // Cut-out modes 1 and 2 pad a picture smaller than the cut-out onto a cut-out-sized canvas of
  // the canvas colour at the canvas offset (0 on an axis where the picture fills the cut-out).
  platform::gdi::Dib PlaceOnCutOutCanvas(platform::gdi::Dib bitmap, int32_t mode) const;
  // The picture as a packed 24-bit bitmap in `buffer`: the 40-byte header, then every row
  // bottom-up, padded to 4 bytes. False (buffer untouched) when `size` cannot hold it or the
  // picture is empty.
  static bool BitmapToPackedDib(const platform::gdi::Dib& bitmap, uint8_t* buffer, size_t size);

  // ===== output road =====
  void PrepareOutputGeometry();
  void GetOutputFrameSize(int32_t& width, int32_t& height) const;
  int32_t GetOutputFrameBytes() const;
  void PrepareOutputSuperimpose(int bitsPerPixel);
  // The image bits of the frame (-1 when there is no image): `header` receives the 40-byte
  // header of the output image, `bits` points at the bits inside the document until the next
  // frame.
  int32_t ReadFrameBits(int16_t block, int32_t frame, uint8_t* header, const uint8_t** bits);
  // Develops the frame through Convert and waits (running the event loop) until Converted
  // brought it or the wait ends; true when it came.
  bool ConvertFrameAndWait(int16_t block, int32_t frame);
  void OnFrameConverted(int64_t bitmapHandle) override;
  // Flip, zoom and canvas as the output asks; answers the composed image.
  const platform::gdi::Dib* ComposeFrame();
  void ReleaseFrameDibs();
  int32_t GetConversionFrameRate();

  // ===== geometry =====
  int GetEffectiveRotation() const { return geometry_.GetEffectiveRotation(); }
  int32_t GetDisplayWidth() const { return geometry_.GetDisplayWidth(); }
  int32_t GetDisplayHeight() const { return geometry_.GetDisplayHeight(); }
  int32_t GetFrameWidth();
  int32_t GetFrameHeight();
  void SetZoom(int32_t percent);
  void SetRotation(uint16_t degrees);
  void SetFlips(bool topBottom, bool leftRight);
  // Turns and mirrors the recording as its camera showed it (the angle as the camera gives it,
  // 0, 90, 180 or 270, any other taken as 0): every road by which a recording opens sets its
  // orientation here, so the same file shows the same picture however it was opened.
  void SetOrientation(int angle, bool topBottom, bool leftRight);
  void SetCutOut(int32_t mode, int32_t width, int32_t height);
  CutOutGeometry& Geometry() { return geometry_; }
  // The cut-out arithmetic of the document's geometry.
  void CentreCanvasOffset() { geometry_.CentreCanvasOffset(); }
  CanvasOffset ClampCanvasOffset(const CanvasOffset& offset) const { return geometry_.ClampCanvasOffset(offset); }
  CutOutRect CutOutRectFromOffset(int32_t canvasWidth, int32_t canvasHeight, const CanvasOffset& offset,
                                  int32_t zoomPercent) const {
    return geometry_.CutOutRectFromOffset(canvasWidth, canvasHeight, offset, zoomPercent);
  }
  CutOutRect MirrorCutOutRect(const CutOutRect& rect, int rotation, bool topBottom, bool leftRight) const {
    return geometry_.MirrorCutOutRect(rect, rotation, topBottom, leftRight);
  }
  CutOutRect RotateCutOutRect(int rotation, const CutOutRect& rect) const {
    return geometry_.RotateCutOutRect(rotation, rect);
  }
  CutOutRect AlignCutOutRect(const CutOutRect& rect) const { return geometry_.AlignCutOutRect(rect); }
  // The packed 24-bit header of an image of that size.
  static void WritePackedDibHeader(int32_t width, int32_t height, uint8_t* header);

  // ===== positions, ranges and times =====
  int32_t GetFirstFrame();
  int32_t GetLastFrame();
  int SetStartPos(const FramePos& pos);
  int SetEndPos(const FramePos& pos);
  FramePos GetStartPos() const;
  FramePos GetEndPos() const;
  int SetBlockRangeStart(const FramePos& pos);
  int SetBlockRangeEnd(const FramePos& pos);
  FramePos PosFromFrameNumber(int32_t number) const;
  // Takes the frames a conversion run covers (from `second` when given, else from `run`) as the
  // blocks' ranges and the document's start and end; 1 when a block lies in the run.
  int ApplyConversionRanges(const ConvFnoAllBlock& run, FramePos& start, const ConvFnoAllBlock* second);
  // Each listed block's conversion range: its start and end time in seconds from the block's
  // frame 0 (the unset markers: its first or last frame), within its recorded frames; a block
  // the range misses converts nothing. The document's start and end become the first and the
  // last block's. 1 when a block of the list got a range.
  int SetBlockRanges(const std::map<int16_t, std::pair<double, double>>& ranges);
  int GetBlockTriggerFrame(int16_t block, int32_t& frame);
  int32_t GetTriggerFrameOfBlock(int16_t block);
  int SetBlockTriggerFrame(int16_t block, int32_t frame);
  bool HasTimeStamps() const override;
  // The frame's stamp in the current block, measured from the stamp of the block's T0 frame.
  bool GetFrameTimeStamp(int32_t frame, int32_t rate, TimeOffset& stamp) const override;
  static constexpr int kFrameStampLayout = 2;
  bool GetTimeAccuracy(int& flag);
  bool SetTimeAccuracy(int value);
  bool CanQueryTimeAccuracy();

  // ===== small readers =====
  int GetDocType() const override { return 7; }
  int GetFileStatus(int32_t& status);
  bool HasESTMode() const { return estMode > 0; }
  bool GetTriggerPercent(int& percent);
  void SetInterpolateType(int32_t value);
  // The options' interpolation type for the open recording: the client takes it; with a
  // conversion method other than 1 (`convertType`) and the automatic white balance (5) the
  // white balance is taken again; the frame refills its white-balance list.
  void ApplyInterpolationType(int32_t type, int convertType);
  int HasNoImageData() const override;
  // The document's state codes for a list that asks: 3 while it plays or holds no valid block,
  // 1 while its recording is not open; none for an open, idle recording.
  void GetStateCodes(std::vector<int32_t>& list) const;
  // The event marks of a multi-block list: the list's block marks, then every valid block's
  // start (frame 0) and its trigger frame as the recording reads it now (0 when it cannot be
  // read). True when there are marks; other lists leave the marks alone (false).
  bool CollectTriggerMarks(const SBILIST& list);
  bool RebuildEventMarksFromOffsets(const SBILIST& list) override { return CollectTriggerMarks(list); }
  // The blocks of the information's "BlockInfo:" line with the conversion range the document
  // keeps for each of them.
  void BuildBlockListFromInfo(SBILIST& list) const override;
  // The block list the recorded-file writer's information describes: the server's block
  // information, or, when it has none, the recording's one block of its play frames at its
  // recording time (a WK file's to the nanosecond). False without a recording or when the block information cannot be read; throws
  // RecordedTimeError when the one block's time cannot be read.
  bool BuildOutputBlockList(SBILIST& out);
  // The recording's own block list (no copy: ranges set on it are the document's).
  SBILIST& GetBlockList() override { return blockList; }
  std::string GetSensorTypeText() const override { return sensorType; }

  // ===== the client's owner =====
  FramePos ClientCurrentPos() const override { return GetCurrentPos(); }
  CPkvdFcClient* GetClient() const { return client_.get(); }
  bool IsOpened() const { return opened_ != 0; }
  // The frames' check in the background has found a file whose frames do not match their
  // checksums (the user was told; the window's title says so).
  bool IsFramesDamaged() const { return framesDamaged_; }
  // Whether the background check of the frames still runs.
  bool IsFrameCheckRunning() const { return frameCheck_ != nullptr && !frameCheckDone_; }
  // True when the recording is split over several files.
  bool LayoutOnDisplay() const { return layoutOnDisplay_ != 0; }
  bool IsSplitRecording() const { return client_ && client_->Files().size() > 1; }
  bool IsConnectedRecording() const { return IsSplitRecording(); }
  // The look-up-table buffer: 4096 16-bit entries.
  uint16_t* LutBuffer() { return reinterpret_cast<uint16_t*>(scratch_.data()); }
  // The buffer holds a whole table read from the server (or put on it).
  void MarkLutBufferFilled() { lutBufferFilled_ = true; }
  int GetConversionClass() const { return conversionClass_; }

  // Family flags of the recording's device type.
  bool IsViFile() const { return viFile_; }
  bool IsQvFile() const { return qvFile_; }
  bool IsWkFile() const { return wkFile_; }
  bool IsVokaFile() const { return vokaFile_; }
  bool IsQva0File() const { return qva0File_; }
  bool IsJdFile() const { return jdFile_; }
  bool IsLpfSwitchable() const { return lpfSwitchable_; }
  int GetFineTime() const { return fineTime_; }
  int GetCameraTimeFormat() const { return cameraTimeFormat_; }
  int32_t GetFrameBufferSize() const { return frameBufferSize_; }
  bool IsSelecting() const { return selecting_; }

  int32_t GetConvFrameRateLimit() const { return convFrameRateLimit_; }
  void SetConvFrameRateLimit(int32_t limit) { convFrameRateLimit_ = limit; }
  int GetSuperimposeType() const { return superimposeType_; }
  void SetSuperimposeType(int type) { superimposeType_ = type; }
  int GetFrameDisplayType() const { return frameDisplayType_; }
  void SetFrameDisplayType(int type) { frameDisplayType_ = type; }
  int GetCommentDisplay() const { return commentDisplay_; }
  void SetCommentDisplay(int on) { commentDisplay_ = on; }
  // The custom superimpose switches the document shows with superimpose type 3.
  CSpiParam GetCustomSuperimpose() const { return customSuperimpose_; }
  // Takes the switches, and keeps them as the application's custom settings for the next
  // recorded-file document.
  void SetCustomSuperimpose(const CSpiParam& param);
  // Hands the application's custom settings to the superimposed items.
  void ReloadCustomSuperimpose();
  // What the superimposed items take from the document before they draw: the font size, the
  // image size (the cut-out size in cut-out mode, else the displayed size), and the
  // application's superimpose picture with its switch, corner and margin (the grey picture
  // while the output is 8-bit).
  void UpdateSuperimposeParams(SiRItemSet& items) const;
  // Whether frames are drawn on at all: a superimpose type, the comment display, the
  // superimpose picture, the IRIG-lock/event-2 display or the event-mark display on.
  bool SuperimposeWanted() const;
  // The application's superimpose settings that the flags name (the main frame's display
  // settings); the next drawing of a frame shows them.
  void TakeDisplaySettings(int flags) override;
  int GetCommentSwitch() const override { return commentDisplay_; }
  bool IsPlaying() const { return IsPlayActive(); }

  // ===== recording information and superimposed texts =====
  // The recording's information object of its family: its text becomes the information lines.
  int CreateRecordingInfo();
  // Every information line but the time-zero offsets, each ended by "\n".
  void AppendInfoLines(std::string& text) const;
  // The information text, made again from the recording.
  std::string GetInfoText();
  void BuildInformation(std::string& out) override;
  // The texts superimposed on the frame at a position; `converting` takes the conversion's rate.
  bool UpdateSuperimposeContent(const FramePos& pos, bool converting, bool timesOnly);
  // The frame counter of an output frame: its number in the output's block list at a rate.
  void UpdateOutputFrameCounter(int16_t block, int32_t number, const SBILIST& blocks, int32_t rate);
  const PkvdSuperimposeTexts& SuperimposeTexts() const { return superimposeTexts_; }
  PkvdSuperimposeSettings SuperimposeSettings() const;
  // Draws the superimposed items and the superimpose picture on a frame when they are on.
  void DrawSuperimpose(platform::gdi::Bitmap* frame);
  // The shutter text of the recording (the conversion's rate when it is limited).
  std::string GetShutterText();
  // The document as the recording information reads it; null when no recording is open.
  std::unique_ptr<PkvdInfoDocument> MakeInfoSource();

  // ===== conversion =====
  PkvdConversionSettings conversion;
  // Runs one conversion to the conversion output path through the writer its extension
  // chooses; 1 on success. With `showMessages` failures are shown, otherwise only traced.
  int StartConversion(int showMessages);
  // When a conversion is pending: runs it without messages and clears the flag; 1.
  int StartPendingConversion();
  // (block, first, last) of every block to convert; answers the number of frames.
  int CollectConversionRanges(std::vector<ConversionRange>& list);
  std::vector<int32_t> GetEventFrames();
  // The writers' host (the program installs the main frame's); unset, a conversion runs with a
  // host of its own over the main frame.
  static ConvertingHost*& ConvertingHostHook();
  bool pendingConversion = false;
  int conversionDone = 0;
  // A conversion of one-shot control: it opens no result and remembers no folder.
  void SetOneShotConversion(bool on) { oneShotControl_ = on ? 1 : 0; }

  // ===== trigger frames =====
  int CanChangeTriggerFrames();
  // A recording of the old format (no copy of its play section as recorded) cannot be
  // renumbered: T=0 and frame-number settings refuse it.
  int IsSourceReady() const override;
  // Writes the frame as block's trigger frame (relative: added to the current one); answers
  // the frame and the block's new trigger frame.
  int SetT0Frame(int16_t block, int32_t frame, bool relative);
  void ShiftT0Frames(int16_t block, int32_t delta, int32_t frameToShow);
  void ResetT0Frame(int16_t block);
  void ResetAllT0Frames();
  // The time-zero commands' block operations: a shift of a block's frame numbers is written as
  // its trigger frame and the recording opened again (replace: the shift as it stands, else
  // added to the block's current one).
  int32_t AddBlockShift(int16_t block, int32_t value, bool replace) override;
  int32_t ApplyRelativeOffsets(int16_t block, int32_t value) override;
  void SetBlockShiftFromOffset(int16_t block) override;
  void SetAllBlockShiftsFromOffsets() override;
  // Writes the (block, frame) pairs as trigger frames and opens the recording again; 1 when it
  // is open again.
  int ApplyTriggerFrames(const std::vector<std::pair<int16_t, int32_t>>& list, const FramePos& pos,
                         bool addTrigger);
  // The numbers of the text with `number` among them, ascending, each once.
  static std::string MergeFrameNumberText(const std::string& text, long number);
  void RefreshBlockInfo();

  // ===== settings =====
  int ChangeConversionClass(int cls);
  // The main frame's method change: the recording reopened with the class (its failure text
  // goes to the collected open errors).
  bool SetConversionClass(int cls, std::string& failure) override;
  // The Convert Image Format command: the save dialog, then the conversion; 1 when the document
  // is to be closed afterwards. `type` receives the chosen output type.
  int ConvertImageFormat(int& type);
  // Asks for a parameter file and applies it; 1 when applied.
  int LoadConversionSettings();
  int LoadConversionSettingsFrom(const std::string& path);
  // The cut-out dialog (only in cut-out mode); 1 when confirmed.
  int EnableCutOut();
  // The server's custom look-up-table dialog; its result (the old values back unless 1).
  int EditCustomLut();
  // The development settings of a parameter object (only the keys it sets) on every file, then
  // the position; `sameRecording` keeps the white-balance sample position.
  int ApplyDevelopmentSettings(const FramePos& pos, const CConvParam& param, bool sameRecording);
  int FillConvParamForSave(CConvParam& param, bool fullForm);
  // The frame-time options changed: the frame times, block lists and information again.
  void ApplyFrameTimeOptions();
  // After an open: the application's current conversion parameters (when it has any) on the
  // document and the server, and the document's conversion settings back into the options.
  void ApplyApplicationParams(const FramePos& pos);
  void StoreSettingsInApplication();
  // The application's current conversion parameters (the program installs them); null: none.
  static const CConvParam*& ApplicationConvParam();
  void ResetImageQuality(bool restorePosition);
  // The camera list bar whose image-quality controls show the document's settings (null
  // without a main frame).
  static CameraListBar* GetImageQualityBar();
  // A recording in whose block list no block was selected takes no part in a conversion of all
  // open recordings.
  bool IsConversionExcluded() const { return blockList.HasNoRangeBlocks(); }
  int SaveConversionSettings(const std::string& path, bool batchForm);
  int SaveParamsToFile(const std::string& path);
  int FillConvParam(CConvParam& param, bool fullForm);
  int FillConvParamWithPresets(CConvParam& param);
  void ApplyParamToDocument(FramePos& out, const FramePos& pos, const CConvParam& param);
  void ApplyParamRange(FramePos& out, const CConvParam& param);
  int ApplyParamToServer(const FramePos& pos, const CConvParam& param, bool keepCustomWb);
  void SetWbGains(double r, double b, double r2, double b2, double g2);
  void SetLuminanceEncoding(const std::string& text);

  // ===== white balance =====
  // The sample position becomes the server's current frame, whose white balance is measured and
  // copied to every file.
  void SampleWhiteBalance();
  void ShiftAwbSamplePos(int16_t block, int32_t delta);
  // The white balance taken again at the server's current frame.
  void RetakeWhiteBalance() { SampleWhiteBalance(); }
  FramePos awbSamplePos{0, kAwbNotTaken};
  bool customWbSetup = false;
  bool customWbInForce = false;
  bool registerWbInForce = false;

  // "B/W" or "Color" by the sensor type; empty without one.

 protected:
  // Builds the block lists of the document from the recording (the block information and the
  // merged play ranges).
  virtual void BuildBlockLists();

 private:
  void ClassifyDeviceType(const std::string& type);
  // Trigger times that cannot be read switch the frame counter to frame numbers (with a message).
  void CheckTriggerTimes();
  // Chroma to brightness, and the luminance encoding with its custom values, of a parameter
  // object (only the keys it sets).
  void ApplyToneSettings(const CConvParam& param);
  void ApplyLutSettings(const CConvParam& param);
  // The trigger-time and event-time lists from the server's texts.
  void ReadTimeLists();
  // Closes the recording and opens it again at the same place (trigger frames, class change).
  int ReopenRecording(std::string& errorText, int notice);
  // The settings kept over a re-open: written to the path (no conversion range), and read back
  // and applied at the position.
  bool SaveSettingsWithoutRange(const std::string& path);
  void RestoreSettings(const std::string& path, const FramePos& pos, bool keepCustomWb);
  // Centres the zoomed display on the cut-out canvas and hands the cut-out rectangle to every
  // file.
  void RecenterCutOut();
  bool CopyConvertedBitmap(const void* handle);
  void ShowNoImageDataBitmap();
  // The pixel memory of the frame shown before the current one, once nobody holds that frame
  // any more (empty otherwise): the display road develops the next frame into it, so playback
  // neither allocates nor clears a frame per tick.
  platform::gdi::Dib TakeSpareFrame();
  // Keeps the frame that was just replaced as the next spare.
  void KeepAsSpare(std::shared_ptr<platform::gdi::Bitmap> replaced);

  std::unique_ptr<CPkvdFcClient> client_;
  int opened_ = 0;
  // The check of the frame sections, started once the recording is open; stopped with it.
  void StartFrameCheck();
  void TakeFrameCheck(const FrameSectionCheck::Damage* damage);
  std::unique_ptr<FrameSectionCheck> frameCheck_;
  std::shared_ptr<CPkvdDoc*> frameCheckOwner_;
  bool frameCheckDone_ = false;
  bool framesDamaged_ = false;
  int conversionClass_ = 2;
  bool viFile_ = false, qvFile_ = false, wkFile_ = false, vokaFile_ = false, qva0File_ = false, jdFile_ = false;
  bool lpfSwitchable_ = true;
  int fineTime_ = 0;
  int cameraTimeFormat_ = 0;
  int32_t frameBufferSize_ = 0;
  int oneShotControl_ = 0;
  std::string warningText_;
  std::vector<uint8_t> scratch_;
  bool lutBufferFilled_ = false;
  int64_t memoryMark_ = 0;
  int exposureDisplayMode_ = 0;
  int layoutOnDisplay_ = 1;
  int superimposeType_ = 0;
  int commentDisplay_ = 0;
  int frameDisplayType_ = 0;
  int convFrameRateLimit_ = 0;
  CSpiParam customSuperimpose_;
  platform::gdi::COLORREF canvasColour_ = 0x808080;
  CutOutGeometry geometry_;
  // The display road's replaced frame (TakeSpareFrame); the playback thread and the
  // user-interface thread both show frames.
  std::mutex spareLock_;
  std::shared_ptr<platform::gdi::Bitmap> spareFrame_;
  int numberOfFiles_ = 0;

  // The output road.
  bool waiting_ = false;
  std::atomic<bool> frameEvent_{false};
  bool convertedOk_ = false;
  int32_t canvasX_ = 0, canvasY_ = 0;
  int32_t canvasWidth_ = 0, canvasHeight_ = 0;
  platform::gdi::Dib frameSection_;
  platform::gdi::Dib flipSection_;
  platform::gdi::Dib scaledSection_;
  platform::gdi::Dib canvasSection_;
  const platform::gdi::Dib* composed_ = nullptr;
  int32_t outputBitsSize_ = 0;
  int outputBitsPerPixel_ = 24;
  bool selecting_ = true;
  PkvdSuperimposeTexts superimposeTexts_;
};

}  // namespace pelmora
