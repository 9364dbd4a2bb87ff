#pragma once
// The AVIFile-like interface of the suite (the Video for Windows stand-in): AVI files and their
// streams, samples with key-frame flags, formats, stream and file data chunks, frame getters,
// compressed streams, editable streams, and the installable-codec calls (IC...) over a codec
// registry that holds the uncompressed "DIB ", the motion-JPEG "MJPG" and the two-field JPEG
// "VMJP" codecs. Other FourCCs answer "no codec".
//
// Files are plain RIFF AVI files with an idx1 index when written; reading also takes OpenDML
// files (super and standard indexes, AVIX segments) and files without an index (the movi list
// is scanned). Everything read from a file is bounded by the file.
//
// Objects are reference counted like their originals: AVIFileOpen and AVIFileGetStream hand out
// a reference that the caller releases; a stream keeps its file alive. A file opened for writing
// is finished (headers, index) when its last reference goes.
//
// Formats are byte arrays as stored in a file ("strf" data): for video a BITMAPINFOHEADER (with
// its colour table), for audio a WAVEFORMATEX. Frames handed out by a frame getter are packed
// DIBs: the 40-byte header, the colour table, then the rows.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/hresult.h"
#include "platform/vfw/riff.h"

namespace platform::vfw {

using platform::com::HRESULT;
using Format = std::vector<uint8_t>;

// ---- result codes ----

inline constexpr HRESULT AVIERR_OK = 0;
inline constexpr HRESULT AVIERR_UNSUPPORTED = static_cast<HRESULT>(0x80044065);
inline constexpr HRESULT AVIERR_BADFORMAT = static_cast<HRESULT>(0x80044066);
inline constexpr HRESULT AVIERR_MEMORY = static_cast<HRESULT>(0x80044067);
inline constexpr HRESULT AVIERR_INTERNAL = static_cast<HRESULT>(0x80044068);
inline constexpr HRESULT AVIERR_BADFLAGS = static_cast<HRESULT>(0x80044069);
inline constexpr HRESULT AVIERR_BADPARAM = static_cast<HRESULT>(0x8004406A);
inline constexpr HRESULT AVIERR_BADSIZE = static_cast<HRESULT>(0x8004406B);
inline constexpr HRESULT AVIERR_BADHANDLE = static_cast<HRESULT>(0x8004406C);
inline constexpr HRESULT AVIERR_FILEREAD = static_cast<HRESULT>(0x8004406D);
inline constexpr HRESULT AVIERR_FILEWRITE = static_cast<HRESULT>(0x8004406E);
inline constexpr HRESULT AVIERR_FILEOPEN = static_cast<HRESULT>(0x8004406F);
inline constexpr HRESULT AVIERR_COMPRESSOR = static_cast<HRESULT>(0x80044070);
inline constexpr HRESULT AVIERR_NOCOMPRESSOR = static_cast<HRESULT>(0x80044071);
inline constexpr HRESULT AVIERR_READONLY = static_cast<HRESULT>(0x80044072);
inline constexpr HRESULT AVIERR_NODATA = static_cast<HRESULT>(0x80044073);
inline constexpr HRESULT AVIERR_BUFFERTOOSMALL = static_cast<HRESULT>(0x80044074);
inline constexpr HRESULT AVIERR_CANTCOMPRESS = static_cast<HRESULT>(0x80044075);
inline constexpr HRESULT AVIERR_USERABORT = static_cast<HRESULT>(0x800440C6);
inline constexpr HRESULT AVIERR_ERROR = static_cast<HRESULT>(0x800440C7);

// ---- open modes (the OF_ flags) ----

inline constexpr uint32_t OF_READ = 0x0000;
inline constexpr uint32_t OF_WRITE = 0x0001;
inline constexpr uint32_t OF_READWRITE = 0x0002;
inline constexpr uint32_t OF_SHARE_DENY_WRITE = 0x0020;
inline constexpr uint32_t OF_SHARE_DENY_NONE = 0x0040;
inline constexpr uint32_t OF_CREATE = 0x1000;

// ---- records ----

struct RECT {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The 140-byte stream information record.
struct AVISTREAMINFO {
  FOURCC fccType = 0;
  FOURCC fccHandler = 0;
  uint32_t dwFlags = 0;
  uint32_t dwCaps = 0;
  uint16_t wPriority = 0;
  uint16_t wLanguage = 0;
  uint32_t dwScale = 0;
  uint32_t dwRate = 0;
  uint32_t dwStart = 0;
  uint32_t dwLength = 0;
  uint32_t dwInitialFrames = 0;
  uint32_t dwSuggestedBufferSize = 0;
  uint32_t dwQuality = 0;
  uint32_t dwSampleSize = 0;
  RECT rcFrame;
  uint32_t dwEditCount = 0;
  uint32_t dwFormatChangeCount = 0;
  char szName[64] = {};
};
static_assert(sizeof(AVISTREAMINFO) == 140);

// The 108-byte file information record.
struct AVIFILEINFO {
  uint32_t dwMaxBytesPerSec = 0;
  uint32_t dwFlags = 0;
  uint32_t dwCaps = 0;
  uint32_t dwStreams = 0;
  uint32_t dwSuggestedBufferSize = 0;
  uint32_t dwWidth = 0;
  uint32_t dwHeight = 0;
  uint32_t dwScale = 0;
  uint32_t dwRate = 0;
  uint32_t dwLength = 0;
  uint32_t dwEditCount = 0;
  char szFileType[64] = {};
};
static_assert(sizeof(AVIFILEINFO) == 108);

inline constexpr uint32_t AVIFILECAPS_CANREAD = 0x1;
inline constexpr uint32_t AVIFILECAPS_CANWRITE = 0x2;
inline constexpr uint32_t AVIFILECAPS_ALLKEYFRAMES = 0x10;

// Compression options (pointer fields are pointer-sized here). lpFormat and lpParms, when set
// by the codec-choice dialog, are freed by AVISaveOptionsFree.
struct AVICOMPRESSOPTIONS {
  FOURCC fccType = 0;
  FOURCC fccHandler = 0;
  uint32_t dwKeyFrameEvery = 0;
  uint32_t dwQuality = 0;  // 0 to 10000
  uint32_t dwBytesPerSecond = 0;
  uint32_t dwFlags = 0;
  void* lpFormat = nullptr;
  uint32_t cbFormat = 0;
  void* lpParms = nullptr;
  uint32_t cbParms = 0;
  uint32_t dwInterleaveEvery = 0;
};
inline constexpr uint32_t AVICOMPRESSF_INTERLEAVE = 0x1;
inline constexpr uint32_t AVICOMPRESSF_DATARATE = 0x2;
inline constexpr uint32_t AVICOMPRESSF_KEYFRAMES = 0x4;
inline constexpr uint32_t AVICOMPRESSF_VALID = 0x8;

// Samples: "as many as convenient" for a read.
inline constexpr int32_t AVISTREAMREAD_CONVENIENT = -1;

// ---- streams and files ----

class IAVIStream {
 public:
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
  virtual HRESULT Info(AVISTREAMINFO* info) = 0;
  // With a null format only the size is returned.
  virtual HRESULT ReadFormat(int32_t pos, void* format, int32_t* size) = 0;
  virtual HRESULT SetFormat(int32_t pos, const void* format, int32_t size) = 0;
  // Reads samples from `start`; with a null buffer only the bytes and samples are returned.
  virtual HRESULT Read(int32_t start, int32_t samples, void* buffer, int32_t bufferSize,
                       int32_t* bytes, int32_t* samplesRead) = 0;
  virtual HRESULT Write(int32_t start, int32_t samples, const void* buffer, int32_t size,
                        uint32_t flags, int32_t* samplesWritten, int32_t* bytesWritten) = 0;
  // Stream data chunks of the stream list, by identifier ("strd", "txts" ...).
  virtual HRESULT ReadData(FOURCC ckid, void* data, int32_t* size) = 0;
  virtual HRESULT WriteData(FOURCC ckid, const void* data, int32_t size) = 0;
  virtual bool IsKeyFrame(int32_t pos) = 0;

