// zeloax3example: the V3 camera control driven as a client program drives it: created by its
// ProgID, called through dispatch, its events received by a sink. It names one camera in a node
// file of its own, connects it, inquires its settings (the recording's size among them),
// downloads the recording into a file and disconnects, printing each event it waits for and
// every error the control reports. Try it against the JD camera stand-in:
//
//   build/bin/v3cam --jd-blocks 2 &
//   build/bin/zeloax3example --ttdb build/bin/ttdb/v3 recording.pkv
//
// Exit status: 0 when the recording was downloaded whole under its name, 1 when a step failed
// (a download that came damaged is kept as "<name>-damaged.pkv"), 2 for bad arguments.

#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/object.h"
#include "platform/com/variant.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"
#include "zeloax3/Control/ZeloAx3Ids.h"

namespace {

namespace com = platform::com;
namespace reg = platform::registry;
using namespace std::chrono_literals;

constexpr const char* kControlKey = "SOFTWARE\\VEY\\ZELO_V3";
constexpr const char* kNodeFileValue = "S/NFile";  // the camera address file the control reads
constexpr auto kConnectWait = 60s;
constexpr auto kInquireAllWait = 120s;
constexpr auto kCommandWait = 30s;
constexpr auto kDownloadWait = 30min;

struct Event {
  com::DISPID id;
  std::vector<com::Variant> args;
};

// The control's events, taken by number as they come (on the control's response thread).
class Events : public com::Object<Events, com::IDispatch> {
 public:
  com::HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<com::DISPID>) override {
    return com::E_NOTIMPL;
  }
  com::HRESULT Invoke(com::DISPID id, com::DispatchFlags, com::DispParams& params, com::Variant*, com::ExcepInfo*,
                      unsigned*) override {
    if (id == zeloax3::DISPID_DrpError) {
      // (node, type, error, text): every error is printed as it comes.
      std::string text;
      for (const com::Variant& a : params.args)
        if (a.vt() == com::VT_BSTR) text = a.bstr();
      std::fprintf(stderr, "  DrpError(%d, %d): %s\n", Number(params.args, 1), Number(params.args, 2), text.c_str());
    }
    {
      std::lock_guard guard(lock_);
      events_.push_back({id, params.args});
    }
    changed_.notify_all();
    return com::S_OK;
  }
  // Waits at most `limit` for an event of `id` after the first `from` events; its index or -1.
  // One of `ends` (a lost camera) ends the wait at once.
  long Wait(com::DISPID id, size_t from, std::chrono::seconds limit, std::initializer_list<com::DISPID> ends = {}) {
    std::unique_lock guard(lock_);
    long found = -1;
    changed_.wait_for(guard, limit, [&] {
      for (size_t i = from; i < events_.size(); ++i) {
        if (events_[i].id == id) return (found = static_cast<long>(i)), true;
        for (com::DISPID end : ends)
          if (events_[i].id == end) return true;
      }
      return false;
    });
    return found;
  }
  size_t Count() {
    std::lock_guard guard(lock_);
    return events_.size();
  }
  Event At(size_t i) {
    std::lock_guard guard(lock_);
    return events_[i];
  }
  size_t CountOf(com::DISPID id, size_t from) {
    std::lock_guard guard(lock_);
    size_t n = 0;
    for (size_t i = from; i < events_.size(); ++i) n += events_[i].id == id;
    return n;
  }
  static int Number(const std::vector<com::Variant>& args, size_t i) {
    com::Variant v;
    return i < args.size() && com::succeeded(com::changeType(v, args[i].dereferenced(), com::VT_I4)) ? v.i4() : 0;
  }

