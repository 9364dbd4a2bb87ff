// zelov6example: the V6 camera server driven as a client program drives it: created by its
// ProgID, called through dispatch, its events received by a sink. It finds the camera by the
// UDP search and connects, sets the frame rate, records, downloads the recording into a file
// and disconnects, printing each event it waits for. Try it against the camera stand-in:
//
//   build/bin/v6cam &
//   build/bin/zelov6example --ttdb build/bin/ttdb recording.pkv
//
// Exit status: 0 when the recording was downloaded, 1 when a step failed, 2 for bad arguments.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/com/activation.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/event_sink.h"
#include "platform/dynlib/dynlib.h"
#include "platform/registry/registry.h"
#include "zelov56/ZeloV6Ids.h"

namespace {

namespace com = platform::com;
namespace reg = platform::registry;
using namespace std::chrono_literals;

constexpr const char* kServerKey = "SOFTWARE\\VEY\\ZELO_V6";
constexpr const char* kServerLibrary = "ZeloV6.so";
constexpr auto kConnectWait = 30s;   // camera search and connection
constexpr auto kCommandWait = 30s;   // longer than the server's command time-out (20 s)
constexpr auto kInquireAllWait = 120s;  // every parameter of the camera, one command each
constexpr auto kRecordWait = 60s;    // the camera records and reports the end
constexpr auto kDownloadWait = 30min;

// The events of the control as texts ("Connected(0)", "CommandEnd(2502,0,3)"), waited for in
// the order they come.
class Events : public com::EventSink<Events> {
 public:
  Events() : EventSink(zelov56::DIID__IZeloV6CtrlEvents) {}
  static const com::DispatchTable<Events>& members() {
    using E = Events;
    static const auto table = com::DispatchTable<E>()
                                  .method(zelov56::DISPID_EvConnected, "Connected", &E::Connected)
                                  .method(zelov56::DISPID_EvDisconnected, "Disconnected", &E::Disconnected)
                                  .method(zelov56::DISPID_EvInqAllEnd, "InqAllEnd", &E::InqAllEnd)
                                  .method(zelov56::DISPID_EvCommandEnd, "CommandEnd", &E::CommandEnd)
                                  .method(zelov56::DISPID_EvRecEnded, "RecEnded", &E::RecEnded)
                                  .method(zelov56::DISPID_EvSaveStarted, "SaveStarted", &E::SaveStarted)
                                  .method(zelov56::DISPID_EvSaving, "Saving", &E::Saving)
                                  .method(zelov56::DISPID_EvSaveEnd, "SaveEnd", &E::SaveEnd)
                                  .method(zelov56::DISPID_EvDrpError, "DrpError", &E::DrpError);
    return table;
  }
  com::HRESULT Connected(int32_t s) { return Add("Connected(" + std::to_string(s) + ")"); }
  com::HRESULT Disconnected(int32_t s) { return Add("Disconnected(" + std::to_string(s) + ")"); }
  com::HRESULT InqAllEnd(int32_t s) { return Add("InqAllEnd(" + std::to_string(s) + ")"); }
  com::HRESULT CommandEnd(int16_t id, int32_t s, int32_t seq) {
    return Add("CommandEnd(" + std::to_string(id) + "," + std::to_string(s) + "," + std::to_string(seq) + ")");
  }
  com::HRESULT RecEnded() { return Add("RecEnded()"); }
  com::HRESULT SaveStarted(const std::string& size) { return Add("SaveStarted(" + size + ")"); }
  com::HRESULT Saving(const std::string& size) {
    std::lock_guard guard(lock_);
    lastSaving_ = size;  // progress: only the latest is kept
    return com::S_OK;
  }
  com::HRESULT SaveEnd() { return Add("SaveEnd()"); }
  com::HRESULT DrpError(int32_t type, int32_t s) {
    std::fprintf(stderr, "  DrpError(%d, %d)\n", type, s);
    return com::S_OK;
  }

