#pragma once
// A set of text keys "%s,%ld" of a text and a number: Add tells whether the key was new.

#include <set>
#include <string>

namespace qvutility {

class CSameDataCheck {
 public:
  bool Add(const std::string& text, long number) {
    return keys_.insert(text + "," + std::to_string(number)).second;
  }
  size_t Count() const { return keys_.size(); }

 private:
  std::set<std::string> keys_;
};

}  // namespace qvutility
