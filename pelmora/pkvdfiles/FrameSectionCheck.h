#pragma once
// The check of a recording's frame sections against the checksums its files give them, run on
// a thread of its own: a recording of many GB opens and shows at once while its frames are read
// through in the background. The header area and the other sections are checked at open.

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pelmora {

class FrameSectionCheck {
 public:
  // What the check found in one file: the path and the reader's text of the mismatch.
  struct Damage {
    std::string path;
    std::string text;
  };
  // Called once on the check's thread when the files were read through: with the first
  // damaged file, or none. Not called when the check was stopped first.
  using Done = std::function<void(const Damage* damage)>;

  // Starts checking the files at once.
  FrameSectionCheck(std::vector<std::string> paths, Done done);
  // Stops the check between two pieces of a section and waits for its thread.
  ~FrameSectionCheck();
  FrameSectionCheck(const FrameSectionCheck&) = delete;
  FrameSectionCheck& operator=(const FrameSectionCheck&) = delete;

 private:
  void Run(const std::vector<std::string>& paths, const Done& done);

  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace pelmora
