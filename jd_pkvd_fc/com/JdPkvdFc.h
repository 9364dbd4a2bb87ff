#pragma once
// CJdPkvdFc: the conversion server's object. One object opens one source (a recorded file, a
// scene of a data magazine or a raw camera file), develops its frames through one converter and
// tells its clients of each developed frame through the event Converted.
//
// The members are declared from the interface's member list; each group is implemented in its
// own file (JdPkvdFcOpen.cpp, JdPkvdFcInfo.cpp, ...). Every member that needs an open source
// raises ulvoException 215 "not initialized" while none is open.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "jd_pkvd_fc/com/ServerDialogs.h"
#include "jd_pkvd_fc/magazine/SceneSections.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/error_info.h"

namespace jd_pkvd_fc {

class BaseDefect;
class BaseETime;
class BaseFc;
class BaseFpn;
class BaseFsz;
class BaseGen;
class BasePlay;
class DataMagazine;
class JdIPKVD;
class veyRowFile;
class WkFc;
struct ConverterSource;
struct Point16;
struct PlayTextContext;

// The event source of _IJdPkvdFcEvents: the object's one connection point and its one event.
class CProxy_IJdPkvdFcEvents {
 public:
  explicit CProxy_IJdPkvdFcEvents(platform::com::IConnectionPointContainer& container)
      : m_point(container, DIID__IJdPkvdFcEvents) {}
  platform::com::ConnectionPoint& Point() { return m_point; }
  // Fires Converted(bitmap handle) to every advised sink; every sink has returned when this
  // returns. Returns the number reached.
  size_t Fire_Converted(const void* bitmapHandle) {
    return m_point.fire(DISPID_Converted, {platform::com::Variant::fromPointer(bitmapHandle)});
  }

