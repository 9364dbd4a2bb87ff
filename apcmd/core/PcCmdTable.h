#pragma once
// The PC command table "qvpccmd.csv": for every PC command the kinds and limits of its
// arguments and the recorder sub-commands it is converted into.
//
// One command per line: name, N, N argument descriptions, M, M sub-commands, split at commas
// outside double quotes. An argument description is "TEXT[,max length]", "VAL,min,max" (signed
// decimal), "HEX,min,max" or "BIN,min,max" (hexadecimal bounds) or "SEL,choice,...". A
// sub-command is "word,kind,value" with kind N, C, T or TR; a TR sub-command adds "key=value"
// pairs that translate the arguments. Lines shorter than 3 characters and lines starting with
// ';' or "//" are comments.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qvapcmd {

class CQVPcCmdSubParam {
 public:
  std::string kind;  // "TEXT", "VAL", "HEX", "BIN" or "SEL"
  int32_t maxLen = -1;  // TEXT only; below 1: no limit
  std::vector<std::string> choices;  // SEL only
  uint64_t umin = 0, umax = 0;  // HEX and BIN
  int64_t smin = 0, smax = 0;   // VAL

  // Throw ttdb::ttParamillegalRange, keeping the old pair, for a refused pair: unsigned when the
  // minimum is not 0 and above the maximum, signed when the minimum is above the maximum
  // (except 0 and -1).
  void SetURange(uint64_t minimum, uint64_t maximum);
  void SetSRange(int64_t minimum, int64_t maximum);

  // Returns when the argument fits; throws ttdb::ttParamLimitLen or ttdb::ttParamOutofrange (also
  // for a VAL, BIN or HEX argument that is not wholly a number of its kind, as "abc" or "7x";
  // an empty one reads as 0).
  void Check(const std::string& argument) const;
  // BIN and HEX arguments as decimal; other kinds unchanged.
  std::string Normalize(const std::string& argument) const;
};

class CQVDrpCmdSubParam {
 public:
  std::string word;   // the recorder command word
  std::string kind;   // "N", "C", "T" or "TR"
  std::string value;
  std::map<std::string, std::string> pairs;  // TR only

  // The arguments through the pairs: none without pairs; without arguments the value of the
  // key "" (or none); else each argument replaced when it is a key.
  std::vector<std::string> Translate(const std::vector<std::string>& arguments) const;
};

class CQVPcCmdParam {
 public:
  std::string name;
  std::vector<CQVPcCmdSubParam> args;
  std::vector<CQVDrpCmdSubParam> subs;
};

class CQVPcCmdTbl {
 public:
  // Reads the table (empty path: the program's folder + "qvpccmd.csv"). False, keeping the old
  // contents, when the file does not exist; else true when at least one command was read.
  bool Load(const std::string& path = {});
  // The same from text already in memory (the line rules of a file).
  bool LoadText(const std::string& text);

  const CQVPcCmdParam* Find(const std::string& name) const;
  const std::map<std::string, CQVPcCmdParam>& Commands() const { return commands_; }
  // "Line[ %u ]:%s" for each rejected line of the last load.
  const std::vector<std::string>& Rejected() const { return rejected_; }
  bool Empty() const { return commands_.empty(); }

  // Parses one trimmed line; false when it is rejected.
  static bool ParseLine(const std::string& line, CQVPcCmdParam& command);

 private:
  void ReadLine(unsigned number, const std::string& raw);

  std::map<std::string, CQVPcCmdParam> commands_;
  std::vector<std::string> rejected_;
};

// True for a line that the command files skip: shorter than 3 characters after trimming, or
// starting with ';' or "//".
bool IsCommentLine(const std::string& trimmed);

// Splits a text into its lines (a line feed ends a line; a carriage return before it is
// dropped by the trimming of each line). A last line without line feed counts.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace qvapcmd
