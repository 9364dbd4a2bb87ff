#pragma once
// Frame-size tables: the frame sizes a camera records at each of its standard rates, as the
// camera reports them in one text of comma-separated records ("<id> <rate> <rate text> <size
// text> <n> <height> <width> <n>"). A manager answers the frame-setting dialogs: the rates and
// sizes to offer, the record id of a (rate, size) pair and the nearest usable pair. Two
// managers restrict what is usable: frame straddling (4PIV) and trigger reset (4TrigSync).

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

class CPelmoraErrLog;

// A record text without exactly eight blank-separated fields. what() is "bad format.".
class CIFSZFormatError : public std::runtime_error {
 public:
  CIFSZFormatError() : std::runtime_error("bad format.") {}
};

class CIFSZData {
 public:
  CIFSZData() = default;
  // Parses the text; throws CIFSZFormatError unless it has exactly eight fields.
  explicit CIFSZData(const std::string& text);
  CIFSZData(const CIFSZData&) = default;
  CIFSZData& operator=(const CIFSZData& other);
  virtual ~CIFSZData() = default;

  bool operator==(const CIFSZData& other) const;
  bool operator!=(const CIFSZData& other) const { return !(*this == other); }
  // "%d %ld %s %s %ld %ld %ld %ld" of the eight fields.
  virtual std::string ToText() const;

  std::string text;
  int id = -1;
  int32_t rate = -1;
  std::string rateText;
  std::string sizeText;
  int32_t value5 = 0;
  int32_t height = 0;
  int32_t width = 0;
  int32_t value8 = 0;
};

class CIFSZDataManeger {
 public:
  CIFSZDataManeger() = default;
  virtual ~CIFSZDataManeger() = default;

  virtual bool IsRateUsable(int32_t rate, const std::string& size) const;
  virtual bool IsSizeUsable(int32_t rate, const std::string& size) const;
  virtual bool IsPairUsable(int32_t rate, const std::string& size) const;
  virtual bool IsRateOk(int32_t rate) const;
  virtual bool RateHasUsableSize(int32_t rate) const;
  virtual bool IsSizeOk(const std::string& size) const;
  virtual bool SizeHasUsableRate(const std::string& size) const;
  virtual void SetDepth(int depth) { depth_ = depth; }
  virtual int GetDepth() const { return depth_; }

  void Clear();
  // Adds the record (its rate and size text marked with "*" when markCustom is set), or
  // overwrites the record of the same rate and id in the rate's list. True.
  bool AddOrUpdate(const CIFSZData& record, bool markCustom);
  // Id of the first record of the rate with that size text and an id other than 0; 0 when
  // the size text holds "*" or nothing matches.
  int FindId(int32_t rate, const std::string& sizeText) const;
  bool GetByIndex(int index, CIFSZData& out) const;
  bool GetRecordsOfRate(int32_t rate, std::vector<CIFSZData>& out) const;
  // Each change of rate from the second record on, in table order.
  bool GetDistinctRates(std::vector<int32_t>& out) const;
  // The record nearest to the pair that is usable keeping the rate (keepRate) or the size;
  // -1 when there is none.
  int FindNearestId(const std::string& rateText, const std::string& sizeText,
                    bool keepRate) const;
  bool GetRateTexts(std::vector<std::string>& out) const;
  bool GetRateTextsOfSize(const std::string& sizeText, std::vector<std::string>& out) const;
  bool GetSizeTexts(std::vector<std::string>& out) const;
  bool GetSizeTextsOfRate(int32_t rate, std::vector<std::string>& out) const;
  size_t GetCount() const { return all_.size(); }

 protected:
  std::map<int32_t, std::vector<CIFSZData>> byRate_;
  std::vector<CIFSZData> all_;
  int depth_ = -1;
};

class CIFSZDataManager4PIV : public CIFSZDataManeger {
 public:
  explicit CIFSZDataManager4PIV(int strict) : strict_(strict) {}
  bool IsRateUsable(int32_t rate, const std::string& size) const override;
  bool IsSizeUsable(int32_t rate, const std::string& size) const override;
  bool IsPairUsable(int32_t rate, const std::string& size) const override;
  bool IsRateOk(int32_t rate) const override;
  bool RateHasUsableSize(int32_t rate) const override;
  bool IsSizeOk(const std::string& size) const override;
  bool SizeHasUsableRate(const std::string& size) const override;

 private:
  int strict_;
};

class CIFSZDataManager4TrigSync : public CIFSZDataManeger {
 public:
  CIFSZDataManager4TrigSync() = default;
  bool IsRateUsable(int32_t rate, const std::string& size) const override;
  bool IsSizeUsable(int32_t rate, const std::string& size) const override;
  bool IsPairUsable(int32_t rate, const std::string& size) const override;
  bool RateHasUsableSize(int32_t rate) const override;
  bool IsSizeOk(const std::string& size) const override;
};

// Loads a camera's table text (records separated by commas) into the manager in order. A
// record that does not parse leaves the manager empty and writes one line to the error log
// (when one is given); false then.
bool LoadFszTable(const std::string& tableText, CIFSZDataManeger& manager,
                  CPelmoraErrLog* errorLog);

}  // namespace pelmora
