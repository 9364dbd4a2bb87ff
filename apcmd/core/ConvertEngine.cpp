#include "apcmd/core/ConvertEngine.h"

#include <sstream>

#include "apcmd/core/ApCmdFiles.h"
#include "apcmd/core/ProgramFiles.h"
#include "apcmd/core/TextFields.h"
#include "apcmd/core/Texts.h"
#include "common/ttdb/ttcv3db.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/C2DVector.h"
#include "ulvolib/Utility/winregs.h"

namespace qvapcmd {

namespace {

namespace pw = platform::window;

constexpr const char* kZeloV5Key = "SOFTWARE\\vey\\ZELO_V5";
constexpr int32_t kRecordArgument = 5;  // the second number of every composed record

// A registry value naming a file, or empty when it is missing or empty.
std::string RegistryPath(const char* name) {
  try {
    ulvo::CRreg key(kZeloV5Key);
    std::string value;
    if (key.ReadText(name, value) != 0) return {};
    while (!value.empty() && value.back() == '\0') value.pop_back();
    return value;
  } catch (const ulvo::ulvoException&) {
    return {};
  }
}

}  // namespace

CQVAPCmdDlg::CQVAPCmdDlg() { ApplyTtTexts(); }

CQVAPCmdDlg::~CQVAPCmdDlg() { CloseLog(); }

void CQVAPCmdDlg::CloseLog() {
  if (log_) std::fclose(log_);
  log_ = nullptr;
}

bool CQVAPCmdDlg::LoadTtDatabase(const std::string& folder) {
  if (folder.empty()) {
    const std::string module = ProgramFolder();
    cmdPath = module + kTtCmdName;
    prmPath = module + kTtPrmName;
    if (!FileExists(cmdPath))
      if (std::string p = RegistryPath("TtCmdDb"); !p.empty()) cmdPath = p;
    if (!FileExists(prmPath))
      if (std::string p = RegistryPath("TtPrmDb"); !p.empty()) prmPath = p;
  } else {
    cmdPath = folder + kTtCmdName;
    prmPath = folder + kTtPrmName;
  }
  if (!FileExists(cmdPath)) {
    pw::messageBox(Text(kIdsTtCmdMissing) + "\n" + cmdPath, {}, pw::MB_OK | pw::MB_ICONEXCLAMATION);
    return false;
  }
  if (!FileExists(prmPath)) {
    pw::messageBox(Text(kIdsTtPrmMissing) + "\n" + prmPath, {}, pw::MB_OK | pw::MB_ICONEXCLAMATION);
    return false;
  }
  db_.reset();
  try {
    db_ = std::make_unique<ttdb::ttcv3db>(cmdPath, prmPath);
  } catch (const ulvo::ulvoException& e) {
    // A table that does not load is no database: told, and the program does not go on.
    pw::messageBox(e.message, {}, pw::MB_OK | pw::MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

bool CQVAPCmdDlg::ConvertTtArgs(const std::string& name, const std::vector<std::string>& args, int32_t seqNo,
                                std::string& text) {
  const ttdb::ttcv3dbRec* command = db_ ? db_->Find(name) : nullptr;
  if (!command || !ttdb::SupportsKind(*command, ttdb::kTtSet)) {
    text = Format(kIdsUndefinedCommand, name.c_str());
    return false;
  }
  const std::vector<ttdb::ttcpv3dbRec*> params = ttdb::ParamsFor(*command, ttdb::kTtSet);
  if (params.size() != args.size()) {
    text = Format(kIdsParamCount, static_cast<unsigned>(params.size()), static_cast<unsigned>(args.size()));
    return false;
  }
  try {
    for (size_t i = 0; i < params.size(); ++i) {
      ttdb::ttParam& value = *params[i]->Value;
      const std::string type = value.TypeName();
      if (type == "DEC")
        value.SetInt64(ReadInt64(args[i]));
      else if (type == "HEX")
        value.SetUInt64(ReadHex64(args[i]));
      else
        value.SetValueText(args[i]);
    }
  } catch (const ulvo::ulvoException& e) {
    text = FormatText("[%s] : %s", name.c_str(), e.message.c_str());
    return false;
  } catch (...) {
    text = FormatText("[%s] : exception( ... )", name.c_str());
    return false;
  }
  std::ostringstream out;
  if (!db_->ComposeCommandRecord(out, name, ttdb::kTtSet, seqNo, kRecordArgument)) {
    text = Format(kIdsUndefinedCommand, name.c_str());
    return false;
  }
  text = out.str();
  if (const size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  return true;
}

bool CQVAPCmdDlg::Convert(const std::string& pcPath, const std::string& drpPath) {
  CloseLog();
  log_ = std::fopen(LogPath().c_str(), "wb");  // without a log the conversion goes on

  CPcApCmd pc;
  if (!pc.Read(pcPath, table)) {
    AddLog(Format(kIdsErrorDetected, pcPath.c_str()));
    for (const std::string& e : pc.errors) AddLog(e);
    AddLog(Text(kIdsConvertFailed));
    CloseLog();
    return false;
  }
  CDrpApCmd drp;
  bool failed = false;
  int32_t seqNo = 0;
  for (const CPcApCmdData& command : pc.commands) {
    const CQVPcCmdParam* entry = table.Find(command.name);
    if (!entry) continue;  // the read accepted only commands of the table
    for (const CQVDrpCmdSubParam& sub : entry->subs) {
      CDrpApCmdData out;
      out.pcIndex = command.index;
      out.label = command.MakeLabel();
      out.word = sub.word;
      if (sub.kind == "N") {
        out.paramText = sub.value;
      } else if (sub.kind == "C") {
        out.paramText = sub.value + (sub.value.empty() ? "" : " ") + command.argText;
      } else if (sub.kind == "T" || sub.kind == "TR") {
        const std::vector<std::string> args = sub.kind == "T" ? command.args : sub.Translate(command.args);
        std::string text;
        if (!ConvertTtArgs(sub.value, args, seqNo, text)) {
          AddLog(FormatText("Line(%u): %s", static_cast<unsigned>(command.index) + 1, text.c_str()));
          failed = true;
          continue;
        }
        ++seqNo;
        out.paramText = text;
      } else {
        AddLog(Text(kIdsAssertFailed));
        failed = true;
        break;
      }
      out.index = static_cast<int32_t>(drp.commands.size());
      drp.commands.push_back(std::move(out));
    }
  }
  if (failed) {
    AddLog(Text(kIdsConvertFailed));
    return false;
  }
  if (!drp.Write(drpPath)) {
    AddLog(Text(kIdsDrpSaveFailed));
    AddLog(Text(kIdsConvertFailed));
    return false;
  }
  AddLog(Text(kIdsConvertSuccess));
  return true;
}

void CQVAPCmdDlg2::AddLog(const std::string& text) {
  for (const std::string& piece : SplitFields(text, '\n')) {
    const std::string line = Trim(piece);
    results.push_back(line);
    if (log_) {
      std::fputs(line.c_str(), log_);
      std::fputs("\r\n", log_);
      std::fflush(log_);
    }
  }
}

}  // namespace qvapcmd
