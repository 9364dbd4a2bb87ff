#include "zeloax3/RMC/MakeTTCommand.h"

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>

#include "zeloax3/RMC/RmcErrors.h"

namespace zeloax3 {

namespace {

constexpr const char* kSource = "RMC/MakeTTCommand";

// Command types chosen for a line.
enum : int { kTypeSet = 1, kTypeExecute = 2, kTypeInquiry = 3 };

std::string Format(const char* format, const std::string& name, int number = 0) {
  char text[256];
  std::snprintf(text, sizeof text, format, name.c_str(), number);
  return text;
}

[[noreturn]] void NotSupported(int line, const std::string& text, int osError = 0) {
  throw RmcCmdNSException(kSource, line, text, osError);
}

// A copy of a parameter template with its kind, limits and list: the line is built from copies,
// so that the templates the database shares stay untouched.
std::unique_ptr<ttParam> CopyTemplate(const ttParam& source) {
  if (const auto* p = dynamic_cast<const ttSel*>(&source)) return std::make_unique<ttSel>(*p);
  if (const auto* p = dynamic_cast<const ttStr*>(&source)) return std::make_unique<ttStr>(*p);
  if (const auto* p = dynamic_cast<const ttDecVal*>(&source)) return std::make_unique<ttDecVal>(*p);
  if (const auto* p = dynamic_cast<const ttHexVal*>(&source)) return std::make_unique<ttHexVal>(*p);
  throw RmcOSException(__LINE__, "MakeTTCommand", 0);
}

using ParamCopies = std::map<std::int32_t, std::unique_ptr<ttParam>>;

ParamCopies CopyParams(const ttcv3dbRec& command) {
  ParamCopies copies;
  for (const auto& [position, param] : command.params)
    if (param->value) copies.emplace(position, CopyTemplate(*param->value));
  return copies;
}

char TypeLetter(int form) { return form == kFormExecution ? 'X' : form == kFormInquiry ? 'I' : 'S'; }

// "<length> <line>" as the database's writer writes it, from the copies; false where the writer
// refuses (target not listed, form not usable).
bool WriteCommandLine(std::ostream& out, const ttcv3dbRec& command, int form, std::uint32_t sequence,
                      const ParamCopies& values) {
  if (command.filter.find(kTtTarget) == std::string::npos || !command.Usable(form)) return false;
  std::ostringstream text;
  WriteCommandHead(text, command, TypeLetter(form), sequence, kTtLineNumber);
  for (const auto& [position, param] : command.params) {
    if (param->filter.find(kTtTarget) == std::string::npos || !param->UsedFor(form)) continue;
    const auto copy = values.find(position);
    if (copy == values.end() || !copy->second) return false;
    copy->second->WriteText(text);
  }
  text << '\n';
  const std::string line = text.str();
  out << line.size() << ' ' << line;
  return true;
}

// The database form of a command type.
int FormOf(int type) {
  return type == kTypeSet ? kFormSetting : type == kTypeExecute ? kFormExecution : kFormInquiry;
}

// Steps after the conversion: the command's form, the sequence, the parameters, the line.
void WriteLine(const TtCommandSources& sources, std::string& text, int form,
               ZeloFuncParam& value, const std::string& name, const TtParamList& converted) {
  const ttcv3dbRec* command = sources.database->Find(name);
  if (command == nullptr) NotSupported(__LINE__, Format(" command %s not found. in CmndDb", name), errno);

  int type;
  if (form == kTtSetForm) {
    if (command->execution) {
      type = kTypeExecute;
      value.sequence = 0;
    } else if (!command->setting) {
      NotSupported(__LINE__, Format(" command %s not support function", name));
    } else {
      type = kTypeSet;
    }
  } else {
    if (!command->inquiry) NotSupported(__LINE__, Format(" command %s not support function", name));
    type = kTypeInquiry;
  }
  if (value.sequence != 0) value.sequence = static_cast<std::int32_t>(sources.sequence->Next());

  // The values go into copies of the command's templates, never into the templates.
  ParamCopies definitions = CopyParams(*command);
  const int definitionForm = FormOf(type);
  for (std::size_t i = 0; i < converted.size(); ++i) {
    const int index = static_cast<int>(i);
    auto it = definitions.find(index);
    while (it != definitions.end()) {
      const auto record = command->params.find(it->first);
      if (record != command->params.end() && record->second->UsedFor(definitionForm)) break;
      ++it;
    }
    if (it == definitions.end() || definitions.find(index) == definitions.end())
      NotSupported(__LINE__, Format(" command %s not support function on parameter %d", name, index));
    const ttParam* parameter = converted[i].get();
    const std::string kind = parameter ? parameter->TypeName() : "";
    ttParam& definition = *it->second;
    if (kind == "TEXT" || kind == "SEL")
      definition.SetString(parameter->GetValueText());
    else if (kind == "DEC")
      definition.SetInt64(static_cast<const ttDecVal*>(parameter)->value);
    else if (kind == "HEX")
      definition.SetULong(static_cast<const ttHexVal*>(parameter)->value);
    else
      NotSupported(__LINE__, Format(" command %s. illigal parameter type[%d]", name, index));
  }

  std::ostringstream line;
  const std::uint32_t sequence = type == kTypeExecute ? 0 : static_cast<std::uint32_t>(value.sequence);
  if (!WriteCommandLine(line, *command, definitionForm, sequence, definitions))
    NotSupported(__LINE__, Format(type == kTypeInquiry ? "inq %s is not support command"
                                                        : "set %s is not support command",
                                  name));
  text = line.str();
}

}  // namespace

void MakeTTCommand(const TtCommandSources& sources, std::string& text, int form,
                   ZeloFuncParam& value) {
  if (!sources.catalogue || !sources.table || !sources.database || !sources.sequence)
    throw RmcOSException(__LINE__, "MakeTTCommand", 0);
  std::string name;
  TtParamList converted;
  try {
    if (form == kTtSetForm)
      sources.table->MakeSetCommand(value, *sources.catalogue, name, converted);
    else
      sources.table->MakeInquiryCommand(value, *sources.catalogue, name, converted);
  } catch (const ZeloCommandNSError& e) {
    throw RmcCmdNSException(e.file, e.line, e.message, e.osError);
  } catch (const ulvoException&) {
    throw;
  } catch (...) {
    throw RmcOSException(__LINE__, "MakeTTCommand", errno);
  }
  try {
    WriteLine(sources, text, form, value, name, converted);
  } catch (const ulvoException&) {
    throw;  // RmcCmdNSException and the value's own errors pass unchanged
  } catch (...) {
    throw RmcOSException(__LINE__, "MakeTTCommand", errno);
  }
}

}  // namespace zeloax3
