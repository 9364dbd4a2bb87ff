#pragma once
// The writer end of a per-user FIFO (a named pipe that log readers open). Lines go out without
// blocking: a line that no reader takes at once is dropped, so the pipe never holds up a writer.

#include <string>

#include "ulvolib/Utility/CLockSection.h"

namespace ulvo {

// Writer of one FIFO: lines are written without blocking while a reader holds the FIFO open.
class CPipeWriter {
 public:
  explicit CPipeWriter(std::string path);
  ~CPipeWriter();
  CPipeWriter(const CPipeWriter&) = delete;
  CPipeWriter& operator=(const CPipeWriter&) = delete;

  // Creates the FIFO (mode 0600; an existing FIFO of the user is reused). False, and no pipe,
  // when there is no path or the FIFO cannot be made safely.
  bool Start();
  // Writes the text when a reader is there; otherwise, or when the reader is not taking data,
  // the text is dropped. A reader that went away is noticed and the next reader served.
  void Send(const std::string& text);
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
  bool m_started = false;
  int m_fd = -1;
  CLockSection m_lock{true};
};

}  // namespace ulvo
