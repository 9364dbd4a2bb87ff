#pragma once
// TiffFile: a single-image TIFF file as a header, one directory of tagged entries and one
// contiguous block of image data. It parses TIFF files of either byte order written by any
// program (the first directory and one image block), makes the bitmap that shows the image, and
// saves uncompressed single-strip little-endian files.
//
// Parsing checks every offset and count against the data before it is used: a directory,
// entry, value or image block that reaches past the end makes Parse fail (the entries parsed so
// far are kept). A header that is no TIFF header, and an entry of an unknown field type, raise
// ulvoException ("Invalid TIFF Order.", "Invalid TIFF Version.", "unknown IFD type.").

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"

namespace ulvo {

class ReplacingFile;

class TiffFile {
 public:
  // Tags the model reads or writes.
  enum Tag : uint16_t {
    kNewSubfileType = 254,
    kImageWidth = 256,
    kImageLength = 257,
    kBitsPerSample = 258,
    kCompression = 259,
    kPhotometric = 262,
    kImageDescription = 270,
    kMake = 271,
    kModel = 272,
    kStripOffsets = 273,
    kOrientation = 274,
    kSamplesPerPixel = 277,
    kRowsPerStrip = 278,
    kStripByteCounts = 279,
    kXResolution = 282,
    kYResolution = 283,
    kPlanarConfiguration = 284,
    kResolutionUnit = 296,
    kSoftware = 305,
    kDateTime = 306,
    kYCbCrCoefficients = 529,
    kYCbCrSubSampling = 530,
    kYCbCrPositioning = 531,
    kReferenceBlackWhite = 532,
    kSourceBitDepth = 30976,  // the maker's own: bits per pixel as the caller passed them
    kCopyright = 33432,
  };
  // Field types.
  enum Type : uint16_t {
    kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kSByte = 6, kUndefined = 7,
    kSShort = 8, kSLong = 9, kSRational = 10, kFloat = 11, kDouble = 12,
  };
  static constexpr uint32_t kNone = 0xFFFF;  // what a getter answers for a missing tag

  struct _Rational {
    uint32_t numerator = 0;
    uint32_t denominator = 0;
  };

  class IFDEntry {
   public:
    IFDEntry(uint16_t tag, uint16_t type) : tag(tag), type(type) {}
    virtual ~IFDEntry() = default;
    virtual uint32_t Count() const = 0;
    uint32_t GetCount() const { return Count(); }
    virtual uint64_t ByteSize() const { return uint64_t{GetTypeSize(type)} * Count(); }
    uint64_t GetByteSize() const { return ByteSize(); }
    virtual void Dump(std::ostream& out) const = 0;
    // The 12-byte directory entry; `valueOffset` stands in the value field when the values do
    // not fit in 4 bytes, else the values themselves, left-justified.
    virtual void WriteEntry(uint8_t out[12], bool bigEndian, uint32_t valueOffset) const;
    // ByteSize() bytes of values.
    virtual void WriteValues(uint8_t* out, bool bigEndian) const = 0;
    // The value at an index as a number (0 outside the values; text entries give 0).
    virtual double Value(size_t index) const = 0;

    // Bytes per value of a field type; raises "unknown IFD type." outside 1..12.
    static uint32_t GetTypeSize(uint16_t type);
    // Bytes of `count` values of the type (raises as GetTypeSize does).
    static uint64_t TypeSize(uint16_t type, uint32_t count) { return uint64_t{GetTypeSize(type)} * count; }

    uint16_t tag;
    uint16_t type;

   protected:
    void DumpHead(std::ostream& out) const;
  };

  template <class T>
  class IFDData {
   public:
    std::vector<T> values;
  };

  class IFDByte;
  class IFDWord;
  class IFDDWord;
  class IFDRational;
  class IFDFloat;
  class IFDDouble;
  class IFDStr;

  // The date and time of tag 306 in the layout of the platform's SYSTEMTIME.
  struct DateTimeRecord {
    uint16_t wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0;
    uint16_t wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
  };

  TiffFile();
  virtual ~TiffFile();
  TiffFile(const TiffFile&) = delete;
  // Takes the other's byte order, entries (in their order, duplicates included) and image.
  TiffFile& operator=(const TiffFile& other);

