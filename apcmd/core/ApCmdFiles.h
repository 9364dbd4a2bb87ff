#pragma once
// The two files of an auto-pilot sequence. The PC command file (".APF") holds one PC command
// with its arguments per line, separated by blanks (a double-quoted stretch may hold blanks);
// CPcApCmd::Read checks every line against the PC command table and reports every fault of the
// file. The recorder command file "SEQUENCE.DAT" holds one recorder command per line: word,
// label ("%03u:" of the PC command's index, cut to three digits, and its name) and parameter
// text; CDrpApCmd::Write writes it. Files are read as UTF-8 with CR LF or LF line ends and
// written with CR LF.

#include <cstdint>
#include <string>
#include <vector>

namespace qvapcmd {

class CQVPcCmdTbl;

class CPcApCmdData {
 public:
  int32_t index = 0;  // position among the accepted commands of its file
  std::string name;
  std::string argText;  // the arguments joined by single blanks
  std::vector<std::string> args;

  // Tokens at blanks outside double quotes: the first is the name, the others the arguments.
  void Parse(const std::string& line);
  // The arguments, each followed by one blank, with the trailing white space removed.
  static std::string JoinArgs(const std::vector<std::string>& args);
  // "%03u" of the index cut to its last three characters, ':' and the name.
  std::string MakeLabel() const;
};

class CPcApCmd {
 public:
  // True when the file had no fault and at least one command. Reading stops after a valid JUMP.
  bool Read(const std::string& path, const CQVPcCmdTbl& table);
  // The same from text already in memory.
  bool ReadText(const std::string& text, const CQVPcCmdTbl& table);

  std::vector<CPcApCmdData> commands;
  std::vector<std::string> errors;

 private:
  // False once a valid JUMP ended the file.
  bool ReadLine(unsigned number, const std::string& raw, const CQVPcCmdTbl& table);
  bool Finish();
};

class CDrpApCmdData {
 public:
  int32_t index = 0;    // line position in the recorder file
  int32_t pcIndex = 0;  // index of the PC command it came from
  std::string label;
  std::string word;
  std::string paramText;

  // "word label paramText" with CR LF.
  std::string FormatLine() const;
};

class CDrpApCmd {
 public:
  // When the last command is a JUMP, its parameter (a PC index) becomes the index of the first
  // recorder command of that PC command, or stays the PC index when none has it.
  void ResolveJump();
  // Writes the file (CR LF lines) under a temporary name and puts it in place when complete, so
  // a failed write keeps an existing file. False for an empty list or a failed write.
  bool Write(const std::string& path);
  // The file's text as Write writes it (after ResolveJump).
  std::string Text() const;

  std::vector<CDrpApCmdData> commands;
};

// Writes the PC command file of a sequence (each token followed by one blank, CR LF) under a
// temporary name and puts it in place when complete; false when it could not be written.
bool WritePcCommandFile(const std::string& path, const std::vector<std::vector<std::string>>& sequence);

}  // namespace qvapcmd