  // Takes the first event received that starts with one of the prefixes, waiting for it at most
  // `limit`; empty when none came. The other events stay for the waits that ask for them: a
  // server may report the end of a step before the answer to the command that began it.
  std::string Wait(std::initializer_list<std::string> prefixes, std::chrono::seconds limit) {
    std::unique_lock guard(lock_);
    std::string found;
    changed_.wait_for(guard, limit, [&] {
      for (auto it = events_.begin(); it != events_.end(); ++it)
        for (const std::string& p : prefixes)
          if (it->rfind(p, 0) == 0) {
            found = *it;
            events_.erase(it);
            return true;
          }
      return false;
    });
    return found;
  }
  std::string LastSaving() {
    std::lock_guard guard(lock_);
    return lastSaving_;
  }

 private:
  com::HRESULT Add(const std::string& text) {
    std::lock_guard guard(lock_);
    events_.push_back(text);
    changed_.notify_all();
    return com::S_OK;
  }
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::string> events_;
  std::string lastSaving_;
};

// The status of "CommandEnd(id,status,seq)", or -999 when the text is none.
int StatusOf(const std::string& commandEnd) {
  const size_t first = commandEnd.find(',');
  return first == std::string::npos ? -999 : std::atoi(commandEnd.c_str() + first + 1);
}

void PrintHelp() {
  std::printf(
      "usage: zelov6example [options] OUTPUT.pkv\n"
      "Finds a V6 camera, connects, sets the frame rate, records, downloads the recording into\n"
      "OUTPUT.pkv and disconnects, through the V6 camera server ZeloV6.ZeloV6Ctrl.\n"
      "\n"
      "  --device TEXT   device type of the camera (default \"wk3 \")\n"
      "  --id N          camera id (default 1)\n"
      "  --rate FPS      frame rate to set (default 2000)\n"
      "  --ttdb FOLDER   first write the registry values TtCmdDb and TtPrmDb of the server's key\n"
      "                  (HKEY_LOCAL_MACHINE\\%s) for FOLDER/ttcmd.csv and FOLDER/ttprm.csv\n"
      "  --help          this text\n",
      kServerKey);
}

bool WriteTables(const std::string& folder) {
  const std::string absolute = std::filesystem::absolute(folder).lexically_normal().string();
  reg::Key key;
  return reg::createKey(reg::Root::LocalMachine, kServerKey, key) == reg::kSuccess &&
         key.setString("TtCmdDb", absolute + "/ttcmd.csv") == reg::kSuccess &&
         key.setString("TtPrmDb", absolute + "/ttprm.csv") == reg::kSuccess;
}

// Registers the server library beside this program unless its class is registered already.
void RegisterServer() {
  com::CLSID clsid;
  std::string registered;
  std::error_code ec;
  if (com::succeeded(com::clsidFromProgId(zelov56::kZeloV6IndependentProgId, &clsid)) &&
      com::succeeded(com::serverPathOf(clsid, &registered)) && std::filesystem::is_regular_file(registered, ec))
    return;
  const std::string library = platform::dynlib::programFolder() + "/" + kServerLibrary;
  if (std::filesystem::is_regular_file(library, ec)) com::registerServerLibrary(library);
}

int Run(const std::string& device, int16_t id, int rate, const std::string& output) {
  RegisterServer();
  com::DispatchDriver control;
  if (const com::HRESULT hr = control.createDispatch(zelov56::kZeloV6IndependentProgId); com::failed(hr)) {
    std::fprintf(stderr, "zelov6example: cannot create %s (0x%08X)\n", zelov56::kZeloV6IndependentProgId,
                 static_cast<unsigned>(hr));
    return 1;
  }
  auto events = com::makeObject<Events>();
  uint32_t cookie = 0;
  com::advise(control.dispatch(), zelov56::DIID__IZeloV6CtrlEvents, events->asUnknown(), &cookie);
  int result = 1;
  try {
    std::printf("connecting to \"%s\" id %d\n", device.c_str(), id);
    control.call(zelov56::DISPID_Connect, {com::Variant(device), com::Variant(id)});
    const std::string connected = events->Wait({"Connected("}, kConnectWait);
    std::printf("  %s\n", connected.empty() ? "no answer" : connected.c_str());
    if (connected == "Connected(0)") {
      // Every setting of the camera first: the frame rates it offers among them.
      control.call(zelov56::DISPID_InqAll);
      const std::string all = events->Wait({"InqAllEnd("}, kInquireAllWait);
      std::printf("inquire all: %s\n", all.empty() ? "no answer" : all.c_str());
      control.call(zelov56::DISPID_Set, {com::Variant(int16_t{2502}), com::Variant(std::to_string(rate))});
      const std::string set = events->Wait({"CommandEnd(2502,"}, kCommandWait);
      std::printf("frame rate %d: %s\n", rate, set.empty() ? "no answer" : set.c_str());

      bool recorded = all == "InqAllEnd(0)" && StatusOf(set) == 0;
      for (const auto& [dispid, name] : {std::pair{zelov56::DISPID_View, "View"}, {zelov56::DISPID_Arm, "Arm"},
                                         {zelov56::DISPID_Rec, "Rec"}}) {
        if (!recorded) break;
        control.call(dispid);
        const std::string end = events->Wait({"CommandEnd(1502,"}, kCommandWait);
        std::printf("%s: %s\n", name, end.empty() ? "no answer" : end.c_str());
        recorded = StatusOf(end) == 0 || StatusOf(end) == 19;  // 19: the camera is in that mode
      }
      if (recorded) {
        const std::string end = events->Wait({"RecEnded("}, kRecordWait);
        std::printf("recording: %s\n", end.empty() ? "no end" : end.c_str());
        recorded = !end.empty();
      }
      if (recorded) {
        std::printf("downloading into %s\n", output.c_str());
        const int32_t status = control.call(zelov56::DISPID_Save, {com::Variant(output)}).i4();
        const std::string start = events->Wait({"CommandEnd(5004,"}, kCommandWait);
        const std::string size = events->Wait({"SaveStarted("}, 1s);
        std::printf("  %s %s\n", start.empty() ? "no answer" : start.c_str(), size.c_str());
        // A save the camera refused ends at once; only a running one may take the download's time.
        const auto endWait = StatusOf(start) == 0 ? std::chrono::duration_cast<std::chrono::seconds>(kDownloadWait)
                                                  : std::chrono::duration_cast<std::chrono::seconds>(kCommandWait);
        const std::string end = status == 0 ? events->Wait({"SaveEnd("}, endWait) : "";
        std::printf("  %s, %s bytes\n", end.empty() ? "no end" : end.c_str(), events->LastSaving().c_str());
        std::error_code ec;
        if (StatusOf(start) == 0 && !end.empty() && std::filesystem::is_regular_file(output, ec)) result = 0;
      }
      control.call(zelov56::DISPID_Disconnect);
      const std::string disconnected = events->Wait({"Disconnected("}, kCommandWait);
      std::printf("disconnecting: %s\n", disconnected.empty() ? "no answer" : disconnected.c_str());
    }
  } catch (const com::DispatchException& e) {
    std::fprintf(stderr, "zelov6example: %s\n", e.description().c_str());
  } catch (const com::ComException& e) {
    std::fprintf(stderr, "zelov6example: %s\n", e.what());
  }
  com::unadvise(control.dispatch(), zelov56::DIID__IZeloV6CtrlEvents, cookie);
  control.release();
  std::printf("%s\n", result == 0 ? "done" : "failed");
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::string device = "wk3 ", output, ttdb;
  long id = 1, rate = 2000;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "zelov6example: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      PrintHelp();
      return 0;
    } else if (a == "--device") {
      device = value();
    } else if (a == "--id") {
      id = std::strtol(value().c_str(), nullptr, 10);
    } else if (a == "--rate") {
      rate = std::strtol(value().c_str(), nullptr, 10);
    } else if (a == "--ttdb") {
      ttdb = value();
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "zelov6example: unknown option %s (see --help)\n", a.c_str());
      return 2;
    } else {
      output = a;
    }
  }
  if (output.empty() || id < 0 || id > 32767 || rate < 1) {
    PrintHelp();
    return 2;
  }
  if (!ttdb.empty() && !WriteTables(ttdb)) {
    std::fprintf(stderr, "zelov6example: cannot write the registry values of %s\n", kServerKey);
    return 1;
  }
  return Run(device, static_cast<int16_t>(id), static_cast<int>(rate), output);
}
