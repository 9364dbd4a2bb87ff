#pragma once
// Private-profile (ini) files: the read and write rules that the system's ini classes rely on.
//
// File layout: "[section]" header lines, "key=value" lines, comment lines starting with ';',
// and anything else, which is kept but never read. Sections and keys compare without regard to
// ASCII case; blanks (space, tab) around names and values are ignored; when a section or key
// appears more than once, the first occurrence wins. One pair of enclosing double quotes is
// stripped from a value when it is read. Both "\n" and "\r\n" line ends are read; a rewritten
// file keeps the line end it had ("\n" for a new file).
//
// Every call opens the file anew. Writes replace the file atomically (a temporary file in the
// same folder renamed over it); they create the file and the section but never a folder. A
// write reads, changes and replaces the file while holding a lock shared by every process (an
// flock on ".<name>.lock" beside the file), so writers never lose one another's changes;
// readers need no lock. A file larger than kMaxFileSize is not read (reads give the defaults,
// writes fail), so a stray huge file cannot exhaust memory.

#include <cstddef>
#include <string>
#include <vector>

namespace platform::profile {

inline constexpr std::size_t kMaxFileSize = 16u * 1024u * 1024u;

// The value of `key` in `section`, cut to at most bufferSize - 1 bytes (never inside a UTF-8
// sequence). A missing file, section or key gives `def` (null = empty), cut the same way.
// A buffer size of 0 gives an empty text.
std::string getString(const std::string& file, const char* section, const char* key,
                      const char* def, std::size_t bufferSize);

// The number the value of `key` begins with (optional sign, decimal digits; 0 when it begins
// with none; out-of-range numbers saturate). A missing file, section or key gives `def`.
int getInt(const std::string& file, const char* section, const char* key, int def);

// Every section name in file order, each once (first spelling). The names are packed as a
// list of zero-terminated texts ending with one more zero into a buffer of bufferSize bytes:
// only names that fit there whole are returned.
std::vector<std::string> getSectionNames(const std::string& file, std::size_t bufferSize);

// Every "key=value" line of the section in file order, blanks around key and value removed,
// values as stored (quotes kept). The same packing limit as getSectionNames applies: lines
// that do not fit whole are not returned. A missing section gives an empty list.
std::vector<std::string> getSection(const std::string& file, const char* section,
                                    std::size_t bufferSize);

// Writes `key`=`value` into `section`, creating the file and the section when missing.
// A null `value` deletes the key (every occurrence in the section); a null `key` deletes the
// section. Returns false, with errno set, when the file could not be written or when a name
// or value would not read back as written (a line break anywhere, '=' in the key, ']' in the
// section, a key starting with '[' or ';', an empty section or key, a null section): such
// input would otherwise change other lines of the file.
bool writeString(const std::string& file, const char* section, const char* key,
                 const char* value);

// Many writes in one save. While a Batch on `file` is open, every call of this thread that
// names the same path works on the batch: writes change it (with the rules of writeString,
// reporting refused input at once), reads see the changes. commit() then replaces the file
// once. The file's lock is held from the batch's start to its end, so the file cannot change
// under it. A batch that cannot read its file (or take the lock) fails its writes and its
// commit, with errno set; destroying a batch without commit() drops its changes. One batch per
// thread at a time.
class Batch {
 public:
  explicit Batch(const std::string& file);
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  // Saves the changes (none: nothing written) and ends the batch. False, with errno set, when
  // the file could not be written or the batch never started.
  bool commit();

  struct State;

 private:
  State* state_;
};

}  // namespace platform::profile
