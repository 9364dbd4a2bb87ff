#include "apcmd/core/CmdSeq.h"

#include "apcmd/core/Texts.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace qvapcmd {

bool CCmdSeq::Replace(size_t pos, Tokens tokens) {
  if (pos >= entries_.size()) return false;
  entries_[pos] = std::move(tokens);
  return true;
}

bool CCmdSeq::InsertBefore(size_t pos, Tokens tokens) {
  if (pos > entries_.size()) return false;
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(tokens));
  return true;
}

bool CCmdSeq::Remove(size_t pos) {
  if (pos >= entries_.size()) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
  return true;
}

std::string CCmdSeq::DebugText() const {
  std::string text;
  for (size_t i = 0; i < entries_.size(); ++i) {
    text += FormatText("%03d : ", static_cast<int>(i + 1));
    for (const std::string& t : entries_[i]) text += t + ' ';
    text += ";\n";
  }
  return text;
}

void CCmdSeq::DebugOut() const {
  if (ulvo::DebugOutputEnabled()) ulvo::DebugOutput("%s", DebugText().c_str());
}

}  // namespace qvapcmd
