#pragma once
// A fake systemctl for tests: a shell script in a temporary folder that keeps each service's state
// in a file of that folder and records every argument list it gets, one line per call.
//   <folder>/<name>        the service exists; its ActiveState ("active", "inactive", ...)
//   <folder>/<name>.delay  stop: the number of status queries before it reports "inactive"
//   <folder>/<name>.never  stop is taken but the service never stops
//   <folder>/<name>.refuse stop is refused (exit status 1)
//   <folder>/calls         one line per call: the arguments joined by spaces

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace services_test {

inline constexpr char kFakeSystemctl[] = R"SH(#!/bin/sh
d=$(dirname "$0")
echo "$*" >> "$d/calls"
case "$1" in
show)
  for n; do name=$n; done
  if [ ! -f "$d/$name" ]; then echo LoadState=not-found; echo ActiveState=inactive; exit 0; fi
  if [ -f "$d/$name.count" ]; then
    c=$(cat "$d/$name.count")
    if [ "$c" -le 0 ]; then echo inactive > "$d/$name"; rm -f "$d/$name.count"; else echo $((c-1)) > "$d/$name.count"; fi
  fi
  echo LoadState=loaded
  echo "ActiveState=$(cat "$d/$name")"
  ;;
stop)
  for n; do name=$n; done
  [ -f "$d/$name" ] || { echo "Failed to stop $name: Unit not loaded." >&2; exit 5; }
  [ -f "$d/$name.refuse" ] && { echo "Access denied" >&2; exit 1; }
  [ -f "$d/$name.never" ] && { echo deactivating > "$d/$name"; exit 0; }
  if [ -f "$d/$name.delay" ]; then echo deactivating > "$d/$name"; cp "$d/$name.delay" "$d/$name.count"; else echo inactive > "$d/$name"; fi
  ;;
*) exit 1 ;;
esac
)SH";

class FakeSystemctl {
 public:
  FakeSystemctl() {
    folder_ = std::filesystem::temp_directory_path() /
              ("fake-systemctl-" + std::to_string(::getpid()) + "-" + std::to_string(++counter()));
    std::filesystem::create_directories(folder_);
    const auto tool = folder_ / "systemctl";
    std::ofstream(tool) << kFakeSystemctl;
    ::chmod(tool.c_str(), 0755);
    ::setenv("TORMAVEX_SYSTEMCTL", tool.c_str(), 1);
  }
  ~FakeSystemctl() {
    ::unsetenv("TORMAVEX_SYSTEMCTL");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  void Service(const std::string& name, const std::string& state) { Write(name, state); }
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(folder_ / file) << text << "\n";
  }
  std::string Calls() const {
    std::ifstream in(folder_ / "calls");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path folder_;
};

}  // namespace services_test
