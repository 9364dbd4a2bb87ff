#include "common/ttdb/ttcv3db.h"

#include <sstream>

#include "ulvolib/Utility/SplitStringEx.h"

namespace ttdb {

namespace {

constexpr const char* kSource = "Commands/ttcv3db";
constexpr const char* kIllegal = " ttcv3db record illegal ";

[[noreturn]] void Illegal(const std::string& text) {
  throw ttcv3db_record_illegal(kSource, __LINE__, text + kIllegal);
}

// The prototype of a parameter row from its type, minimum, maximum and selection columns.
std::unique_ptr<ttParam> Prototype(const std::string& type, const std::string& minimum,
                                   const std::string& maximum, const std::string& selections) {
  if (type == "TEXT") return std::make_unique<ttStr>();
  if (type == "SEL") {
    auto sel = std::make_unique<ttSel>();
    sel->SetSelections(selections);
    return sel;
  }
  if (type != "VAL") throw ulvo::ulvoException(kSource, __LINE__, 0, 0, "illegal parameter type");
  ttHexVal lo, hi;
  const bool hexBounds = lo.SetText(minimum) && hi.SetText(maximum);
  if (minimum.find("0x") == std::string::npos) {
    auto dec = std::make_unique<ttDecVal>();
    ttDecVal a, b;
    if (!minimum.empty() && minimum[0] != '$' && !maximum.empty() && maximum[0] != '$' &&
        a.SetText(minimum) && b.SetText(maximum)) {
      dec->SetRange(a.value, b.value);
    } else {
      dec->SetURange(hexBounds ? lo.value : 0, hexBounds ? hi.value : 0);
    }
    return dec;
  }
  auto hex = std::make_unique<ttHexVal>();
  hex->SetRange(hexBounds ? lo.value : 0, hexBounds ? hi.value : 0);
  return hex;
}

}  // namespace

std::string ttcv3csvbase::Text(size_t row, size_t column) const {
  return column < table_.Columns(row) ? table_.At(row, column) : std::string();
}

int ttcv3csvbase::Number(size_t row, size_t column) const {
  const std::string text = Text(row, column);
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool ttcv3csvbase::Flag(size_t row, size_t column) const {
  return Text(row, column).find('v') != std::string::npos;
}

bool UsedFor(const ttcpv3dbRec& r, int kind) {
  switch (kind) {
    case 0: return r.InType0;
    case 1: return r.InType1;
    case 2: return r.InType2;
    case 3: return r.InType3;
    case 4: return r.InType4;
    case 5: return r.InType5;
    default: return false;
  }
}

ttcv3db::ttcv3db(const std::string& commandFile, const std::string& parameterFile) {
  const ulvo::C2DVector commands(commandFile, ',');
  const ulvo::C2DVector parameters(parameterFile, ',');
  Load(commands, parameters);
}

ttcv3db::ttcv3db(const ulvo::C2DVector& commands, const ulvo::C2DVector& parameters) {
  Load(commands, parameters);
}

void ttcv3db::Load(const ulvo::C2DVector& commandTable, const ulvo::C2DVector& parameterTable) {
  try {
    const ttcv3csv commands(commandTable);
    for (size_t row = 0; row < commands.Rows(); ++row) {
      // A row whose last column is empty has no cell for it (the CSV table keeps no empty cell
      // after a trailing separator): 8 cells carry the 9 columns of a command row, 14 the 15
      // columns of a parameter row.
      if (commandTable.Columns(row) < 8) Illegal("short command row " + std::to_string(row + 1));
      auto record = std::make_unique<ttcv3dbRec>();
      record->Number = commands.Number(row, 0);
      record->Name = commands.Text(row, 1);
      const std::string category = commands.Text(row, 2);
      record->Category = category.empty() ? ' ' : category[0];
      record->CmdNo = static_cast<int16_t>(commands.Number(row, 3));
      record->Text = commands.Text(row, 4);
      record->EnableS = commands.Flag(row, 5);
      record->EnableX = commands.Flag(row, 6);
      record->EnableN = commands.Flag(row, 7);
      record->EnableI = commands.Flag(row, 8);
      if (commands_.count(record->Name)) Illegal("duplicate key_name " + record->Name);
      commands_.emplace(record->Name, std::move(record));
    }
    const ttcpv3csv params(parameterTable);
    for (size_t row = 0; row < params.Rows(); ++row) {
      const std::string name = params.Text(row, 1);
      auto command = commands_.find(name);
      if (command == commands_.end()) Illegal("cannot found " + name + GetSettings().cannotFoundInto + "ttcmd.csv");
      if (parameterTable.Columns(row) < 14) Illegal("short parameter row of " + name);
      auto record = std::make_unique<ttcpv3dbRec>();
      record->Number = params.Number(row, 0);
      record->CmdName = name;
      record->ParamNo = params.Number(row, 7);
      record->Text = params.Text(row, 6);
      record->InType0 = params.Flag(row, 5);
      record->InType1 = params.Flag(row, 14);
      record->InType2 = params.Flag(row, 4);
      record->InType3 = params.Flag(row, 2);
      record->InType4 = params.Flag(row, 13);
      record->InType5 = params.Flag(row, 3);
      record->Reply = params.Flag(row, 8);
      try {
        record->Value = Prototype(params.Text(row, 9), params.Text(row, 10), params.Text(row, 11),
                                  params.Text(row, 12));
      } catch (const ulvo::ulvoException& e) {
        Illegal(e.message + name);
      }
      command->second->Params.emplace(record->ParamNo, std::move(record));
    }
  } catch (const ulvo::ulvoException& e) {
    commands_.clear();
    throw;
  } catch (const std::out_of_range&) {
    commands_.clear();
    Illegal("short row");
  }
}

const ttcv3dbRec* ttcv3db::Find(const std::string& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : it->second.get();
}

ttcv3dbRec* ttcv3db::Find(const std::string& name) {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : it->second.get();
}

std::vector<ttcpv3dbRec*> ParamsFor(const ttcv3dbRec& command, int kind) {
  std::vector<ttcpv3dbRec*> list;
  for (const auto& entry : command.Params)
    if (UsedFor(*entry.second, kind)) list.push_back(entry.second.get());
  return list;
}

bool SupportsKind(const ttcv3dbRec& command, int kind) {
  if (kind < 0 || kind > 5) return false;
  const bool supported[] = {command.EnableI, command.EnableI, command.EnableN,
                            command.EnableS, command.EnableS, command.EnableX};
  return supported[kind];
}

bool ttcv3db::MakeCommandText(std::ostream& out, const std::string& name, int kind,
                              int32_t seqNo, int32_t arg) const {
  return Compose(out, name, kind, seqNo, arg, '\r');
}

bool ttcv3db::ComposeCommandRecord(std::ostream& out, const std::string& name, int mode,
                                   int32_t seqNo, int32_t arg) const {
  return Compose(out, name, mode, seqNo, arg, '\0');
}

bool ttcv3db::Compose(std::ostream& out, const std::string& name, int kind, int32_t seqNo,
                      int32_t arg, char end) const {
  const ttcv3dbRec* command = Find(name);
  if (!command || !SupportsKind(*command, kind)) return false;
  static const char kLetters[] = {'I', 'I', 'N', 'S', 'S', 'X'};
  std::ostringstream body;
  body << '\'' << command->Category << "' '" << kLetters[kind] << "' " << seqNo << ' ' << arg
       << " \"" << command->Name << "\" " << command->CmdNo;
  for (const ttcpv3dbRec* param : ParamsFor(*command, kind)) param->Value->Write(body);
  body << end;
  const std::string text = body.str();
  out << text.size() << ' ' << text;
  return true;
}

}  // namespace ttdb
