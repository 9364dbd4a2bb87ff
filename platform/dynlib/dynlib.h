#pragma once
// Loading shared libraries of the suite, by absolute path only: from the program's own folder,
// from a server's folder, or from a full path read from the registry. Bare or relative names are
// refused, so a library is never picked up through a search path or the working folder.
//
// Version convention: every library of the suite carries its version as the export
//
//     extern "C" const char* TormavexVersion();   // "1.3.2.0"
//
// defined with TORMAVEX_LIBRARY_VERSION("1.3.2.0") in one of its source files. Library::version()
// and readLibraryVersion() read it; compareVersions() compares two such texts.

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#define TORMAVEX_LIBRARY_VERSION(text)                                                     \
  extern "C" __attribute__((visibility("default"), used)) const char* TormavexVersion() {  \
    return text;                                                                           \
  }

namespace platform::dynlib {

// A library could not be loaded (missing, not a library, unresolved dependencies, refused path).
class LoadError : public std::runtime_error {
 public:
  LoadError(std::string path, const std::string& reason)
      : std::runtime_error(path + ": " + reason), path_(std::move(path)) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A library lacks an export that the caller needs.
class SymbolError : public std::runtime_error {
 public:
  SymbolError(std::string symbol, const std::string& path)
      : std::runtime_error("missing export " + symbol + " in " + path), symbol_(std::move(symbol)) {}
  const std::string& symbol() const { return symbol_; }

 private:
  std::string symbol_;
};

// One loaded library; unloads it when the last copy of the handle goes (dlclose counts loads,
// so the same library loaded twice stays until both handles are gone). Move-only.
class Library {
 public:
  Library() = default;
  Library(Library&& other) noexcept;
  Library& operator=(Library&& other) noexcept;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library();

  // Loads `absolutePath`; throws LoadError for a relative or bare name or a failed load.
  static Library load(const std::string& absolutePath);
  // The same without throwing: an unloaded Library, and the reason in *error when given.
  static Library tryLoad(const std::string& absolutePath, std::string* error = nullptr);

  bool isLoaded() const { return handle_ != nullptr; }
  const std::string& path() const { return path_; }

  // Address of an export, or null.
  void* symbol(const char* name) const;
  // A function export; throws SymbolError naming the export when it is missing.
  template <class Fn>
  Fn function(const char* name) const {
    void* p = symbol(name);
    if (!p) throw SymbolError(name, path_);
    return reinterpret_cast<Fn>(p);
  }

  // The library's TormavexVersion(), or none when it has no such export.
  std::optional<std::string> version() const;

  // Unloads now (the handle becomes empty).
  void unload();

 private:
  void* handle_ = nullptr;
  std::string path_;
};

// Folder of the running program (from /proc/self/exe), without a trailing '/'.
std::string programFolder();

// Joins `folder` (absolute) and `fileName` (a plain file name: no '/', not "." or "..");
// throws LoadError when either is unfit.
std::string libraryPath(const std::string& folder, std::string_view fileName);
// Folder part of an absolute file path ("/opt/x/JD_PKVD_FC.so" -> "/opt/x").
std::string folderOf(std::string_view path);

// Loads `fileName` from the program's folder, or from `folder`.
Library loadFromProgramFolder(std::string_view fileName);
Library loadFromFolder(const std::string& folder, std::string_view fileName);

// Loads the library just to read its version string; none when it has none.
// Throws LoadError when it cannot be loaded.
std::optional<std::string> readLibraryVersion(const std::string& absolutePath);

// A dotted version "1.3.2.0": one to four decimal numbers; missing parts count as 0.
struct Version {
  std::vector<uint32_t> parts;
  static std::optional<Version> parse(std::string_view text);
  std::string toString() const;
  friend std::strong_ordering operator<=>(const Version& a, const Version& b);
  friend bool operator==(const Version& a, const Version& b) { return (a <=> b) == 0; }
};

// <0, 0 or >0 as `a` is older than, equal to or newer than `b`; none when either is no version.
std::optional<int> compareVersions(std::string_view a, std::string_view b);
// True when `actual` is a version and at least `required`.
bool versionAtLeast(std::string_view actual, std::string_view required);

}  // namespace platform::dynlib
