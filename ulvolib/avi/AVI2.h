#pragma once
// AVI2: reads and writes RIFF AVI files itself: plain AVI files with an idx1 index and OpenDML
// ("AVI 2.0") files that grow past one RIFF through AVIX segments with a two-level index
// (super index "indx", standard indexes "ix00"). It is a file class over ulvoRWfile and does all
// its input and output through that file with 64-bit positions.
//
// The writer produces one video stream per file: frames stored uncompressed (24-bit colour or
// 8-bit grey), compressed by a codec of the codec registry (platform/vfw), or coded as "MJPG"
// frames by the built-in JPEG coder; the stream list can carry one caller-supplied chunk ("txts"
// for the conversion information text). The reader lists video and audio streams, loads their
// indexes and hands out frames by number (raw, through a codec, or with the built-in JPEG
// decoder) and any chunk of a stream list by identifier.
//
// Results are ints (0 failure) as the container's users expect; the file classes' exceptions
// are caught inside each operation, except that Parse lets the very first read's XRead through
// and RewriteStreamChunk lets a failed return to its noted position (ulvoWfile::XSeek) through.
//
// Every chunk size, index entry and frame size read from a file is bounded by the file and by
// the caller's buffer before use. Writing refuses a frame (result 0) before a 32-bit size of a
// plain file would overflow, and an OpenDML frame that would need more super-index entries than
// were reserved.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vfw/vfw.h"
#include "ulvolib/Utility/ulvoFile.h"
#include "ulvolib/image/Jpeg.h"

namespace ulvo {

using platform::vfw::AVICOMPRESSOPTIONS;
using platform::vfw::AVISTREAMINFO;
using platform::vfw::FOURCC;

struct CreateParams {
  const AVISTREAMINFO* streamInfo = nullptr;
  uint32_t expectedFrames = 0;  // 0: unknown
  FOURCC extraChunkId = 0;      // 0: no extra chunk
  const void* extraData = nullptr;
  uint32_t extraSize = 0;
  int builtInJpeg = 0;  // 1: code "MJPG" frames with the built-in coder
  int openDml = 0;
  int grey = 0;  // frames are 8-bit grey (uncompressed only)
};

// RewriteStreamChunk results.
enum RewriteStatus : int {
  kRewriteOk = 0,
  kRewriteNotStarted = 1,
  kRewriteWrongMode = 3,
  kRewriteSeekFailed = 4,
  kRewriteWriteFailed = 5,
  kRewriteNoExtraChunk = 6,
  kRewriteTooLarge = 7,
  kRewriteOther = 8,
};

// RewriteReserved results: the text rewrite of the V3 control's writers, checked in the order
// not writing (3), no reserved region (1), region not placed (6), data too long (7).
enum ReservedRewriteStatus : int {
  kReservedWritten = 0,
  kReservedNone = 1,        // the file has no reserved region
  kReservedNotWriting = 3,  // the writer is not writing a file, or the file is not open
  kReservedSeekFailed = 4,  // the seek did not reach the region
  kReservedWriteFailed = 5, // the write was short or failed
  kReservedUnplaced = 6,    // the region was asked for but its position is unset
  kReservedTooLong = 7,     // the data is longer than the region
  kReservedOther = 8,
};

class AVI2 : public ulvoRWfile {
 public:
  struct IndexEntry {
    uint64_t offset = 0;  // file position of the chunk's data
    uint32_t size = 0;
    int32_t keyFrame = 0;
  };
  struct StreamEntry {
    int32_t number = 0;
    int64_t listPosition = 0;
    std::vector<uint8_t> header;      // "strh" data
    std::vector<uint8_t> format;      // "strf" data
    std::vector<uint8_t> superIndex;  // "indx" chunk from its header on; empty when absent
    std::vector<IndexEntry> index;
  };

  static constexpr uint32_t kDefaultSegmentLimit = 1048576000u;  // 0x3E800000
  static constexpr uint32_t kDefaultSuperEntries = 256;
  static constexpr uint32_t kDefaultStdEntries = 8192;

  // Opens the file through ulvoRWfile::Open (1 read, 2 write, 3 read and write).
  AVI2(const std::string& path, int mode);
  ~AVI2() override;

