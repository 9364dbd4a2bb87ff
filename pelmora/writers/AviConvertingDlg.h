#pragma once
// The AVI writers of a conversion: CAviConvertingDlg compresses the frames with the codec of
// the conversion settings, CMjpegConvertingDlg codes each frame as a JPEG image (motion JPEG)
// itself. Each writes either through the movie library (files up to 2 GiB) or through the
// OpenDML container AVI2 (files past 2 GiB), as the document's AVI2 setting says, and stores the
// conversion information text in the stream list as a "txts" chunk. The file is written under
// a temporary name and takes the output name when the run keeps it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/writers/MyConvertingDlg.h"

namespace movie {
class CVideoAvi;
class CMjpegAvi;
}  // namespace movie
namespace ulvo {
class AVI2;
class ReplacingFile;
}  // namespace ulvo

namespace pelmora {

// What both AVI writers share: the temporary file, the OpenDML writer and the limit reports.
class CAviWriterBase : public CMyConvertingDlg {
 public:
  CAviWriterBase(ConvertingDocument& document, ConvertingHost& host, std::string outputPath, int exportMode);
  // A writer destroyed before its output was kept leaves no file.
  ~CAviWriterBase() override;
  int CloseOutput() override;
  // The rows behind the header (the codec writer: behind the colour table too) to WriteDib.
  int WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                 std::string& errorText) override;
  void OpenResultDocument() override;
  int WriteInfoFile() override;

 protected:
  // Reserves the temporary file for `path`; false when its folder takes no new file.
  bool ReserveFile(const std::string& path);
  // Writes one frame through the OpenDML writer and tests the file-system limit.
  int WriteAvi2Frame(const void* bits, size_t size, std::string& errorText);
  // Tests the file-system limit after a frame `added` to the OpenDML writer (`total` its bytes).
  int Avi2FrameAdded(bool added, uint64_t total, std::string& errorText);
  // Maps a movie-library write result: 0 written; the 2 GiB limit stops the run.
  int MapMovieResult(int32_t result, std::string& errorText);
  // A frame that could not be written because the volume is full (m_writeError, the system's
  // error read where the write failed) stops the run with the disk-full report; true then.
  bool StoppedByFullVolume(std::string& errorText);
  // Commits or removes the file.
  int FinishFile(int closeResult);
  // Lets the movie-library writer go (its file is closed).
  virtual void ReleaseWriter() = 0;

  std::unique_ptr<ulvo::ReplacingFile> m_file;
  std::unique_ptr<ulvo::AVI2> m_avi2;
  std::string m_infoText;
  int m_width = 0;  // the stream's frame size
  int m_height = 0;
  bool m_rowsAfterColorTable = false;
  int m_writeError = 0;  // errno of the last frame write that failed
};

class CAviConvertingDlg : public CAviWriterBase {
 public:
  CAviConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath, int exportMode);
  ~CAviConvertingDlg() override;
  int OpenOutput() override;
  int WriteDib(int64_t index, const uint8_t* dib, size_t dibSize, int32_t outputNumber,
               std::string& errorText) override;
  void AppendFormatInfo(std::string& text) override;
  uint32_t GetFourcc() override { return m_fourcc; }
  int GetQuality() override { return m_quality; }

 protected:
  void ReleaseWriter() override;

 private:
  std::unique_ptr<movie::CVideoAvi> m_video;
  uint32_t m_fourcc = 0;
  int m_quality = 0;
  int m_keyFrameInterval = 0;
  int m_bytesPerSecond = 0;
  std::vector<uint8_t> m_codecState;
  std::vector<uint8_t> m_grey;  // 8-bit frames of the OpenDML writer
  bool m_grey8 = false;
};

class CMjpegConvertingDlg : public CAviWriterBase {
 public:
  CMjpegConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath, int exportMode);
  ~CMjpegConvertingDlg() override;
  int OpenOutput() override;
  int WriteDib(int64_t index, const uint8_t* dib, size_t dibSize, int32_t outputNumber,
               std::string& errorText) override;
  void AppendFormatInfo(std::string& text) override;
  int GetQuality() override { return m_quality; }
  // A coder of its own for each frame under way, made as the file's own: the same bytes.
  std::unique_ptr<FrameCoder> MakeFrameCoder() override;

 protected:
  void ReleaseWriter() override;

 private:
  class Coder;
  std::unique_ptr<movie::CMjpegAvi> m_mjpeg;
  int m_quality = 0;
  std::unique_ptr<Coder> m_coder;  // the loop of one frame after another's
};

}  // namespace pelmora
