#include "platform/dynlib/dynlib.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <utility>

namespace platform::dynlib {

Library::Library(Library&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)) {}

Library& Library::operator=(Library&& other) noexcept {
  if (this != &other) {
    unload();
    handle_ = std::exchange(other.handle_, nullptr);
    path_ = std::move(other.path_);
  }
  return *this;
}

Library::~Library() { unload(); }

void Library::unload() {
  if (void* h = std::exchange(handle_, nullptr)) dlclose(h);
}

Library Library::tryLoad(const std::string& absolutePath, std::string* error) {
  Library lib;
  if (absolutePath.empty() || absolutePath.front() != '/') {
    if (error) *error = "not an absolute path";
    return lib;
  }
  dlerror();
  void* h = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    if (error) {
      const char* why = dlerror();
      *error = why ? why : "cannot be loaded";
    }
    return lib;
  }
  lib.handle_ = h;
  lib.path_ = absolutePath;
  return lib;
}

Library Library::load(const std::string& absolutePath) {
  std::string error;
  Library lib = tryLoad(absolutePath, &error);
  if (!lib.isLoaded()) throw LoadError(absolutePath, error);
  return lib;
}

void* Library::symbol(const char* name) const {
  if (!handle_ || !name) return nullptr;
  return dlsym(handle_, name);
}

std::optional<std::string> Library::version() const {
  using VersionFn = const char* (*)();
  // Look only inside this library: a dependency's (or the program's) version must not answer.
  auto fn = reinterpret_cast<VersionFn>(symbol("TormavexVersion"));
  if (!fn) return std::nullopt;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(fn), &info) == 0 || !info.dli_fname) return std::nullopt;
  char a[PATH_MAX], b[PATH_MAX];
  if (!realpath(info.dli_fname, a) || !realpath(path_.c_str(), b) || std::string_view(a) != b)
    return std::nullopt;
  const char* text = fn();
  if (!text) return std::nullopt;
  return std::string(text);
}

std::string programFolder() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return folderOf(std::string_view(buf, static_cast<size_t>(n)));
}

std::string folderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string libraryPath(const std::string& folder, std::string_view fileName) {
  if (folder.empty() || folder.front() != '/')
    throw LoadError(std::string(fileName), "the folder is not an absolute path");
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find('/') != std::string_view::npos)
    throw LoadError(std::string(fileName), "not a plain file name");
  std::string path = folder;
  if (path.back() != '/') path += '/';
  path += fileName;
  return path;
}

Library loadFromFolder(const std::string& folder, std::string_view fileName) {
  return Library::load(libraryPath(folder, fileName));
}

Library loadFromProgramFolder(std::string_view fileName) {
  return loadFromFolder(programFolder(), fileName);
}

std::optional<std::string> readLibraryVersion(const std::string& absolutePath) {
  return Library::load(absolutePath).version();
}

std::optional<Version> Version::parse(std::string_view text) {
  Version v;
  size_t pos = 0;
  while (true) {
    const size_t dot = text.find('.', pos);
    const std::string_view part = text.substr(pos, dot == std::string_view::npos ? dot : dot - pos);
    uint32_t n = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    v.parts.push_back(n);
    if (v.parts.size() > 4) return std::nullopt;
    if (dot == std::string_view::npos) break;
    pos = dot + 1;
  }
  return v;
}

std::string Version::toString() const {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '.';
    out += std::to_string(parts[i]);
  }
  return out;
}

std::strong_ordering operator<=>(const Version& a, const Version& b) {
  const size_t n = std::max(a.parts.size(), b.parts.size());
  for (size_t i = 0; i < n; ++i) {
    const uint32_t x = i < a.parts.size() ? a.parts[i] : 0;
    const uint32_t y = i < b.parts.size() ? b.parts[i] : 0;
    if (x != y) return x <=> y;
  }
  return std::strong_ordering::equal;
}

std::optional<int> compareVersions(std::string_view a, std::string_view b) {
  const auto va = Version::parse(a);
  const auto vb = Version::parse(b);
  if (!va || !vb) return std::nullopt;
  const auto c = *va <=> *vb;
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool versionAtLeast(std::string_view actual, std::string_view required) {
  const auto c = compareVersions(actual, required);
  return c && *c >= 0;
}

}  // namespace platform::dynlib
