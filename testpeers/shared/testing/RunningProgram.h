#pragma once
// A stand-in program run by a test: started with an argument list (no shell), its standard
// output read line by line with a bound, ended by its process id.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace standin::testing {

class RunningProgram {
 public:
  // `name` is a program of the build's folder ($TORMAVEX_BIN_DIR), or a path; Started() says
  // whether it runs. With `logFile` its output and error output go into that file (ReadLine then
  // reads nothing), else its output comes through ReadLine and its error output is the test's.
  RunningProgram(const std::string& name, const std::vector<std::string>& arguments, const std::string& logFile = {}) {
    const char* bin = std::getenv("TORMAVEX_BIN_DIR");
    if (bin == nullptr && name.find('/') == std::string::npos) return;
    const std::string path = name.find('/') != std::string::npos ? name : std::string(bin) + "/" + name;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (logFile.empty()) {
      posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    } else {
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
  }
  ~RunningProgram() {
    End(SIGKILL);
    if (out_ >= 0) ::close(out_);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool Started() const { return pid_ > 0; }

  // The next line of its output without the line break; empty once `limit` passed or the output
  // ended.
  std::string ReadLine(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{out_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
      char bytes[512];
      const ssize_t n = ::read(out_, bytes, sizeof bytes);
      if (n <= 0) return {};
      buffer_.append(bytes, static_cast<size_t>(n));
    }
  }
  // The first line of its output that holds `text` within `limit`, or empty.
  std::string LineWith(const std::string& text, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return {};
      const std::string line = ReadLine(left);
      if (line.empty() && std::chrono::steady_clock::now() >= deadline) return {};
      if (line.find(text) != std::string::npos) return line;
    }
  }
  pid_t Pid() const { return pid_; }
  // Whether it still runs.
  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exit_ = status;
      pid_ = -1;
      return false;
    }
    return true;
  }
  // Sends `signal` and waits up to `limit` for the end: true when it ended.
  bool End(int signal, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    if (pid_ <= 0) return true;
    ::kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Running()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      ::poll(nullptr, 0, 20);
    }
    return true;
  }
  // The wait status once it ended.
  int ExitStatus() const { return exit_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
  int exit_ = 0;
};

}  // namespace standin::testing
