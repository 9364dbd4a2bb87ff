#pragma once
// The recording note ("NOTE") and status record ("CSTS") payloads of the suite's AVI files,
// parsed and written byte for byte. Both are sequences of tagged entries: tag (16-bit), type
// (16-bit, numbered as the TIFF field types 1 to 12), count (32-bit) and count values, all
// little-endian, without padding.
//
// A NOTE payload holds nine records of three texts (first text, second text, value); the note
// derives its members (code, number and choices, comment title and ten items, date and time,
// flag) from the values and writes them back into the values when serialised. A CSTS payload
// is a sequence of status records: a 62-byte head, tagged entries and an end entry (tag 1011).
//
// Everything read is bounded by the payload: a short payload, an unknown tag or type, a count
// that runs past the end or a record count the payload cannot hold is refused.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace movie::CstNote {

using Bytes = std::vector<uint8_t>;

// Tags of the NOTE payload.
inline constexpr uint16_t kTagNoteMagic = 1107;   // value 42
inline constexpr uint16_t kTagNoteCount = 1101;   // number of records
inline constexpr uint16_t kTagFirstText = 1102;
inline constexpr uint16_t kTagSecondText = 1103;
inline constexpr uint16_t kTagValue = 1104;
inline constexpr uint16_t kTagRecordMark = 1108;  // value 128
inline constexpr uint16_t kTagRecordIndex = 1105;
inline constexpr uint16_t kTagNoteEnd = 1106;     // value 9
// Tags of the CSTS records.
inline constexpr uint16_t kTagCstText = 1002;
inline constexpr uint16_t kTagCstEnd = 1011;
inline constexpr size_t kCstHeadSize = 62;

// Bytes of one value of a type (1 to 12); 0 for an unknown type.
size_t TypeSize(uint16_t type);
// Appends one entry.
void AppendEntry(Bytes& out, uint16_t tag, uint16_t type, uint32_t count, const void* values);
void AppendLongEntry(Bytes& out, uint16_t tag, int32_t value);
void AppendTextEntry(Bytes& out, uint16_t tag, const std::string& text);

struct Record {
  std::string first;
  std::string second;
  std::string value;
};

class Note {
 public:
  Note();
  virtual ~Note() = default;
  Note(const Note&) = default;
  Note& operator=(const Note&) = default;

  // Reads a NOTE payload; false (and the note reset to nine empty records) when it cannot be
  // read. The payload is stored either way.
  bool Parse(const uint8_t* payload, size_t length);
  // Refreshes the value texts from the members and builds, stores and returns the payload.
  // A note with fewer than nine records is reset to nine first.
  Bytes Serialize();

  void SetYear(int year);
  void SetMonth(int month);
  void SetDay(int day);
  void SetHour(int hour);
  void SetMinute(int minute);
  int GetYear() const { return year_; }
  int GetMonth() const { return month_; }
  int GetDay() const { return day_; }
  int GetHour() const { return hour_; }
  int GetMinute() const { return minute_; }
  const std::string& GetYearText() const { return yearText_; }
  const std::string& GetMonthText() const { return monthText_; }

  int GetCodeNumber() const { return codeNumber_; }
  void SetCodeNumber(int code) { codeNumber_ = code; }
  const std::string& GetCodeText() const { return codeText_; }
  int GetNumber() const { return number_; }
  void SetNumber(int number) { number_ = number; }
  const std::vector<std::string>& GetChoices() const { return choices_; }
  bool GetFlag() const { return flag_; }
  void SetFlag(bool flag) { flag_ = flag; }
  const std::string& GetFlagText() const { return flagText_; }
  const std::string& GetTitle() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  const std::string& GetItemText() const { return itemText_; }
  // Comment items 1 to 10 (index 0 to 9).
  const std::vector<std::string>& GetItems() const { return items_; }
  void SetItem(int number, const std::string& text);

  std::vector<Record>& Records() { return records_; }
  const std::vector<Record>& Records() const { return records_; }
  const std::vector<std::string>& ValueTexts() const { return values_; }
  // The value text of a record (what Serialize writes into the record's value).
  void SetValueText(size_t index, const std::string& text) {
    if (index < values_.size()) values_[index] = text;
  }
  const Bytes& Payload() const { return payload_; }

  // Empties every list and the title, then makes `recordCount` records of empty texts and ten
  // empty comment items.
  void Reset(size_t recordCount);
  // Forgets the payload and resets to nine records.
  void ResetDefault();

  // Most records a payload may declare.
  static constexpr size_t kMaxRecords = 64;

 private:
  void Derive();

  std::vector<Record> records_;
  std::vector<std::string> values_;
  std::string codeText_ = "0";
  int codeNumber_ = 0;
  int number_ = -1;
  std::vector<std::string> choices_;
  std::string title_;
  std::string itemText_;
  std::vector<std::string> items_;
  bool flag_ = true;
  std::string flagText_ = "0";
  int year_ = 1998, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0;
  std::string yearText_ = "1998", monthText_ = "01", dayText_ = "01", hourText_ = "00",
              minuteText_ = "00";
  Bytes payload_;
};

class Cst {
 public:
  // One status record: head, entries, end entry.
  class RecordView {
   public:
    explicit RecordView(Bytes* bytes) : bytes_(bytes) {}
    // The entry with the tag (its header included), or null; 1011 finds the end entry.
    const uint8_t* FindEntry(uint16_t tag) const;
    Bytes GetEntry(uint16_t tag) const;  // the entry's bytes (empty when absent)
    std::string GetText() const;         // tag 1002: the bytes after the entry header
    bool GetFloatPair(uint16_t tag, float& a, float& b) const;  // 1003, 1004
    bool GetShort(uint16_t tag, uint16_t& value) const;         // 1005, 1006, 1008
    bool GetFloat(float& value) const;                          // 1007
    bool GetLong(uint32_t& value) const;                        // 1009
    bool SetLong(uint32_t value);                               // 1009
    uint32_t HeadLong(size_t offset) const;   // 12, 16, 20
    uint16_t HeadShort(size_t offset) const;  // 24, 26, 28, 30, 32, 60

   private:
    template <typename F>
    const uint8_t* Walk(F&& match) const;
    Bytes* bytes_;
  };

  Cst() = default;
  Cst(const std::string& name, int32_t a, int32_t b, int32_t c, int32_t d);
  Cst(const uint8_t* payload, size_t length, size_t recordCount);
  Cst(const std::string& payloadText, size_t recordCount);
  virtual ~Cst() = default;

  // Splits a CSTS payload into at most `recordCount` records; returns the length. An unknown
  // entry type (message box "unknown tag type into CST.") or a record the payload cannot hold
  // ends the splitting.
  size_t Parse(const uint8_t* payload, size_t length, size_t recordCount);

  size_t RecordCount() const { return records_.size(); }
  RecordView GetRecord(size_t index) { return RecordView(&records_.at(index)); }
  const Bytes& RecordBytes(size_t index) const { return records_.at(index); }
  const Bytes& Payload() const { return payload_; }
  const std::string& Name() const { return name_; }
  const int32_t* Values() const { return values_; }

 private:
  Bytes payload_;
  std::vector<Bytes> records_;
  std::string name_;
  int32_t values_[4] = {0, 0, 0, 0};
};

}  // namespace movie::CstNote