 protected:
  virtual ~IAVIStream() = default;
};
using PAVISTREAM = IAVIStream*;

class IAVIFile {
 public:
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
  virtual HRESULT Info(AVIFILEINFO* info) = 0;
  // The lParam-th stream of the type (0: any type); AVIERR_NODATA when there is none.
  virtual HRESULT GetStream(PAVISTREAM* stream, FOURCC fccType, int32_t lParam) = 0;
  virtual HRESULT CreateStream(PAVISTREAM* stream, const AVISTREAMINFO* info) = 0;
  // File-level data chunks.
  virtual HRESULT WriteData(FOURCC ckid, const void* data, int32_t size) = 0;
  virtual HRESULT ReadData(FOURCC ckid, void* data, int32_t* size) = 0;

 protected:
  virtual ~IAVIFile() = default;
};
using PAVIFILE = IAVIFile*;

void AVIFileInit();
void AVIFileExit();
// Opens an AVI file for reading, or creates one with OF_CREATE | OF_WRITE (an existing file is
// replaced). The handler class is ignored: every file is handled as AVI. AVIERR_FILEOPEN for a
// file that cannot be opened, AVIERR_BADFORMAT for one that is not an AVI file, AVIERR_FILEREAD
// for one that cannot be read.
HRESULT AVIFileOpen(PAVIFILE* file, const std::string& path, uint32_t mode,
                    const void* handlerClass = nullptr);
// Returns the references left.
uint32_t AVIFileRelease(PAVIFILE file);
uint32_t AVIFileAddRef(PAVIFILE file);
HRESULT AVIFileInfo(PAVIFILE file, AVIFILEINFO* info, int32_t size);
HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, FOURCC fccType, int32_t lParam);
HRESULT AVIFileCreateStream(PAVIFILE file, PAVISTREAM* stream, const AVISTREAMINFO* info);
HRESULT AVIFileWriteData(PAVIFILE file, FOURCC ckid, const void* data, int32_t size);
HRESULT AVIFileReadData(PAVIFILE file, FOURCC ckid, void* data, int32_t* size);

uint32_t AVIStreamRelease(PAVISTREAM stream);
uint32_t AVIStreamAddRef(PAVISTREAM stream);
HRESULT AVIStreamInfo(PAVISTREAM stream, AVISTREAMINFO* info, int32_t size);
HRESULT AVIStreamReadFormat(PAVISTREAM stream, int32_t pos, void* format, int32_t* size);
HRESULT AVIStreamSetFormat(PAVISTREAM stream, int32_t pos, const void* format, int32_t size);
HRESULT AVIStreamRead(PAVISTREAM stream, int32_t start, int32_t samples, void* buffer,
                      int32_t bufferSize, int32_t* bytes, int32_t* samplesRead);
HRESULT AVIStreamWrite(PAVISTREAM stream, int32_t start, int32_t samples, const void* buffer,
                       int32_t size, uint32_t flags, int32_t* samplesWritten,
                       int32_t* bytesWritten);
HRESULT AVIStreamReadData(PAVISTREAM stream, FOURCC ckid, void* data, int32_t* size);
HRESULT AVIStreamWriteData(PAVISTREAM stream, FOURCC ckid, const void* data, int32_t size);
int32_t AVIStreamStart(PAVISTREAM stream);
int32_t AVIStreamLength(PAVISTREAM stream);
bool AVIStreamIsKeyFrame(PAVISTREAM stream, int32_t pos);

// ---- frame getters ----

class IGetFrame {
 public:
  virtual ~IGetFrame() = default;
  // The decoded frame as a packed DIB owned by the getter (valid until the next call), or null.
  virtual const uint8_t* GetFrame(int32_t pos) = 0;
};
using PGETFRAME = IGetFrame*;

// A getter of decoded frames. `wanted` (40 header bytes or more, or null for the stream's
// natural output) may ask for 24 bits or, for uncompressed streams, the stored bit count. Null
// when no codec decodes the stream or the wanted format cannot be produced.
PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, const uint8_t* wanted = nullptr);
const uint8_t* AVIStreamGetFrame(PGETFRAME getter, int32_t pos);
HRESULT AVIStreamGetFrameClose(PGETFRAME getter);