  // ---- reading ----
  int Parse();
  int IsAvi20() const { return m_avi20; }
  uint32_t GetCompression(int stream) const;
  int GetFrameCount(int stream) const;
  int GetImageSize(int& width, int& height) const;
  double GetFrameRate(int stream) const;
  // The format frames decode into. `size` is the buffer's capacity on entry (with a buffer) and
  // the format's size on return; a buffer smaller than the format fails.
  int GetOutputFormat(void* buffer, uint32_t& size, int stream) const;
  int GetWaveFormat(void* buffer, uint32_t& size, int stream) const;
  int BeginDecompress(int stream);
  int EndDecompress(int stream);
  // Decodes one frame into `bits` (capacity bytes; the frame's size from GetOutputFormat).
  int ReadFrame(int stream, int frame, const void* outputFormat, void* bits, size_t capacity);
  // The entry's size and decompress flags; with a buffer of `capacity` bytes, its data.
  int ReadChunk(int video, int stream, int entry, void* buffer, size_t capacity, uint32_t& size,
                uint32_t& flags);
  int ReadAudioChunk(int stream, int chunk, void* buffer, size_t capacity);
  // A chunk of the video stream's list: 1 with its size (and, with a buffer of `size` bytes on
  // entry, its data), else 0.
  int GetStreamChunk(int stream, FOURCC id, void* buffer, uint32_t& size);
  int GetSoftJpeg() const { return m_softJpeg; }
  void SetSoftJpeg(int flag) { m_softJpeg = flag; }

  const std::vector<StreamEntry>& VideoStreams() const { return m_video; }
  const std::vector<StreamEntry>& AudioStreams() const { return m_audio; }

  // ---- writing ----
  int Create(const CreateParams& params);
  int Create(const AVISTREAMINFO* streamInfo, uint32_t expectedFrames, int openDml);
  int SetCompressOptions(const AVICOMPRESSOPTIONS& options);
  int StartCompressor(const AVICOMPRESSOPTIONS& options) { return SetCompressOptions(options); }
  int SetCompression(const AVICOMPRESSOPTIONS& options) { return SetCompressOptions(options); }
  int SetCompressOptions();
  int SetCompressState(const void* state, uint32_t stateSize);
  int AddFrame(const void* bits, uint32_t size, uint32_t& codedSize, uint64_t& totalBytes);
  int AddFrame(const void* bits, uint32_t size);
  // Frames of a stream coded by the built-in coder, coded apart (several at once, each by a
  // coder of its own): OpenSoftCoder opens `coder` as the stream's own and sizes `block` as the
  // stream's output block (false when the stream has no built-in coder); a frame of fewer bytes
  // than SourceImageSize() is not coded; AddCodedFrame writes what such a coder gave (`length`
  // bytes, 0 when it gave nothing) as AddFrame writes what the stream's own coder gives.
  bool OpenSoftCoder(CJpeg2& coder, std::vector<uint8_t>& block) const;
  uint32_t SourceImageSize() const;
  int AddCodedFrame(const void* data, uint32_t length, uint32_t& codedSize, uint64_t& totalBytes);
  int WriteChunk(const void* data, uint32_t size, int video, uint32_t flags);
  int RewriteStreamChunk(const void* data, uint32_t size);
  // The same write over the reserved region (the extra chunk's data) with the results of
  // ReservedRewriteStatus; the file position is back where it was afterwards (a failure to
  // return there raises ulvoWfile::XSeek).
  int RewriteReserved(const void* data, uint32_t length);
  // True when the stream's frames need no installed compressor: no compression, "DIB ", or
  // "MJPG" coded by the built-in coder; otherwise whether the stream's compressor accepts its
  // frames (false without one).
  bool IsRawOrSoftMjpeg() const;
  int Close();

  // The bytes after which an OpenDML file starts a new RIFF segment (after Create; tests use a
  // small one to reach AVIX segments without writing a gigabyte).
  void SetRiffSegmentLimit(uint32_t bytes) { m_segmentLimit = bytes; }
  uint32_t GetSuperIndexCapacity() const { return m_superCapacity; }
  uint32_t GetStdIndexCapacity() const { return m_stdCapacity; }

