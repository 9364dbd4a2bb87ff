#pragma once
// The two files of the tt databases as CSV tables (comma-separated, no header line) and the
// records built from their rows.
//
// Command file ttcmd.csv, one row per command (9 cells or more): 0 number, 1 key (the name in
// the tt text), 2 category (first character), 3 command code, 4 model filter, 5 to 8 the forms
// setting (S), execution (X), notification (N) and inquiry (I).
//
// Parameter file ttprm.csv, one row per parameter of a command (15 cells or more): 0 number,
// 1 command key, 2 to 5 carried by the forms S, X, N and I, 6 model filter, 7 position in the
// command, 8 not read here, 9 kind ("TEXT", "SEL" or "VAL"), 10 and 11 lower and upper limit of
// a "VAL" ("0x" in the lower limit makes it hexadecimal), 12 the selection list of a "SEL"
// (entries separated by tabs), 13 and 14 carried by the second setting and inquiry forms.
//
// A flag cell is set when it holds a lower-case v anywhere; a number cell is read as a decimal
// integer the way the C library does (0 without digits).

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ulvolib/Utility/C2DVector.h"
#include "zeloax3/Commands/ttParameter.h"

namespace zeloax3 {

// Cells of one file. A row shorter than the file's cell count raises ttcv3db_record_illegal
// naming the file and the row.
class ttcv3csvbase : public ulvo::C2DVector {
 public:
  ttcv3csvbase(const std::string& path, std::size_t cells);
  ttcv3csvbase(ulvo::C2DVector table, std::string name, std::size_t cells);
  virtual ~ttcv3csvbase() = default;

  // Throws when the row has fewer cells than the file needs.
  void CheckRow(std::size_t row) const;
  virtual std::int32_t Number(std::size_t row) const { return NumberCell(row, 0); }
  virtual std::string Key(std::size_t row) const { return At(row, 1); }
  virtual std::string Filter(std::size_t row) const = 0;
  virtual bool SettingFlag(std::size_t row) const = 0;
  virtual bool ExecutionFlag(std::size_t row) const = 0;
  virtual bool NotificationFlag(std::size_t row) const = 0;
  virtual bool InquiryFlag(std::size_t row) const = 0;

  bool FlagCell(std::size_t row, std::size_t column) const;
  std::int32_t NumberCell(std::size_t row, std::size_t column) const;
  const std::string& Name() const { return name_; }

 private:
  std::string name_;  // the file, for messages
  std::size_t cells_;
};

class ttcv3csv : public ttcv3csvbase {
 public:
  static constexpr std::size_t kCells = 9;
  explicit ttcv3csv(const std::string& path) : ttcv3csvbase(path, kCells) {}
  ttcv3csv(ulvo::C2DVector table, std::string name) : ttcv3csvbase(std::move(table), std::move(name), kCells) {}

  std::string Filter(std::size_t row) const override { return At(row, 4); }
  bool SettingFlag(std::size_t row) const override { return FlagCell(row, 5); }
  bool ExecutionFlag(std::size_t row) const override { return FlagCell(row, 6); }
  bool NotificationFlag(std::size_t row) const override { return FlagCell(row, 7); }
  bool InquiryFlag(std::size_t row) const override { return FlagCell(row, 8); }
  char Category(std::size_t row) const;
  std::uint16_t Code(std::size_t row) const { return static_cast<std::uint16_t>(NumberCell(row, 3)); }
};

class ttcpv3csv : public ttcv3csvbase {
 public:
  static constexpr std::size_t kCells = 15;
  explicit ttcpv3csv(const std::string& path) : ttcv3csvbase(path, kCells) {}
  ttcpv3csv(ulvo::C2DVector table, std::string name) : ttcv3csvbase(std::move(table), std::move(name), kCells) {}

  std::string Filter(std::size_t row) const override { return At(row, 6); }
  bool SettingFlag(std::size_t row) const override { return FlagCell(row, 2); }
  bool ExecutionFlag(std::size_t row) const override { return FlagCell(row, 3); }
  bool NotificationFlag(std::size_t row) const override { return FlagCell(row, 4); }
  bool InquiryFlag(std::size_t row) const override { return FlagCell(row, 5); }
  bool Setting2Flag(std::size_t row) const { return FlagCell(row, 13); }
  bool Inquiry2Flag(std::size_t row) const { return FlagCell(row, 14); }
  std::int32_t Position(std::size_t row) const { return NumberCell(row, 7); }
  // The value template of the row: an empty ttStr, a ttSel with its list, a ttHexVal or
  // ttDecVal with its limits; ulvoException "illegal parameter type" for another kind.
  std::unique_ptr<ttParam> Template(std::size_t row) const;
};

// Forms of a command text: 0 inquiry, 1 second inquiry, 2 notification, 3 setting, 4 second
// setting, 5 execution.
enum ttCommandForm : int {
  kFormInquiry = 0,
  kFormInquiry2 = 1,
  kFormNotification = 2,
  kFormSetting = 3,
  kFormSetting2 = 4,
  kFormExecution = 5,
};

// One parameter of a command.
struct ttcpv3dbRec {
  ttcpv3dbRec(std::size_t row, const ttcpv3csv& file);
  // Whether the parameter is carried by a form (0 to 5).
  bool UsedFor(int form) const;

  std::int32_t number = 0;
  std::string key;
  std::int32_t position = 0;
  std::string filter;
  std::unique_ptr<ttParam> value;  // the template the command channel fills
  bool setting = false, execution = false, inquiry = false, notification = false;
  bool setting2 = false, inquiry2 = false;
};

// One command and its parameters by position.
struct ttcv3dbRec {
  ttcv3dbRec(std::size_t row, const ttcv3csv& file);
  // Whether the command may be sent in a form (0 to 5).
  bool Usable(int form) const;
  // Appends the templates of the parameters (in position order) whose filter holds `filter`
  // and whose flag for the form is set; returns the list's length.
  std::size_t CollectParams(std::vector<ttParam*>& list, int form, const std::string& filter) const;

  std::int32_t number = 0;
  std::string key;
  char category = 0;
  std::uint16_t code = 0;
  bool setting = false, execution = false, inquiry = false, notification = false;
  std::string filter;
  std::map<std::int32_t, std::unique_ptr<ttcpv3dbRec>> params;
};

}  // namespace zeloax3
