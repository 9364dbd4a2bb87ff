#pragma once
// The conversion engine: reads a PC command file against the PC command table, expands every PC
// command into its recorder sub-commands, composes the camera commands among them from the tt
// database, writes "SEQUENCE.DAT" and reports every step as result lines, which also go to the
// log "apcmd_error.log". Nothing is written when the file has a fault or a sub-command fails.
//
// Sub-command kinds: N (the value), C (the value, a blank when it is not empty, and the
// arguments), T (a tt command named by the value with the arguments as its set parameters), TR
// (the same with the arguments translated first).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apcmd/core/PcCmdTable.h"

namespace ttdb {
class ttcv3db;
}

namespace qvapcmd {

class CQVAPCmdDlg {
 public:
  CQVAPCmdDlg();
  virtual ~CQVAPCmdDlg();
  CQVAPCmdDlg(const CQVAPCmdDlg&) = delete;
  CQVAPCmdDlg& operator=(const CQVAPCmdDlg&) = delete;

  // Opens the database from folder + "ttcmd_v5.csv" and "ttprm_v5.csv". An empty folder means
  // the program's folder, where a missing file is looked up in the registry store (TtCmdDb,
  // TtPrmDb under SOFTWARE\vey\ZELO_V5). A missing file or a table that does not load is told
  // in a message box; false then.
  bool LoadTtDatabase(const std::string& folder);
  // Converts the PC file into the recorder file; true when the recorder file was written.
  bool Convert(const std::string& pcPath, const std::string& drpPath);
  // The parameter text of a tt command with the arguments; false with the error text.
  bool ConvertTtArgs(const std::string& name, const std::vector<std::string>& args, int32_t seqNo,
                     std::string& text);

  virtual void AddLog(const std::string& text) = 0;

  CQVPcCmdTbl table;
  const ttdb::ttcv3db* Database() const { return db_.get(); }
  // The paths the last LoadTtDatabase used.
  std::string cmdPath, prmPath;

 protected:
  void CloseLog();
  std::FILE* log_ = nullptr;

 private:
  std::unique_ptr<ttdb::ttcv3db> db_;
};

class CQVAPCmdDlg2 : public CQVAPCmdDlg {
 public:
  // Splits the text at line feeds (double quotes toggle quoting and are dropped), trims each
  // piece and appends it to the result lines and, when open, to the log.
  void AddLog(const std::string& text) override;

  std::vector<std::string> results;
};

}  // namespace qvapcmd
