#include "ulvolib/Utility/LogWFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "ulvolib/Utility/TickCount.h"
#include "ulvolib/Utility/UserFolders.h"

namespace ulvo {

ulvoLogWFile::ulvoLogWFile(std::string name, uint16_t number, std::string extension)
    : m_name(std::move(name)), m_number(number), m_extension(std::move(extension)) {}

ulvoLogWFile::~ulvoLogWFile() { Close(); }

bool ulvoLogWFile::Open(const std::string& folder) {
  Close();
  if (folder.empty()) return false;
  std::string path = folder;
  if (path.back() != '/') path += '/';
  path += m_name;
  if (m_number != kNoNumber) path += std::to_string(m_number);
  path += '.' + m_extension;
  std::lock_guard guard(m_lock);
  m_path = path;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  m_file = ::fdopen(fd, "w");
  if (!m_file) ::close(fd);
  return m_file != nullptr;
}

bool ulvoLogWFile::IsOpen() const {
  std::lock_guard guard(m_lock);
  return m_file != nullptr;
}

void ulvoLogWFile::Close() {
  std::lock_guard guard(m_lock);
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

void ulvoLogWFile::WriteFile(const std::string& text, bool addLineEnd) {
  std::lock_guard guard(m_lock);
  if (!m_file) return;
  std::fprintf(m_file, "%ld : ", static_cast<long>(GetTickCount()));
  std::fwrite(text.data(), 1, text.size(), m_file);
  if (addLineEnd && (text.empty() || text.back() != '\n')) std::fputc('\n', m_file);
  std::fflush(m_file);
}

bool ulvoLogWFile::WriteLine(const std::string& text) {
  WriteFile(text, true);
  return true;
}

bool ulvoLogWFile::Write(const std::string& text) {
  WriteFile(text, false);
  return true;
}

COutPipeStream::COutPipeStream(const std::string& suffix, int number)
    : m_writer(PipePath(suffix, number)) {
  m_writer.Start();
}

std::string COutPipeStream::PipePath(const std::string& suffix, int number) {
  const std::string folder = UserRuntimeFolder();
  if (folder.empty()) return {};
  return folder + "logout" + SafeFileNameComponent(suffix + std::to_string(number));
}

int COutputPipeBuffer::sync() {
  m_writer.Send(str());
  str({});
  return 0;
}

CLogWFilePipe::CLogWFilePipe(std::string name, std::string pipeSuffix, int node, uint16_t number,
                             std::string extension)
    : ulvoLogWFile(std::move(name), number, std::move(extension)),
      m_pipe(pipeSuffix, node),
      m_node(node) {}

void CLogWFilePipe::WritePipe(const std::string& text) {
  char head[48];
  std::snprintf(head, sizeof head, "%4d : %ld : ", m_node, static_cast<long>(GetTickCount()));
  std::lock_guard guard(m_lock);
  m_pipe.Stream() << head << text << '\n';
  m_pipe.Flush();
}

bool CLogWFilePipe::WriteLine(const std::string& text) {
  ulvoLogWFile::WriteLine(text);
  WritePipe(text);
  return true;
}

bool CLogWFilePipe::Write(const std::string& text) {
  ulvoLogWFile::Write(text);
  WritePipe(text);
  return true;
}

}  // namespace ulvo