 private:
  int ParseStreams();
  int LoadIdx1(bool video, StreamEntry& entry);
  int LoadOdmlIndex(StreamEntry& entry);
  int NewRiffSegment();
  // The writer's place and counts before a chunk, to go back to when the chunk fails.
  struct WriterMark {
    uint64_t writePos;
    uint32_t riffSize, moviSize, idx1Offset;
    size_t idx1Bytes, superEntries;
    bool haveStdHeader;
    uint32_t stdCount;
    size_t stdEntryBytes;
    uint32_t stdCapacity;
    uint64_t lastRelative, stdEntriesPos, stdBase;
    platform::vfw::SuperIndexEntry lastSuper;
  };
  WriterMark Mark() const;
  void Rewind(const WriterMark& mark);
  int StartRiffSegment() { return NewRiffSegment(); }
  int FlushStdIndex();
  int CloseWriter();
  void CloseReader();
  void ResetWriter();
  bool ReadAt(uint64_t pos, void* buffer, size_t size);
  void WriteAt(uint64_t pos, const void* data, size_t size);
  void WriteU32At(uint64_t pos, uint32_t value);
  void Append(const void* data, size_t size);
  bool CodecCompresses() const;
  // Writes over the extra chunk's data and returns to the noted position: 0, or 4 (seek) or 5
  // (write) of both rewrite result sets.
  int OverwriteExtra(int64_t noted, const void* data, uint32_t size);
  int ReadSoftJpeg(int stream, int frame, void* bits, size_t capacity);

  int m_mode;
  // Reader.
  std::vector<StreamEntry> m_video;
  std::vector<StreamEntry> m_audio;
  std::vector<platform::vfw::HIC> m_decompressors;
  std::vector<uint8_t> m_mainHeader;
  std::vector<uint8_t> m_frameBuffer;
  int m_avi20 = 0;
  int m_softJpeg = 0;
  int m_lastStream = -1;
  int m_lastFrame = -1;
  uint64_t m_fileSize = 0;

  // Writer.
  int m_started = 0;
  AVISTREAMINFO m_info{};
  platform::vfw::Format m_sourceFormat;
  platform::vfw::Format m_storedFormat;
  platform::vfw::HIC m_compressor = nullptr;
  platform::vfw::COMPVARS m_vars;
  std::unique_ptr<CJpeg2> m_jpeg;
  std::vector<uint8_t> m_jpegBuffer;
  int m_jpegQuality = 0;  // the built-in coder's
  int m_openDml = 0;
  uint32_t m_riffSize = 0;
  uint64_t m_riffSizePos = 0;
  uint32_t m_moviSize = 0;
  uint64_t m_moviSizePos = 0;
  uint32_t m_idx1Offset = 4;
  uint64_t m_avihPos = 0, m_strhPos = 0, m_dmlhPos = 0;
  uint32_t m_chunksInSegment = 0, m_chunksBefore = 0, m_chunksTotal = 0;
  bool m_firstSegmentOpen = true;
  std::vector<uint8_t> m_idx1;
  uint32_t m_superCapacity = kDefaultSuperEntries;
  uint64_t m_superFirstEntryPos = 0;
  std::vector<platform::vfw::SuperIndexEntry> m_super;
  uint32_t m_stdCapacity = kDefaultStdEntries;
  bool m_haveStdHeader = false;
  uint64_t m_stdEntriesPos = 0;
  uint64_t m_stdBase = 0;
  std::vector<uint8_t> m_stdEntries;  // 8 bytes each
  uint32_t m_stdCount = 0;
  uint64_t m_lastRelative = 0;
  uint32_t m_segmentLimit = kDefaultSegmentLimit;
  bool m_extraAsked = false;  // Create was given an extra chunk (the reserved region)
  uint64_t m_extraPos = ~uint64_t{0};
  uint32_t m_extraSize = 0;
  uint64_t m_totalBytes = 0;
  uint64_t m_writePos = 0;  // end of the data written
};

}  // namespace ulvo
