#pragma once
// The editor's sequence: one token list (command name and arguments) per entry.

#include <string>
#include <vector>

namespace qvapcmd {

class CCmdSeq {
 public:
  using Tokens = std::vector<std::string>;

  void Append(Tokens tokens) { entries_.push_back(std::move(tokens)); }
  // Out-of-range positions change nothing and answer false.
  bool Replace(size_t pos, Tokens tokens);
  bool InsertBefore(size_t pos, Tokens tokens);
  bool Remove(size_t pos);
  void Clear() { entries_.clear(); }

  const std::vector<Tokens>& Entries() const { return entries_; }
  size_t Size() const { return entries_.size(); }

  // One line per entry: "%03d : " with the position from 1, each token and a blank, ";".
  std::string DebugText() const;
  // DebugText to the debug output.
  void DebugOut() const;

 private:
  std::vector<Tokens> entries_;
};

}  // namespace qvapcmd
