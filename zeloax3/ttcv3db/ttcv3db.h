#pragma once
// The node's tt command and parameter databases, read from the command file ttcmd.csv and the
// parameter file ttprm.csv that the registry values TtCmdDb and TtPrmDb name: which commands
// the camera understands, in which forms, and which parameters each carries in which order, of
// which kind and within which limits. Built once per node. A command line may be written from
// per-call copies of its parameter templates (ttParamSet, from CopyParams), so that threads that
// write lines at the same time never change the shared templates.

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "zeloax3/ttcv3db/ttcmdcsv.h"

namespace zeloax3 {

// A bad row: its text followed by " ttcv3db record illegal ".
class ttcv3db_record_illegal : public ulvoException {
 public:
  ttcv3db_record_illegal(int line, const std::string& text);
};

// Copies of a command's parameter templates by position, filled for one line.
using ttParamSet = std::map<std::int32_t, std::unique_ptr<ttParam>>;

// Writes the head of a command line into `text`: the command's kind character and `typeLetter`
// each in single quotes, `first` and `second`, the command's key in double quotes and its
// code, separated by spaces; the parameters' values follow as they write themselves.
void WriteCommandHead(std::ostream& text, const ttcv3dbRec& command, char typeLetter, std::uint32_t first,
                      std::uint32_t second);

class ttcv3db {
 public:
  // The filter of this control's commands.
  static constexpr const char* kModelFilter = "4000";

  // Loads both files. A file that cannot be read or a bad row throws ulvoException (the
  // database then holds nothing).
  ttcv3db(std::string commandFile, std::string parameterFile);
  // The same from tables already read.
  ttcv3db(ulvo::C2DVector commands, ulvo::C2DVector parameters);
  virtual ~ttcv3db() = default;
  ttcv3db(const ttcv3db&) = delete;
  ttcv3db& operator=(const ttcv3db&) = delete;

  ttcv3dbRec* Find(const std::string& key);
  const ttcv3dbRec* Find(const std::string& key) const;

  // Writes "<length> <text>" for the command: the text is 'C' 'T' first second "KEY" code,
  // the collected parameters (each after a blank) and a line feed, the length its bytes.
  // False, writing nothing, for a key that is missing, a command whose filter lacks `filter`,
  // a form outside 0 to 5 or a form the command may not be sent in.
  bool WriteCommand(std::ostream& out, const std::string& key, int form, const std::string& filter,
                    std::uint32_t first, std::uint32_t second) const;
  // The same with the parameter values of `values` (copies made by CopyParams for the same
  // command) in place of the templates.
  bool WriteCommand(std::ostream& out, const std::string& key, int form, const std::string& filter,
                    std::uint32_t first, std::uint32_t second, const ttParamSet& values) const;
  // Copies of every parameter template of a command, by position.
  static ttParamSet CopyParams(const ttcv3dbRec& command);

  const std::map<std::string, std::unique_ptr<ttcv3dbRec>>& Commands() const { return commands_; }

  std::string commandFile;
  std::string parameterFile;

 private:
  void Load(const ttcv3csv& commands, const ttcpv3csv& parameters);
  bool Write(std::ostream& out, const std::string& key, int form, const std::string& filter,
             std::uint32_t first, std::uint32_t second, const ttParamSet* values) const;

  std::map<std::string, std::unique_ptr<ttcv3dbRec>> commands_;
};

}  // namespace zeloax3