// ---- compressed and editable streams ----

// A stream that compresses what is written to it with the options' codec (handler 0: the
// source stream's handler; "DIB " or 0 on both: frames pass unchanged) and writes it to the
// source. Its format is set with the uncompressed frame format. AVIERR_NOCOMPRESSOR when the
// handler has no codec.
HRESULT AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source,
                                const AVICOMPRESSOPTIONS* options, const void* handler = nullptr);

// An editable view of a stream (null: an empty one) that shares its samples.
HRESULT CreateEditableStream(PAVISTREAM* editable, PAVISTREAM source);
HRESULT EditStreamCut(PAVISTREAM stream, int32_t* start, int32_t* length, PAVISTREAM* result);
HRESULT EditStreamCopy(PAVISTREAM stream, int32_t* start, int32_t* length, PAVISTREAM* result);
HRESULT EditStreamPaste(PAVISTREAM stream, int32_t* pos, int32_t* length, PAVISTREAM source,
                        int32_t sourceStart, int32_t sourceLength);
HRESULT EditStreamClone(PAVISTREAM stream, PAVISTREAM* result);
HRESULT EditStreamSetInfo(PAVISTREAM stream, const AVISTREAMINFO* info, int32_t size);
HRESULT EditStreamSetName(PAVISTREAM stream, const std::string& name);

