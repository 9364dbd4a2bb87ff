#pragma once
// The main program's error log "PelmoraError.log": every entry is the local time as
// "YYYY/MM/DD hh:mm:ss", a comma and the caller's text (which carries its own line end).

#include <mutex>
#include <string>

namespace pelmora {

class CPelmoraErrLog {
 public:
  CPelmoraErrLog() = default;
  virtual ~CPelmoraErrLog();
  CPelmoraErrLog(const CPelmoraErrLog&) = delete;
  CPelmoraErrLog& operator=(const CPelmoraErrLog&) = delete;

  // Closes the file if one is open and opens folder + "PelmoraError.log" for appending,
  // creating it when missing. On failure every later Write returns false.
  void Open(const std::string& folder);
  bool IsOpen() const;
  // Appends one time-stamped entry; false when no file is open or the write failed.
  virtual bool Write(const std::string& text);

  // The application's entry text: "<category>, Pelmora, <text>\n".
  static std::string AppEntry(const std::string& category, const std::string& text);

 private:
  mutable std::mutex lock_;
  int fd_ = -1;
};

}  // namespace pelmora
