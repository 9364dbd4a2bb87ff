#include "zeloax3/ttcv3db/ttcv3db.h"

#include <sstream>
#include <vector>

namespace zeloax3 {

namespace {

constexpr const char* kSource = "ttcv3db/ttcv3db";

// The letter of a form's type in the text.
char TypeLetter(int form) {
  static const char kLetters[] = {'I', 'I', 'N', 'S', 'S', 'X'};
  return kLetters[form];
}

}  // namespace

void WriteCommandHead(std::ostream& text, const ttcv3dbRec& command, char typeLetter, std::uint32_t first,
                      std::uint32_t second) {
  text << '\'' << command.category << "' '" << typeLetter << "' " << first << ' ' << second << " \"" << command.key
       << "\" " << command.code;
}

ttcv3db_record_illegal::ttcv3db_record_illegal(int line, const std::string& text)
    : ulvoException(kSource, line, 0, 0, text + " ttcv3db record illegal ") {}

ttcv3db::ttcv3db(std::string commandFile, std::string parameterFile)
    : commandFile(std::move(commandFile)), parameterFile(std::move(parameterFile)) {
  try {
    const ttcv3csv commands(this->commandFile);
    const ttcpv3csv parameters(this->parameterFile);
    Load(commands, parameters);
  } catch (const ulvoException& e) {
    commands_.clear();
    throw ulvoException(e.file, e.line, e.code, e.osError, e.message);
  }
}

ttcv3db::ttcv3db(ulvo::C2DVector commands, ulvo::C2DVector parameters)
    : commandFile("ttcmd.csv"), parameterFile("ttprm.csv") {
  try {
    Load(ttcv3csv(std::move(commands), commandFile), ttcpv3csv(std::move(parameters), parameterFile));
  } catch (const ulvoException& e) {
    commands_.clear();
    throw ulvoException(e.file, e.line, e.code, e.osError, e.message);
  }
}

void ttcv3db::Load(const ttcv3csv& commands, const ttcpv3csv& parameters) {
  for (std::size_t row = 0; row < commands.Rows(); ++row) {
    commands.CheckRow(row);
    auto record = std::make_unique<ttcv3dbRec>(row, commands);
    if (commands_.count(record->key) != 0)
      throw ttcv3db_record_illegal(__LINE__, "duplicate key_name " + record->key);
    const std::string key = record->key;
    commands_.emplace(key, std::move(record));
  }
  for (std::size_t row = 0; row < parameters.Rows(); ++row) {
    parameters.CheckRow(row);
    const std::string key = parameters.Key(row);
    auto command = commands_.find(key);
    if (command == commands_.end())
      throw ttcv3db_record_illegal(__LINE__, "cannot found " + key + "into " + "ttcmd.csv");
    std::unique_ptr<ttcpv3dbRec> record;
    try {
      record = std::make_unique<ttcpv3dbRec>(row, parameters);
    } catch (const ulvoException& e) {
      throw ttcv3db_record_illegal(__LINE__, e.message + key);
    }
    // A position already taken keeps its first parameter.
    command->second->params.emplace(record->position, std::move(record));
  }
}

ttcv3dbRec* ttcv3db::Find(const std::string& key) {
  const auto it = commands_.find(key);
  return it == commands_.end() ? nullptr : it->second.get();
}

const ttcv3dbRec* ttcv3db::Find(const std::string& key) const {
  const auto it = commands_.find(key);
  return it == commands_.end() ? nullptr : it->second.get();
}

bool ttcv3db::WriteCommand(std::ostream& out, const std::string& key, int form,
                           const std::string& filter, std::uint32_t first,
                           std::uint32_t second) const {
  return Write(out, key, form, filter, first, second, nullptr);
}

bool ttcv3db::WriteCommand(std::ostream& out, const std::string& key, int form,
                           const std::string& filter, std::uint32_t first, std::uint32_t second,
                           const ttParamSet& values) const {
  return Write(out, key, form, filter, first, second, &values);
}

ttParamSet ttcv3db::CopyParams(const ttcv3dbRec& command) {
  ttParamSet copies;
  for (const auto& [position, param] : command.params)
    if (param->value) copies.emplace(position, param->value->Clone());
  return copies;
}

bool ttcv3db::Write(std::ostream& out, const std::string& key, int form, const std::string& filter,
                    std::uint32_t first, std::uint32_t second, const ttParamSet* values) const {
  const ttcv3dbRec* command = Find(key);
  if (command == nullptr || command->filter.find(filter) == std::string::npos || form < 0 ||
      form > kFormExecution || !command->Usable(form))
    return false;
  std::vector<ttParam*> params;
  if (values == nullptr) {
    command->CollectParams(params, form, filter);
  } else {
    for (const auto& [position, param] : command->params) {
      if (param->filter.find(filter) == std::string::npos || !param->UsedFor(form)) continue;
      const auto copy = values->find(position);
      if (copy == values->end() || !copy->second) return false;  // not copied from this command
      params.push_back(copy->second.get());
    }
  }
  std::ostringstream text;
  WriteCommandHead(text, *command, TypeLetter(form), first, second);
  for (const ttParam* p : params) p->WriteText(text);
  text << '\n';
  const std::string line = text.str();
  out << line.size() << ' ' << line;
  return true;
}

}  // namespace zeloax3
