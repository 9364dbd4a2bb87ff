#pragma once
// The transfer logs of the SCSI channel: every recorded-data read of a download (ScsiPkvLog,
// "BDP-Pkv Command Log") and every live-image read (ScsiYcpLog, "BDP-Yc Command Log") with its
// time since the log's start, the execution's result, the SCSI status and sense, the requested
// and the transferred sizes, written as comma-separated text when the stream ends. Entries stay
// in memory until the next Start; a write replaces the file.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "v3link/ScsiCommand.h"

namespace zeloax3 {

class ScsiCmndLog {
 public:
  explicit ScsiCmndLog(std::string name) : name_(std::move(name)) {}
  virtual ~ScsiCmndLog() = default;

  // Stamps the start (tick and local time) and empties the log.
  virtual void Start();
  virtual void Clear();
  // An entry of a finished command, keyed by the milliseconds since the start.
  void AddEntry(const v3link::CScsiPTD& command);
  // The header, the columns and every entry in key order; a file that cannot be created is
  // skipped (false), never an error of the transfer path.
  bool WriteFile(const std::string& fileName);

  const std::string& Name() const { return name_; }
  std::size_t Count() const;

  struct StartTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  };

 protected:
  virtual std::string FormatHeader() = 0;
  virtual std::string FormatColumns() = 0;
  virtual std::string FormatEntry(int number, std::uint32_t key, const v3link::SptdLogData& entry) = 0;
  // The newest entry (the last added among the highest keys) and its number in the written
  // order; false when the log is empty.
  bool Newest(std::size_t& number, v3link::SptdLogData& entry) const;

  std::uint32_t startTick_ = 0;
  StartTime startTime_;

 private:
  std::string name_;
  mutable std::mutex lock_;
  std::multimap<std::uint32_t, v3link::SptdLogData> entries_;
};

class ScsiPkvLog : public ScsiCmndLog {
 public:
  ScsiPkvLog() : ScsiCmndLog("BDP-Pkv Command Log") {}
  void Start() override;

  std::int64_t sizeInquiry = 0;

 protected:
  std::string FormatHeader() override;
  std::string FormatColumns() override;
  std::string FormatEntry(int number, std::uint32_t key, const v3link::SptdLogData& entry) override;

 private:
  std::int64_t total_ = 0;
};

class ScsiYcpLog : public ScsiCmndLog {
 public:
  ScsiYcpLog() : ScsiCmndLog("BDP-Yc Command Log") {}
  void Clear() override;
  // The image details of the newest entry from the data read (the 32-byte head, then the
  // image): the format (the head's SubCode) and, for format 1, the TIFF image's width and height
  // (0 when the data are no readable TIFF). Nothing for an empty log or a failed entry. Details
  // belong to their entry, also when two entries share a millisecond.
  void AddImageDetails(const std::uint8_t* data, std::uint32_t size);

 protected:
  std::string FormatHeader() override;
  std::string FormatColumns() override;
  std::string FormatEntry(int number, std::uint32_t key, const v3link::SptdLogData& entry) override;

 private:
  struct Details {
    std::uint16_t format = 0, width = 0, height = 0;
  };
  std::map<std::size_t, Details> details_;  // by entry number
};

}  // namespace zeloax3
