#pragma once
// The application's collected failures: documents that fail during one operation over many of
// them add a line each, and the operation shows them once at its end under a heading.

#include <mutex>
#include <string>
#include <vector>

class QWidget;

namespace pelmora {

class CFailureList {
 public:
  void Clear();
  void Add(const std::string& text);
  std::vector<std::string> Items() const;
  bool Empty() const;
  // Shows the heading and the collected lines in one message box and empties the list;
  // nothing is shown (false) when none was collected.
  bool Report(const std::string& heading, QWidget* parent = nullptr);

 private:
  mutable std::mutex lock_;
  std::vector<std::string> items_;
};

// The application's list.
CFailureList& AppFailures();

}  // namespace pelmora