// ---- the codec-choice dialog ----

// Shows the dialog for the streams and fills each options record (the user's codec, quality
// and key-frame rate); 1 when the user confirmed, 0 when cancelled. Without a dialog installed
// (no user interface) it answers 0.
using SaveOptionsDialog = std::function<int(void* parent, uint32_t flags, int streamCount,
                                            PAVISTREAM* streams, AVICOMPRESSOPTIONS** options)>;
void SetSaveOptionsDialog(SaveOptionsDialog dialog);
int AVISaveOptions(void* parent, uint32_t flags, int streamCount, PAVISTREAM* streams,
                   AVICOMPRESSOPTIONS** options);
// Frees the blocks the dialog attached to the options (lpFormat, lpParms).
HRESULT AVISaveOptionsFree(int streamCount, AVICOMPRESSOPTIONS** options);

// The compressor choice of the sequence-compression variables (the same dialog): 1 when the
// user confirmed, with the chosen code in fccHandler (0 for uncompressed), the quality
// (0..10000), the key-frame interval (0: none) and the data rate (thousands of bytes per
// second), and an open compressor of that code in hic (the one given before is closed); 0 when
// cancelled. Without a dialog installed it answers 0 and leaves the variables as they are.
using CompressorChooser = std::function<int(void* owner, struct COMPVARS* vars)>;
void SetCompressorChooser(CompressorChooser chooser);
bool HasCompressorChooser();
int ICCompressorChoose(void* owner, struct COMPVARS* vars);

// ---- installable codecs ----

inline constexpr uint32_t ICMODE_COMPRESS = 1;
inline constexpr uint32_t ICMODE_DECOMPRESS = 2;
inline constexpr uint32_t ICMODE_FASTDECOMPRESS = 3;
inline constexpr uint32_t ICMODE_QUERY = 4;

inline constexpr int32_t ICERR_OK = 0;
inline constexpr int32_t ICERR_UNSUPPORTED = -1;
inline constexpr int32_t ICERR_BADFORMAT = -2;
inline constexpr int32_t ICERR_MEMORY = -3;
inline constexpr int32_t ICERR_INTERNAL = -4;
inline constexpr int32_t ICERR_BADFLAGS = -5;
inline constexpr int32_t ICERR_BADPARAM = -6;
inline constexpr int32_t ICERR_BADSIZE = -7;
inline constexpr int32_t ICERR_ERROR = -100;