  // Reads the whole file and parses it with copying on; 0 when the file cannot be opened or
  // read whole, or the parse fails. Header errors raise (the file is released first).
  virtual int Read(const std::string& path, int bgr);
  int Load(const std::string& path, int bgr) { return Read(path, bgr); }
  // Stores the image (see SetImageData in the source): shifts samples of `sourceBits` up to
  // the file's bits per sample.
  virtual void SetImageData(const void* data, size_t length, int sourceBits);
  // Parses an image held in memory (the entries held before are dropped); 1 on success, 0 on
  // failure. With `bgr`, the 24-bit image bytes are turned from RGB to BGR in place in `data`.
  virtual int Parse(uint8_t* data, size_t size, int bgr, int copy);
  // The image a camera channel hands over in memory, copied.
  int ReadFromMemory(uint8_t* data, size_t size, int bgr) { return Parse(data, size, bgr, 1); }

  // Getters over the current entries.
  uint32_t GetImageWidth() const;
  uint32_t GetImageLength() const;
  uint32_t GetStripOffset() const;
  uint32_t GetCompression() const;
  uint32_t GetSamplesPerPixel() const;
  uint32_t GetBitsPerPixel() const;
  uint64_t GetStripByteCountTotal() const;
  uint64_t GetStripByteCount() const { return GetStripByteCountTotal(); }
  // Width x length x samples x bytes per sample.
  uint64_t GetImageSize() const;
  uint64_t GetImageDataSize() const { return GetImageSize(); }
  uint64_t GetImageBytes() const { return GetImageSize(); }
  bool IsYCbCr() const;
  int HasYCbCr() const { return IsYCbCr() ? 1 : 0; }
  uint32_t GetOrientation() const { return FirstValue(kOrientation, kNone); }

  // ---- further tags (TiffTags.cpp) ----
  // First values; kNone when the tag is missing or empty. The 16-bit getters marked signed
  // answer a stored SHORT sign-extended.
  uint32_t GetNewSubfileType() const { return FirstValue(kNewSubfileType, kNone); }
  int32_t GetPhotometric() const;  // signed
  uint32_t GetRowsPerStrip() const { return FirstValue(kRowsPerStrip, kNone); }
  uint32_t GetPlanarConfiguration() const { return FirstValue(kPlanarConfiguration, kNone); }
  int32_t GetResolutionUnit() const;  // signed
  uint32_t GetBitDepthTag() const { return FirstValue(kSourceBitDepth, kNone); }
  // The first numerator and denominator of a RATIONAL (or SRATIONAL) tag; false without one.
  bool GetRational(uint16_t tag, _Rational& out) const;
  // "%ld/%ld" of tags 282 and 283; empty without them.
  std::string GetXResolutionText() const;
  std::string GetYResolutionText() const;
  // The texts of ASCII tags; empty without them.
  std::string GetSoftware() const { return TextOf(kSoftware); }
  std::string GetModel() const { return TextOf(kModel); }
  std::string GetImageDescription() const { return TextOf(kImageDescription); }
  std::string GetNotice() const { return TextOf(kCopyright); }
  std::string GetMake() const { return TextOf(kMake); }
  // Year, month, day, hour, minute and second from the numbers at characters 0, 5, 8, 11, 14
  // and 17 of tag 306 (each at most 4 digits); the record stays as it was without the tag.
  void GetDateTime(DateTimeRecord& out) const;

  // Texts replace the first entry of their tag (the new one goes last); they are stored with
  // their terminating zero. The SHORT setters add an entry (an earlier one stays in front).
  void SetDateTimeText(const std::string& text) { ReplaceText(kDateTime, text); }
  void SetModel(const std::string& text) { ReplaceText(kModel, text); }
  void SetImageDescription(const std::string& text) { ReplaceText(kImageDescription, text); }
  void SetMake(const std::string& text) { ReplaceText(kMake, text); }
  void SetOrientation(uint16_t value) { AddValue(kOrientation, kShort, value); }
  void SetYCbCrSubSampling(uint16_t value) { AddValue(kYCbCrSubSampling, kShort, value); }
  void SetYCbCrPositioning(uint16_t value) { AddValue(kYCbCrPositioning, kShort, value); }
  // Appends the private bit-depth entry 30976 (an earlier one stays in front).
  void SetEffectiveBits(uint16_t value) { AddValue(kSourceBitDepth, kShort, value); }
  // `count` numerator/denominator pairs replace the tag; any count but 6 (3) raises
  // ulvoException with code 532 (529) and changes nothing.
  void SetReferenceBlackWhite(uint32_t count, const _Rational* values);
  void SetYCbCrCoefficients(uint32_t count, const _Rational* values);

