// A failure a user is told of reaches the program's error log: a camera of the camera table that
// nobody answers, opened from File > Open Camera.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTimer>

#include <fstream>
#include <random>
#include <sstream>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "platform/window/MessageBox.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace pelmora::road {
namespace {

constexpr int kOpenCamera = 32823;
constexpr auto kConnectionLimit = std::chrono::seconds(120);

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A loopback address whose camera port is held by a socket that never listens: a connection
// there is refused, and no other run's stand-in can take the port meanwhile.
class DeadCamera {
 public:
  DeadCamera() {
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 50 && fd_ < 0; ++attempt) {
      address_ = "127." + std::to_string(1 + random() % 254) + "." + std::to_string(1 + random() % 254) + "." +
                 std::to_string(1 + random() % 254);
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in at{};
      at.sin_family = AF_INET;
      at.sin_port = htons(vokacam::kCameraPort);
      ::inet_pton(AF_INET, address_.c_str(), &at.sin_addr);
      if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) {
        fd_ = fd;
      } else {
        ::close(fd);
      }
    }
  }
  ~DeadCamera() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Held() const { return fd_ >= 0; }
  const std::string& Address() const { return address_; }

 private:
  int fd_ = -1;
  std::string address_;
};

TEST(ErrorLogRoad, AFailedCameraConnectionIsWrittenToTheErrorLog) {
  DeadCamera camera;
  ASSERT_TRUE(camera.Held());
  const fs::path log = ProgramRoot() / "prog" / "PelmoraError.log";
  const std::string before = ReadFile(log);
  const fs::path table = ProgramRoot() / "prog" / "TORMAVEX.tbl";
  std::ofstream(table) << "voka1," << camera.Address() << ",voka,1\n";
  platform::window::MessageBoxScript boxes;
  QTimer selection;
  QObject::connect(&selection, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<CCameraSelect*>(QApplication::activeModalWidget()); dialog && dialog->WasShown())
      dialog->OnOK();
  });
  selection.start(20);
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kOpenCamera));
  // The user is told in an error box, and the log holds a line of it.
  const bool told = WaitFor([&] {
    for (const auto& box : boxes.calls())
      if (platform::window::isFailureNotice(box.style)) return true;
    return false;
  }, kConnectionLimit);
  selection.stop();
  std::string shown;
  for (const auto& box : boxes.calls()) shown += "\n  box: " + box.caption + ": " + box.text;
  ASSERT_TRUE(told) << "no failure was shown" << shown;
  const std::string added = ReadFile(log).substr(before.size());
  EXPECT_FALSE(added.empty()) << shown;
  for (const auto& box : boxes.calls()) {
    if (!platform::window::isFailureNotice(box.style)) continue;
    std::string first = box.text.substr(0, box.text.find('\n'));
    if (!first.empty() && first.back() == '\r') first.pop_back();
    EXPECT_NE(added.find(first), std::string::npos) << first << "\nlog:\n" << added;
  }
  Manager().OnCloseAll();
  QApplication::processEvents();
  fs::remove(table);
}

}  // namespace
}  // namespace pelmora::road
