#pragma once
// Text logs of the camera servers and controllers. ulvoLogWFile writes lines led by the tick
// count ("%ld : ") into one file, opened (and emptied) in a folder on demand; writes to a log
// that is not open are dropped. CLogWFilePipe also streams every line, open file or not, to a per-user FIFO named
// "logout" + suffix + number in the runtime folder; a line that no reader takes at once is
// dropped, so the pipe never holds up the writer.

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>

#include "ulvolib/Utility/CLockSection.h"
#include "ulvolib/Utility/PipeWriter.h"

namespace ulvo {

class ulvoLogWFile {
 public:
  static constexpr uint16_t kNoNumber = 0xFFFF;

  ulvoLogWFile(std::string name, uint16_t number, std::string extension);
  virtual ~ulvoLogWFile();
  ulvoLogWFile(const ulvoLogWFile&) = delete;
  ulvoLogWFile& operator=(const ulvoLogWFile&) = delete;

  // Closes an open file, then opens folder + '/' (added when missing) + name [+ number] + '.' +
  // extension for writing, emptying an existing file. False when it cannot be opened, and for
  // an empty folder, which would put the log at the root of the file system.
  bool Open(const std::string& folder);
  void Close();
  bool IsOpen() const;
  const std::string& Path() const { return m_path; }

  // The tick count, the text and a line end unless the text ends with one.
  virtual bool WriteLine(const std::string& text);
  // The same without adding a line end.
  virtual bool Write(const std::string& text);

 protected:
  void WriteFile(const std::string& text, bool addLineEnd);

  std::string m_name;
  uint16_t m_number;
  std::string m_extension;
  std::string m_path;
  std::FILE* m_file = nullptr;
  mutable CLockSection m_lock{true};
};

// The string buffer under a pipe stream: each flush (sync) hands the text collected so far to
// the pipe writer and empties the buffer.
class COutputPipeBuffer : public std::stringbuf {
 public:
  explicit COutputPipeBuffer(CPipeWriter& writer) : m_writer(writer) {}

 protected:
  int sync() override;

 private:
  CPipeWriter& m_writer;
};

// A stream over a COutputPipeBuffer: its flush sends what it collected down the pipe.
class COutPipeStream {
 public:
  COutPipeStream(const std::string& suffix, int number);
  // "logout" + suffix + number, in the per-user runtime folder.
  static std::string PipePath(const std::string& suffix, int number);
  std::ostream& Stream() { return m_stream; }
  void Flush() { m_stream.flush(); }
  CPipeWriter& Writer() { return m_writer; }

 private:
  CPipeWriter m_writer;
  COutputPipeBuffer m_buffer{m_writer};
  std::ostream m_stream{&m_buffer};
};

class CLogWFilePipe : public ulvoLogWFile {
 public:
  CLogWFilePipe(std::string name, std::string pipeSuffix, int node, uint16_t number,
                std::string extension);

  // The file log's line, then, open file or not, "%4d : %ld : %s\n" (node, tick, text) to the pipe.
  bool WriteLine(const std::string& text) override;
  bool Write(const std::string& text) override;
  COutPipeStream& Pipe() { return m_pipe; }

 private:
  void WritePipe(const std::string& text);

  COutPipeStream m_pipe;
  int m_node;
};

}  // namespace ulvo
