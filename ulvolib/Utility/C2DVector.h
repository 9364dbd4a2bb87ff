#pragma once
// A table of texts read from a file of separated values: rows of cells, by index.
//
// The file is read byte by byte. The separator ends a cell unless inside double quotes; a
// double quote toggles quoting and is never stored (so a doubled quote adds nothing); a line
// feed ends the line, inside quotes too, and resets the quoting; a carriage return right before
// it is dropped, as a text-mode read drops it. A multi-byte character of the C library's current
// locale is taken whole: its trail bytes are never read as a separator, quote or line feed.
// Every other byte (blanks and a lone carriage return included) belongs to the cell. At the
// end of a line the last cell is kept when it is not empty or was quoted, so a line ending in a
// separator gets no empty last cell while two separators in a row give an empty cell between
// them; a line without a cell adds no row.

#include <string>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"

namespace ulvo {

class C2DVector {
 public:
  // The file could not be read: "FileException:" + path + reason.
  class FileException : public ulvo::ulvoException {
   public:
    FileException(const char* file, int line, int code, int osError, std::string message)
        : ulvoException(file, line, code, osError, std::move(message)) {}
    FileException(const char* file, int line, const std::string& path, const std::string& reason)
        : ulvoException(file, line, 0, 0, "FileException:" + path + reason),
          path(path),
          reason(reason) {}

    std::string path;
    std::string reason;
  };

  // Reads the file; throws FileException (" Realize Error") when it cannot be read.
  C2DVector(const std::string& path, char separator);
  // From text already in memory (the same rules).
  static C2DVector FromText(const std::string& text, char separator);

  // Reads the file again, or the file at `path` when it is not empty (it becomes the stored
  // path). 0 when read, -1 when it could not be opened or the stream failed before reading
  // (the rows read before stay), -2 when reading failed part-way (the table is then empty).
  int Load(const std::string& path = {});

  size_t Rows() const { return rows_.size(); }
  size_t Columns(size_t row) const { return rows_.at(row).size(); }
  // Throws std::out_of_range for an index out of range.
  const std::string& At(size_t row, size_t column) const { return rows_.at(row).at(column); }
  const std::vector<std::string>& Row(size_t row) const { return rows_.at(row); }
  const std::string& Path() const { return path_; }

 private:
  explicit C2DVector(char separator) : separator_(separator) {}
  void Parse(const std::string& text);

  std::vector<std::vector<std::string>> rows_;
  std::string path_;
  char separator_ = ',';
};

}  // namespace ulvo