 protected:
  void* queryOther(const com::IID& iid) override {
    return iid == zeloax3::DIID_DZeloAx3Events ? static_cast<com::IDispatch*>(this) : nullptr;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Event> events_;
};

void PrintHelp() {
  std::printf(
      "usage: zeloax3example [options] OUTPUT.pkv\n"
      "Connects one V3 (JD series) camera, inquires its settings, downloads its recording into\n"
      "OUTPUT.pkv and disconnects, through the V3 camera control ZELOAX3.ZeloAx3Ctrl.1.\n"
      "\n"
      "  --address A.B.C.D  the camera's address (default 127.0.0.1)\n"
      "  --device TEXT      its device type, four characters (default \"jdt4\")\n"
      "  --id N             its camera ID (default 1)\n"
      "  --ttdb FOLDER      first write the registry values TtCmdDb and TtPrmDb of the control's\n"
      "                     key (HKEY_LOCAL_MACHINE\\%s) for FOLDER/ttcmd.csv and FOLDER/ttprm.csv\n"
      "  --help             this text\n"
      "\n"
      "The camera is named in a camera address file of this run's own, which the control's value\n"
      "%s points at while it runs (the value is put back at the end).\n"
      "Exit status 0: the recording came whole under its name; 1: a step failed (a download that\n"
      "came damaged is told and kept as <name>-damaged.pkv); 2: bad arguments.\n",
      kControlKey, kNodeFileValue);
}

bool WriteTables(const std::string& folder) {
  const std::string absolute = std::filesystem::absolute(folder).lexically_normal().string();
  reg::Key key;
  return reg::createKey(reg::Root::LocalMachine, kControlKey, key) == reg::kSuccess &&
         key.setString("TtCmdDb", absolute + "/ttcmd.csv") == reg::kSuccess &&
         key.setString("TtPrmDb", absolute + "/ttprm.csv") == reg::kSuccess;
}

// Points the control at a camera address file naming the one camera, and back at the file it
// named before (or at none) when it goes.
class NodeFile {
 public:
  NodeFile(const std::string& device, long id, const std::string& address) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zeloax3example-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    folder_ = pattern;
    const std::string path = folder_ + "/nodes.txt";
    std::ofstream(path) << "cam1," << device << "," << id << "," << address << "\n";
    reg::Key key;
    if (reg::createKey(reg::Root::LocalMachine, kControlKey, key) != reg::kSuccess) return;
    hadValue_ = key.getString(kNodeFileValue, before_) == reg::kSuccess;
    ready_ = key.setString(kNodeFileValue, path) == reg::kSuccess;
  }
  ~NodeFile() {
    reg::Key key;
    if (ready_ && reg::createKey(reg::Root::LocalMachine, kControlKey, key) == reg::kSuccess) {
      if (hadValue_)
        key.setString(kNodeFileValue, before_);
      else
        key.deleteValue(kNodeFileValue);
    }
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  bool Ready() const { return ready_; }

 private:
  std::string folder_, before_;
  bool hadValue_ = false, ready_ = false;
};

int Run(const std::string& device, long id, const std::string& address, const std::string& output) {
  // The control and the camera search it creates, from beside this program when not registered.
  com::ensureServerRegistered(zeloax3::kControlProgId, "ZeloAx3.so");
  com::ensureServerRegistered("FindKelv.CFindKelvCtrl", "FindKelv.so");
  // A box the control would show goes to the terminal, answered OK.
  platform::window::setMessageBoxPresenter([](const platform::window::MessageBoxRequest& r, void*) {
    std::fprintf(stderr, "  message: %s\n", r.text.c_str());
    return platform::window::IDOK;
  });
  NodeFile nodes(device, id, address);
  if (!nodes.Ready()) {
    std::fprintf(stderr, "zeloax3example: cannot name the camera address file (%s)\n", kNodeFileValue);
    return 1;
  }
  com::DispatchDriver control;
  if (const com::HRESULT hr = control.createDispatch(zeloax3::kControlProgId); com::failed(hr)) {
    std::fprintf(stderr, "zeloax3example: cannot create %s (0x%08X)\n", zeloax3::kControlProgId,
                 static_cast<unsigned>(hr));
    return 1;
  }
  auto events = com::makeObject<Events>();
  uint32_t cookie = 0;
  com::advise(control.dispatch(), zeloax3::DIID_DZeloAx3Events, events->asUnknown(), &cookie);
  int result = 1;
  bool connected = false;
  try {
    std::printf("connecting to \"%s\" id %ld at %s\n", device.c_str(), id, address.c_str());
    size_t mark = events->Count();
    control.invoke("Connect", com::DISPATCH_METHOD, {com::Variant(int16_t{0})});
    const long at = events->Wait(zeloax3::DISPID_Connected, mark, kConnectWait);
    const int status = at < 0 ? -1 : Events::Number(events->At(static_cast<size_t>(at)).args, 1);
    std::printf("  %s\n", at < 0 ? "no answer" : ("Connected(" + std::to_string(status) + ")").c_str());
    connected = at >= 0;
    if (status == 0) {
      control.invoke("Select", com::DISPATCH_PROPERTYPUT, {com::Variant(int16_t{1})});
      mark = events->Count();
      const bool asked = control.invoke("InqAll", com::DISPATCH_METHOD).boolVal();
      const long all = asked ? events->Wait(zeloax3::DISPID_InqAllEnd, mark, kInquireAllWait) : -1;
      std::printf("inquire all: %s\n", all < 0 ? "no answer" : "InqAllEnd");
      if (all >= 0) {
        std::printf("downloading into %s\n", output.c_str());
        mark = events->Count();
        const bool started =
            control.invoke("Save", com::DISPATCH_METHOD, {com::Variant(output), com::Variant(false)}).boolVal();
        const long start = started ? events->Wait(zeloax3::DISPID_SaveStart, mark, kCommandWait,
                                                  {zeloax3::DISPID_Disconnected, zeloax3::DISPID_SaveEnd})
                                   : -1;
        if (start >= 0) {
          const com::Variant size = events->At(static_cast<size_t>(start)).args.back();
          std::printf("  SaveStart(%s)\n", size.vt() == com::VT_BSTR ? size.bstr().c_str() : "");
        }
        // A save the camera began may take the download's time; one that never began, a command's.
        const auto endWait = start >= 0 ? std::chrono::duration_cast<std::chrono::seconds>(kDownloadWait) : kCommandWait;
        const long end = started ? events->Wait(zeloax3::DISPID_SaveEnd, mark, endWait, {zeloax3::DISPID_Disconnected})
                                 : -1;
        const size_t errors = events->CountOf(zeloax3::DISPID_DrpError, mark);
        std::printf("  %s, %zu error(s)\n", end < 0 ? "no end" : "SaveEnd", errors);
        std::error_code ec;
        if (end >= 0 && errors == 0 && std::filesystem::is_regular_file(output, ec)) result = 0;
      }
    }
    if (connected) {
      mark = events->Count();
      control.invoke("Disconnect", com::DISPATCH_METHOD);
      const long gone = events->Wait(zeloax3::DISPID_Disconnected, mark, kCommandWait);
      std::printf("disconnecting: %s\n", gone < 0 ? "no answer" : "Disconnected");
    }
  } catch (const com::DispatchException& e) {
    std::fprintf(stderr, "zeloax3example: %s\n", e.description().c_str());
  } catch (const com::ComException& e) {
    std::fprintf(stderr, "zeloax3example: %s\n", e.what());
  }
  com::unadvise(control.dispatch(), zeloax3::DIID_DZeloAx3Events, cookie);
  control.release();
  std::printf("%s\n", result == 0 ? "done" : "failed");
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::string device = "jdt4", address = "127.0.0.1", output, ttdb;
  long id = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "zeloax3example: %s needs a value\n", a.c_str());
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
    } else if (a == "--address") {
      address = value();
    } else if (a == "--ttdb") {
      ttdb = value();
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "zeloax3example: unknown option %s (see --help)\n", a.c_str());
      return 2;
    } else {
      output = a;
    }
  }
  in_addr parsed{};
  // The device type and the address go into the address file's one line: no separators in them.
  if (output.empty() || id < 0 || id > 65535 || device.empty() || device.size() > 4 ||
      device.find_first_of(",#;\n\r") != std::string::npos || ::inet_pton(AF_INET, address.c_str(), &parsed) != 1) {
    PrintHelp();
    return 2;
  }
  if (!ttdb.empty() && !WriteTables(ttdb)) {
    std::fprintf(stderr, "zeloax3example: cannot write the registry values of %s\n", kControlKey);
    return 1;
  }
  return Run(device, id, address, std::filesystem::absolute(output).lexically_normal().string());
}
