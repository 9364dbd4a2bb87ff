#pragma once
// The tt command and parameter database, loaded from two CSV files: commands by name with
// their category, number and support flags, and each command's parameters by number with their
// use flags and a prototype value that holds the current value. It builds the command texts
// sent to the camera.

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ulvolib/Utility/C2DVector.h"
#include "common/ttdb/ttParameter.h"

namespace ttdb {

// Request kinds of MakeCommandText.
enum : int { kTtInquiry = 0, kTtSet = 3 };

struct ttcpv3dbRec {
  int Number = 0;
  std::string CmdName;
  int ParamNo = 0;
  std::string Text;
  std::unique_ptr<ttParam> Value;
  bool InType0 = false, InType1 = false, InType2 = false, InType3 = false, InType4 = false,
       InType5 = false;
  bool Reply = false;  // part of the inquiry reply (column 8; read by camera stand-ins)
};

struct ttcv3dbRec {
  int Number = 0;
  std::string Name;
  char Category = ' ';
  int16_t CmdNo = 0;
  std::string Text;
  bool EnableS = false, EnableX = false, EnableN = false, EnableI = false;
  std::multimap<int, std::unique_ptr<ttcpv3dbRec>> Params;
};

// Column accessors of the two files.
class ttcv3csvbase {
 public:
  explicit ttcv3csvbase(const ulvo::C2DVector& table) : table_(table) {}
  size_t Rows() const { return table_.Rows(); }
  // The text of a column, empty past the end of the row.
  std::string Text(size_t row, size_t column) const;
  // Leading decimal digits, 0 without any.
  int Number(size_t row, size_t column) const;
  // True when the column holds a lower-case 'v'.
  bool Flag(size_t row, size_t column) const;

 protected:
  const ulvo::C2DVector& table_;
};
class ttcv3csv : public ttcv3csvbase {
 public:
  using ttcv3csvbase::ttcv3csvbase;
};
class ttcpv3csv : public ttcv3csvbase {
 public:
  using ttcv3csvbase::ttcv3csvbase;
};

class ttcv3db {
 public:
  // Loads both files; throws ttcv3db_record_illegal or ulvoException (the table stays empty).
  ttcv3db(const std::string& commandFile, const std::string& parameterFile);
  // The same from tables already read.
  ttcv3db(const ulvo::C2DVector& commands, const ulvo::C2DVector& parameters);

  const ttcv3dbRec* Find(const std::string& name) const;
  ttcv3dbRec* Find(const std::string& name);
  // Appends "<length> <command>" for a name, a kind (0..5), a sequence number and arg; false,
  // writing nothing, for an unknown name, a kind above 5 or a kind the command does not support.
  bool MakeCommandText(std::ostream& out, const std::string& name, int kind, int32_t seqNo,
                       int32_t arg) const;
  // The same as a command record of a command file: the text ends with a zero byte (counted in
  // the length and written) instead of the carriage return of a command sent to the camera.
  bool ComposeCommandRecord(std::ostream& out, const std::string& name, int mode, int32_t seqNo,
                            int32_t arg) const;
  size_t Size() const { return commands_.size(); }
  const std::map<std::string, std::unique_ptr<ttcv3dbRec>>& Commands() const { return commands_; }

 private:
  void Load(const ulvo::C2DVector& commands, const ulvo::C2DVector& parameters);
  bool Compose(std::ostream& out, const std::string& name, int kind, int32_t seqNo, int32_t arg,
               char end) const;

  std::map<std::string, std::unique_ptr<ttcv3dbRec>> commands_;
};

// The use flag of a parameter record for a request kind (0..5).
bool UsedFor(const ttcpv3dbRec& record, int kind);
// The parameters of a command used for a request kind, in position order.
std::vector<ttcpv3dbRec*> ParamsFor(const ttcv3dbRec& command, int kind);
// Whether the command can be sent with a request kind (0..5): its flag for the kind is set.
bool SupportsKind(const ttcv3dbRec& command, int kind);

}  // namespace ttdb
