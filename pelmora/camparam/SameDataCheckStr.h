#pragma once
// A set of text keys that tells whether a pair was seen before: the callers key it by a
// camera's table identification text and device type so that each physical camera is
// handled once.

#include <set>
#include <string>

namespace pelmora {

class CSameDataCheckStr {
 public:
  CSameDataCheckStr() = default;
  virtual ~CSameDataCheckStr() = default;

  // Inserts the key "%s,%s"; true when it was not in the set yet.
  bool Add(const std::string& first, const std::string& second) {
    return keys_.insert(first + "," + second).second;
  }
  // Inserts the key "%s,%ld".
  bool Add(const std::string& first, long second) { return Add(first, std::to_string(second)); }
  bool Contains(const std::string& first, const std::string& second) const {
    return keys_.count(first + "," + second) != 0;
  }
  bool Contains(const std::string& first, long second) const {
    return Contains(first, std::to_string(second));
  }
  size_t GetCount() const { return keys_.size(); }

 private:
  std::set<std::string> keys_;
};

}  // namespace pelmora