inline constexpr uint32_t ICM_GETSTATE = 0x5000;
inline constexpr uint32_t ICM_SETSTATE = 0x5001;
inline constexpr uint32_t ICM_COMPRESS_GET_FORMAT = 0x4004;
inline constexpr uint32_t ICM_COMPRESS_GET_SIZE = 0x4005;
inline constexpr uint32_t ICM_COMPRESS_QUERY = 0x4006;
inline constexpr uint32_t ICM_DECOMPRESS_GET_FORMAT = 0x400A;
inline constexpr uint32_t ICM_DECOMPRESS_QUERY = 0x400B;
inline constexpr uint32_t ICM_DECOMPRESS_BEGIN = 0x400C;
inline constexpr uint32_t ICM_DECOMPRESS_END = 0x400E;
inline constexpr uint32_t ICM_COMPRESS_FRAMES_INFO = 0x4046;

inline constexpr uint32_t ICDECOMPRESS_NOTKEYFRAME = 0x08000000;
inline constexpr uint32_t ICDECOMPRESS_NULLFRAME = 0x10000000;

inline constexpr uint32_t VIDCF_QUALITY = 0x1;
inline constexpr uint32_t VIDCF_TEMPORAL = 0x4;

struct ICINFO {
  uint32_t dwSize = 568;
  FOURCC fccType = 0;
  FOURCC fccHandler = 0;
  uint32_t dwFlags = 0;
  uint32_t dwVersion = 0;
  uint32_t dwVersionICM = 0x104;
  std::string szName;
  std::string szDescription;
  std::string szDriver;
};

struct ICCOMPRESSFRAMES {
  uint32_t dwFlags = 0;
  int32_t lQuality = 0;
  int32_t lDataRate = 0;
  int32_t lKeyRate = 0;
  uint32_t dwRate = 0;
  uint32_t dwScale = 0;
};

// A codec of the registry. Formats are "strf" bytes.
class Codec {
 public:
  virtual ~Codec() = default;
  virtual ICINFO Info() const = 0;
  // Output format for frames of `in`, or empty when the codec cannot compress them.
  virtual Format CompressFormat(const Format& in) const = 0;
  virtual bool CompressBegin(const Format& in, const Format& out) { return true; }
  // Codes one frame of `size` bytes. False when it cannot.
  virtual bool Compress(const uint8_t* bits, size_t size, int32_t quality,
                        std::vector<uint8_t>& out, bool& key) = 0;
  virtual void CompressEnd() {}
  // Whether the codec decodes `in` into `out` (empty: the codec's own output format).
  virtual bool DecompressQuery(const Format& in, const Format& out) const = 0;
  // The format frames of `in` decode into (24-bit colour unless the codec says otherwise).
  virtual Format DecompressFormat(const Format& in) const;
  virtual bool DecompressBegin(const Format& in, const Format& out) {
    return DecompressQuery(in, out);
  }
  // Decodes `size` bytes into `bits` (capacity bytes). ICERR_OK or an ICERR code.
  virtual int32_t Decompress(uint32_t flags, const Format& in, const uint8_t* data, size_t size,
                             const Format& out, uint8_t* bits, size_t capacity) = 0;
  virtual void DecompressEnd() {}
  // The codec's settings as a block; SetState returns the bytes taken, 0 when refused.
  virtual std::vector<uint8_t> GetState() const { return {}; }
  virtual size_t SetState(const uint8_t* state, size_t size) { return 0; }
  virtual void FramesInfo(const ICCOMPRESSFRAMES& info) {}
};

struct ICHandle;
using HIC = ICHandle*;

using CodecFactory = std::function<std::unique_ptr<Codec>()>;
// Installs (or replaces) a codec; ICRemove takes one out. The built-in codecs are installed at
// start-up; tests remove and reinstall them.
bool ICInstall(FOURCC fccType, FOURCC fccHandler, CodecFactory factory);
bool ICRemove(FOURCC fccType, FOURCC fccHandler);
// Restores the registry to the built-in codecs.
void ICResetBuiltIns();
// The index-th installed codec of the type; false past the last.
bool ICInfo(FOURCC fccType, uint32_t index, ICINFO* info);