  // Shifts every stored sample right, in place, to `targetBits` bits (the tags keep the
  // stored depth). Samples of 1, 2 or 4 bytes in the file's byte order, as many as
  // StripByteCounts counts and the image holds; other widths, and a target that is not below
  // the stored depth, change nothing. Answers the image data (null without one).
  uint8_t* ShiftSamplesDown(uint32_t targetBits);
  // An 8-bit-per-sample RGB image reduced to its first sample: the image becomes width × height
  // bytes and SamplesPerPixel, BitsPerSample, StripByteCounts, PhotometricInterpretation (1)
  // and the source bit depth describe one channel. 1 when the image has one channel already
  // (PhotometricInterpretation 0 or 1); 0 after a reduction, and 0 with nothing changed when
  // there is no image, it is compressed, or it is not uncompressed 24-bit RGB that the image
  // data holds whole.
  int ReduceToOneChannel();

  // A bitmap showing the image (8-bit grey, 24-bit colour; 16-bit grey and 48-bit colour shown
  // through their high bytes; YCbCr through the colour converter). Null when the image cannot
  // be shown. The window is not needed.
  platform::gdi::BitmapPtr CreateBitmap(void* window = nullptr) const;

  // Writes the file (little-endian, the directory at 10, values after it, the image at
  // StripOffsets) under a temporary name and renames it; 1 on success, 0 when the file cannot
  // be written, the directory does not fit before StripOffsets or the image is shorter than
  // StripByteCounts.
  int Save(const std::string& path);
  // Writes the file Save writes into `file` without committing it; 1 when every byte went.
  int SaveTo(ReplacingFile& file);
  // The bytes before the image data; empty when they do not fit before StripOffsets.
  std::vector<uint8_t> BuildHeaderBlock() const;
  std::vector<uint8_t> Serialize() const { return BuildHeaderBlock(); }
  // The bytes SaveTo writes before the image: StripByteCounts is added first when missing.
  std::vector<uint8_t> SaveHeaderBlock();

  // Entry editing.
  void AddValue(uint16_t tag, uint16_t type, double value);
  void AddText(uint16_t tag, const std::string& text);
  // Replaces the entry of the tag by `count` values read from `data` (values of the type's size
  // in host order; texts as characters).
  void SetValues(uint16_t tag, uint16_t type, uint32_t count, const void* data);
  bool RemoveEntry(uint16_t tag);
  void RemoveAllEntries();
  // The same under the tag names: AddTag appends an entry of one value (1; an unknown type
  // raises), RemoveTag deletes the first entry of the tag (1, or 0 without one).
  int AddTag(uint16_t tag, uint16_t type, uint32_t value) {
    AddValue(tag, type, value);
    return 1;
  }
  int RemoveTag(uint16_t tag) { return RemoveEntry(tag) ? 1 : 0; }
  void ClearTags() { RemoveAllEntries(); }
  // Frees the image and allocates a zero-filled one of that many bytes: 1, or 0 (no image)
  // when the memory cannot be had.
  int AllocImage(size_t bytes);
  IFDEntry* FindEntry(uint16_t tag) const;
  IFDEntry* FindTag(uint16_t tag) const { return FindEntry(tag); }
  const std::vector<std::unique_ptr<IFDEntry>>& Entries() const { return m_entries; }

  const std::string& ByteOrder() const { return m_order; }
  bool IsBigEndian() const { return m_order == "MM"; }
  uint16_t Version() const { return m_version; }
  uint32_t FirstIfdOffset() const { return m_ifdOffset; }
  const std::vector<uint8_t>& ImageData() const { return m_image; }
  const std::vector<uint8_t>& GetImageData() const { return m_image; }

 protected:
  void CheckHeader(const uint8_t* data);
  // Parses the entry at `at`; false when it or its values lie outside the data.
  bool AddParsedEntry(const uint8_t* data, size_t size, size_t at);
  static std::unique_ptr<IFDEntry> CreateEntry(uint16_t tag, uint16_t type);
  template <class F>
  static void WithValues(IFDEntry& entry, F&& f);
  uint32_t FirstValue(uint16_t tag, uint32_t absent) const;
  std::string TextOf(uint16_t tag) const;
  void ReplaceText(uint16_t tag, const std::string& text);
  static std::unique_ptr<IFDEntry> CloneEntry(const IFDEntry& entry);

  std::string m_order = "II";
  uint16_t m_version = 42;
  uint32_t m_ifdOffset = 10;
  std::vector<std::unique_ptr<IFDEntry>> m_entries;
  std::vector<uint8_t> m_image;
};

}  // namespace ulvo
