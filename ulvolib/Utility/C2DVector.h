#pragma once
// A table of texts read from a CSV file: rows and fields by index.
//
// Read byte by byte: the separator ends a field unless inside double quotes; a double quote
// toggles quoting and is not stored; a line feed ends the row; every other byte (a carriage
// return included) belongs to the field. A row with at least one field is kept.

#include <string>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"

namespace ulvo {

class C2DVector {
 public:
  // The file could not be read: the path followed by " Realize Error".
  class FileException : public ulvo::ulvoException {
   public:
    using ulvoException::ulvoException;
  };

  C2DVector(const std::string& path, char separator);
  // From text already in memory (the same rules).
  static C2DVector FromText(const std::string& text, char separator);

  size_t Rows() const { return rows_.size(); }
  size_t Columns(size_t row) const { return rows_.at(row).size(); }
  // Throws std::out_of_range for an index out of range.
  const std::string& At(size_t row, size_t column) const { return rows_.at(row).at(column); }
  const std::vector<std::string>& Row(size_t row) const { return rows_.at(row); }

 private:
  C2DVector() = default;
  void Parse(const std::string& text, char separator);

  std::vector<std::vector<std::string>> rows_;
};

}  // namespace ulvo
