#pragma once
// What Convoya's test programs share: the suite's program folder, whole files read back, and
// the event loop run until a state holds.

#include <QApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <chrono>
#include <thread>

namespace convoya::testkit {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string BinDir() {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  return bin ? bin : "bin";
}

// Runs the event loop until `done` holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace convoya::testkit