HIC ICOpen(FOURCC fccType, FOURCC fccHandler, uint32_t mode);
int32_t ICClose(HIC hic);
// A codec that decompresses (or compresses, by mode) `in` into `out`; the handler first, then
// any codec of the type. Null when none.
HIC ICLocate(FOURCC fccType, FOURCC fccHandler, const Format* in, const Format* out,
             uint32_t mode);
int32_t ICGetInfo(HIC hic, ICINFO* info, uint32_t size);
Codec* ICGetCodec(HIC hic);
// Messages with typed parameters:
//   ICM_COMPRESS_GET_FORMAT (const Format* in, Format* out or 0): the size, or ICERR_OK.
//   ICM_COMPRESS_QUERY (const Format* in, const Format* out or 0)
//   ICM_DECOMPRESS_QUERY / ICM_DECOMPRESS_BEGIN (const Format* in, const Format* out)
//   ICM_DECOMPRESS_GET_FORMAT (const Format* in, Format* out or 0)
//   ICM_DECOMPRESS_END
//   ICM_SETSTATE (const uint8_t* state, size): bytes taken, 0 when refused
//   ICM_GETSTATE (std::vector<uint8_t>* out or 0, 0): the size
//   ICM_COMPRESS_FRAMES_INFO (const ICCOMPRESSFRAMES*, 0)
intptr_t ICSendMessage(HIC hic, uint32_t msg, intptr_t p1, intptr_t p2);
int32_t ICDecompress(HIC hic, uint32_t flags, const Format& in, const void* data, size_t size,
                     const Format& out, void* bits, size_t capacity);

// Sequence compression.
inline constexpr uint32_t ICMF_COMPVARS_VALID = 1;
struct COMPVARS {
  int32_t cbSize = 0;
  uint32_t dwFlags = 0;
  HIC hic = nullptr;
  FOURCC fccType = 0;
  FOURCC fccHandler = 0;
  Format lpbiIn;
  Format lpbiOut;
  int32_t lKey = 0;
  int32_t lDataRate = 0;
  int32_t lQ = 0;
  int32_t lKeyCount = 0;
  // The coded frame of the last ICSeqCompressFrame.
  std::vector<uint8_t> output;
  bool started = false;
  int32_t frame = 0;
};
inline constexpr int32_t ICQUALITY_DEFAULT = -1;
bool ICSeqCompressFrameStart(COMPVARS* vars, const Format& in);
// The coded frame (valid until the next call) or null; `key` tells whether it is a key frame.
const uint8_t* ICSeqCompressFrame(COMPVARS* vars, uint32_t flags, const void* bits, int32_t* key,
                                  int32_t* size);
void ICSeqCompressFrameEnd(COMPVARS* vars);
// Closes the codec of the variables when they hold one.
void ICCompressorFree(COMPVARS* vars);

// ---- format helpers ----

// The BITMAPINFOHEADER fields of a video format (zeros when shorter than 40 bytes).
struct VideoFormatInfo {
  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  uint32_t biClrUsed = 0;
};
VideoFormatInfo ReadVideoFormat(const Format& format);
VideoFormatInfo ReadVideoFormat(const uint8_t* format, size_t size);
// Colour-table entries: biClrUsed, or 2^biBitCount when it is 0 and the bit count is at most 8.
uint32_t PaletteEntries(const VideoFormatInfo& f);
// Bytes of a frame of the format: padded row × |height| (64-bit; 0 for a bad size).
uint64_t FrameBytes(const VideoFormatInfo& f);
// The rows of a frame of the format, |height|; the top-down height -2^31, whose rows no int32_t
// holds, gives INT32_MAX (more than any frame that can be read).
int32_t FrameRows(const VideoFormatInfo& f);
// An uncompressed bottom-up BITMAPINFOHEADER (40 bytes, no colour table).
Format MakeDibFormat(int32_t width, int32_t height, uint16_t bitCount);
// An uncompressed 8-bit grey format: 40 bytes and 256 entries (i, i, i, 0).
Format MakeGreyFormat(int32_t width, int32_t height);

}  // namespace platform::vfw