 private:
  platform::com::ConnectionPoint m_point;
};

class CJdPkvdFc final
    : public platform::com::DispatchObject<CJdPkvdFc, IJdPkvdFc, platform::com::ISupportErrorInfo,
                                           platform::com::IConnectionPointContainer>,
      public DialogOwner {
 public:
  // What is open (FileType).
  enum FileKind : int16_t { kNothing = 0, kRecordedFile = 1, kMediaFile = 2, kRawFile = 3 };

  CJdPkvdFc();
  ~CJdPkvdFc() override;
  HRESULT finalConstruct();

  static const platform::com::DispatchTable<CJdPkvdFc>& members();

  // Failures of the section objects that are not the utility library's records (a damaged
  // frame range) reach the caller as ulvoException 219.
  HRESULT Invoke(platform::com::DISPID id, platform::com::DispatchFlags flags,
                 platform::com::DispParams& params, platform::com::Variant* result,
                 platform::com::ExcepInfo* excep, unsigned* argErr) override;

#define JDPKVDFC_METHOD(id, name, params) HRESULT name params override;
#define JDPKVDFC_METHOD_RET(id, name, params) HRESULT name params override;
#define JDPKVDFC_GET(id, name, type) HRESULT get_##name(type* value) override;
#define JDPKVDFC_PUT(id, name, type) HRESULT put_##name(type value) override;
#define JDPKVDFC_PROP(id, name, type)           \
  HRESULT get_##name(type* value) override; \
  HRESULT put_##name(type value) override;
#include "jd_pkvd_fc/com/IJdPkvdFcMembers.inc"
#undef JDPKVDFC_METHOD
#undef JDPKVDFC_METHOD_RET
#undef JDPKVDFC_GET
#undef JDPKVDFC_PUT
#undef JDPKVDFC_PROP

  // ISupportErrorInfo, IConnectionPointContainer.
  HRESULT InterfaceSupportsErrorInfo(const platform::com::IID& iid) override;
  HRESULT EnumConnectionPoints(
      std::vector<platform::com::ComPtr<platform::com::IConnectionPoint>>* out) override;
  HRESULT FindConnectionPoint(const platform::com::IID& iid,
                              platform::com::IConnectionPoint** out) override;

  // ---- operations shared by the member groups ----
  // The objects of the open source: the selected scene of a data magazine, else the raw
  // file's, else the recorded file's (null while nothing is open).
  BaseGen* CurrentGen() const;
  BasePlay* CurrentPlay() const;
  BaseFsz* CurrentFsz() const;
  BaseFpn* CurrentFpn() const;
  // The header of the open source: the reader's, else the object's own.
  const PKVDHeadder& CurrentHeader() const;
  bool IsOpen() const { return m_open; }
  JdIPKVD* Reader() const { return m_reader.get(); }
  BaseFc* Converter() const { return m_converter.get(); }

  // Layout tests of the open source.
  bool IsLayout3200OrMedia() const;
  bool IsLayout20000() const;
  bool IsLayout30000() const;
  bool IsLayout30000Only() const;
  bool IsLayout40000() const;
  bool IsLayout5() const;
  bool IsLayoutOther() const;

  // Develops the current frame into a new bitmap of the converter (the previous one is
  // deleted) and fires Converted with it.
  void DevelopAndFire();
  // Develops the current frame into the caller's memory: pixels only, no bitmap, no event.
  void DevelopInto(uint8_t* address);
  // The dialogs' previews (DialogOwner): the setter, then a development with Converted. A
  // failure of the recording or the converter gives false; other failures leave the call.
  int16_t DialogConversionClass() const override { return m_conversionClass; }
  bool Preview() override;
  bool PreviewGain(int level, int contrast) override;
  bool PreviewHueChroma(int hue, float chroma) override;
  bool PreviewCustomLut(int upper, int lower, int gamma) override;
  void SetFpnBlackOffsetValue(uint16_t value) override;
  // The gain and chroma dialogs' setters. SetGain: contrast in percent, brightness the level
  // times 10.24; SetHueChroma: the chroma gain in hundredths and the hue in degrees.
  void SetGain(int level, int contrast);
  void SetHueChroma(int hue, float chroma);
  // Sizes of the image types of GetConvImage (0 for a type that has none) and whether a type is
  // served for the open recording.
  int32_t GetImageSize(int16_t type) const;
  bool IsImageTypeAvailable(int16_t type) const;

 private:
  // Raises ulvoException 215 "not initialized" unless a source is open.
  void RequireOpen(int line) const;
  void OpenSource(const std::string& path, int16_t mode);
  void OpenMediaFile(const std::string& path);
  void CreateConverterForSource();
  // Builds the objects of scene `index` of the open data-magazine file; true when the
  // converter must be made again. Without such a file only index 0 is known (false).
  bool SelectSegment(int32_t index);
  // The stored frame of (block, frame) of the open source, read into the source's buffer.
  const uint8_t* GetFrameData(int32_t block, int32_t frame);
  // Reads the current frame and hands it to the converter.
  void LoadCurrentFrame();
  // Development width and height (displayed rows) of the converter.
  void OutputSize(int32_t& width, int32_t& height) const;
  size_t DevelopedBytes() const;
  size_t PaddedBitmapBytes() const;
  // Copies `bytes` bytes of the converter's work image (16-bit values, `offset` added to each)
  // to `dst`: the image's first bytes as they lie when it is not turned (or `asDelivered`),
  // else the development rectangle turned by the sensor rotation.
  void CopyWorkImage(uint8_t* dst, size_t bytes, int offset, bool asDelivered) const;
  int32_t CopyFrameData(int32_t block, int32_t frame, uint8_t* buffer, int32_t length,
                        int32_t* copied, bool storedFrame);
  // Geometry of the displayed orientation.
  void FrameSize(int& width, int& height) const;
  void DisplayedSize(int& w, int& h) const;
  Point16 ToSensor(Point16 p) const;
  HRESULT PixelAt(int16_t nX, int16_t nY, bool corrected, int16_t* pPixel, int16_t* pFilter);
  void CheckRect(int16_t left, int16_t top, int16_t right, int16_t bottom, int line) const;
  void CheckAlignment(int16_t left, int16_t top, int16_t right, int16_t bottom, int xStep,
                      int yStep, bool edges, int line) const;
  void WriteRange(const std::string& path, int16_t firstBlock, int32_t firstFrame,
                  int16_t lastBlock, int32_t lastFrame);
  // The dialogs of this library, or ulvoException 100 when none can be shown here.
  ServerDialogs& RequireDialogs(int line) const;
  bool PreviewWith(const std::function<void()>& setter);
  // Development parameters.
  void ReapplyLutSel();
  bool ReadCustomLut(std::array<int, 3>& lut) const;
  HRESULT ChangeCustomLut(size_t part, int16_t value);
  HRESULT ReadCustomLutPart(size_t part, int16_t* value);
  WkFc* WkConverter() const;
  // White balance, defects, fixed-pattern noise.
  // The development rectangle, which the developed picture shows: its top-left corner and its
  // width and height in the frame's own orientation.
  void DevelopedRect(Point16& corner, int& W, int& H);
  double CurrentGain(int colour) const;
  void WriteGain(int colour, double gain);
  bool LibraryRgbToRb(double r, double g, double b, double& rOut, double& bOut);
  HRESULT GetFirstSetGain(int colour, double* value);
  HRESULT PutFirstSetGain(int colour, double value);
  HRESULT GetSecondSetGain(int colour, double* value);
  HRESULT PutSecondSetGain(int colour, double value);
  BaseDefect* OwnDefectSection() const;
  int16_t FpnBlackOffsetBase() const;
  // Blocks, events, times.
  bool IsFamily(JdIPKVD::Family family) const;
  bool IsQvOrWk() const;
  int32_t TriggerShift(int16_t block) const;
  PlayTextContext BlockTextContext() const;
  std::string BlockList(bool playRange, bool ns);
  void FrameTime2(int16_t block, int32_t frame, std::string* text, int32_t* numerator,
                  int32_t* denominator, bool ns);
  int32_t TimeStampFrame(int16_t block, int32_t frame) const;
  // Camera settings.
  bool HasAutoExposureTexts() const;
  const BaseETime* ExposureRecords() const;
  ConverterSource SourceForConverter();
  // Frees every object of the open source and the converter.
  void FreeSource();
  // The information block: the current block of a multi-block recording, else block 0.
  int16_t InformationBlock() const;
  // What the play objects' time texts are computed from: the source's general and frame-size
  // objects, the event-time object of a recorded file, the frame rate, time flag and clock
  // bits, the frame-time mode and the trigger shift.
  PlayTextContext TextContext(int32_t frameTimeMode, int32_t triggerShift) const;
  // The play object as recorded (PLY0) when the recorded file keeps one, else the play object.
  BasePlay* RecordedPlay() const;
  // Makes the recording's first frame current, as Open selects it.
  void SelectFirstFrame();

  std::unique_ptr<JdIPKVD> m_reader;
  std::unique_ptr<DataMagazine> m_media;
  std::unique_ptr<veyRowFile> m_raw;
  SceneSections m_scene;
  std::unique_ptr<BaseFc> m_converter;
  PKVDHeadder m_ownHeader;
  std::array<int32_t, 4> m_cuttingRect{};
  int16_t m_frameTime = 0;
  int16_t m_conversionClass = 1;
  // EnableCRCCheck: 0 no check, 1 every section checked at open, 2 every section but the frame
  // sections, which the caller checks while the recording is shown.
  int32_t m_crcCheck = kCrcCheckAll;
  int16_t m_fileType = kNothing;
  bool m_open = false;
  int16_t m_inputDepth = -1;
  std::array<int32_t, 3> m_customLut{4095, 0, 100};
  bool m_timeAccuracy = false;

  // Position of the current frame.
  int32_t m_currentFrame = 0;
  int32_t m_currentBlock = 0;
  int32_t m_currentSegment = 0;
  const uint8_t* m_frameData = nullptr;
  std::span<const uint8_t> m_currentImage;  // what the converter was last given

  CProxy_IJdPkvdFcEvents m_events;
};

}  // namespace jd_pkvd_fc
