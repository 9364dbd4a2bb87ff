#pragma once
// One result row of a diagnosis (CDiagData): which camera, how much was to be downloaded and
// how much arrived, how long it took, the rate, and the camera's link retry counter before,
// during and after the download. The run shows its rows as a fixed-width table in the result
// box (display form) and writes each finished download and each camera's total as one
// comma-separated line of the diagnosis log (log form, CCreateLogFile).
//
// The elapsed time is shown and logged in whole seconds; the rate is computed from the
// milliseconds the download took, so that a download under one second still shows its rate.

#include <cstdint>
#include <cstdio>
#include <string>

#include "ulvolib/Utility/LocalTime.h"

namespace difalo {

class CDiagData {
 public:
  enum Kind : int32_t { kHeader = 0, kDownload = 1, kTotal = 2 };

  CDiagData() = default;

  // elapsed = 0, start tick = now.
  void StartTiming();
  void StartTiming(uint32_t nowTick);
  // Once at least 1000 ms have passed since the start tick (unsigned difference, so the
  // counter's wrap is harmless) elapsed becomes the whole seconds; the milliseconds are kept
  // for the rate at every call. Returns the elapsed seconds.
  uint32_t UpdateElapsed();
  uint32_t UpdateElapsed(uint32_t nowTick);
  // start time = the local date and time, "%4d/%02d/%02d %02d:%02d:%02d".
  void SetStartTimeNow();
  void SetStartTime(const ulvo::LocalTime& local);

  // retries after - retries before, 0 when negative.
  int32_t GetRetryDuring() const;
  // Bytes per second from the milliseconds taken; 0 when nothing was transferred or no time
  // was measured.
  double GetRate() const;

  // The row: display form (log false) for the result box, log form for the log file.
  std::string FormatResultRow(bool log) const;

  int32_t number = 0;
  std::string startTime;
  int32_t node = 0;
  std::string cid;
  std::string cameraName;
  uint64_t diagnosticSize = 0;
  uint64_t transferredSize = 0;
  uint32_t startTick = 0;
  uint32_t elapsed = 0;     // whole seconds
  uint32_t elapsedMs = 0;   // milliseconds, for the rate
  int32_t retriesBefore = 0;
  int32_t retriesAfter = 0;
  int32_t kind = kDownload;
  bool logged = false;  // its log line is written (a failed download's, before the run ends)
};

// The title line of the table (display form) or of the log's columns (log form).
std::string FormatResultHeader(bool log);
// "%.1lf MB" of bytes / 1048576.
std::string FormatSizeText(uint64_t bytes);
// "%.1lf MB/s" of bytes per second / 1048576.
std::string FormatRateText(double bytesPerSecond);
// "00:00:00" for 0, else hours (not limited to two digits), minutes and seconds.
std::string FormatElapsedText(uint32_t seconds);

// The diagnosis log file: open from Open until the object is destroyed. Lines end with CR LF.
class CCreateLogFile {
 public:
  // The fixed header line of the log's columns.
  static constexpr const char* kHeaderLine =
      "DiagnosisStartTime ,CameraName ,CID ,DiagSize ,TransSize ,ElapsedTime ,DownLoadRate ,"
      "DLStratRetryCount ,RetryCount ,DLEndRetryCount";

  CCreateLogFile() = default;
  ~CCreateLogFile();
  CCreateLogFile(const CCreateLogFile&) = delete;
  CCreateLogFile& operator=(const CCreateLogFile&) = delete;

  // Appends to an existing file or creates it, then writes the first text and the header
  // line. False (nothing written) when the file cannot be opened.
  bool Open(const std::string& path, const std::string& firstText);
  // Appends the text and a line end; false when it could not be written.
  bool WriteLine(const std::string& text);
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

}  // namespace difalo
