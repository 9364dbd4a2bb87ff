#pragma once
// Files for harnesses whose parser reads a path: the input as an in-memory file (no disk, no
// sync), the input written into the private temporary folder, and a file's bytes read back
// (for seed writers that let the project's own writers make their examples).

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/common/FuzzTemp.h"

namespace fuzz {

// The input as the contents of one in-memory file per process, named by a /proc path that
// ordinary file calls open. Empty when the file could not be filled.
inline std::string MemoryFile(const uint8_t* data, size_t size) {
  static const int fd = ::memfd_create("tormavex-fuzz", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  if (::ftruncate(fd, 0) != 0) return {};
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) return {};
    done += static_cast<size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

// The input written as `name` in the private temporary folder; returns its path.
inline std::string TempFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = TempFolder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) std::abort();
  return path;
}

// A file's bytes (empty when it cannot be read).
inline std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace fuzz
