#pragma once
// What the tests of the controller object share: the server installed in a temporary module
// folder and registered into the test's registry store, the registry values that shorten its
// timers, an event sink that records every event (and a copy of each live image), and dispatch
// calls that hand back the member's own result code.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/com.h"
#include "voka_ctrl/VokaifIds.h"

namespace voka_ctrl::testing {

using platform::com::ComPtr;
using platform::com::DISPID;
using platform::com::HRESULT;
using platform::com::IDispatch;
using platform::com::Variant;

inline constexpr char kZeloKey[] = "SOFTWARE\\VEY\\ZELO_V5";
inline constexpr uint32_t kMQTimerMs = 20;
inline constexpr uint32_t kRecendTimerMs = 300;
inline constexpr uint32_t kResponseTimeoutMs = 300;
inline constexpr size_t kImageBytes = 892160;

class VokaifEnv {
 public:
  static VokaifEnv& Get();
  // Writes the registry values the controller reads (timers, log switches).
  static void SetRegistry();

  std::string module;      // the folder of the installed server
  std::string serverPath;  // module + "/voka_ctrl.so"
  std::string logs;        // a folder for LogFilePath

 private:
  VokaifEnv();
};

struct Event {
  DISPID id = 0;
  std::vector<Variant> args;
  std::vector<uint8_t> image;  // LiveRedraw: a copy of the image handed over
  std::thread::id thread;
  std::chrono::steady_clock::time_point at;  // when the sink was called
};

// Several sinks may share one order record, which tells in what order the sinks were called.
struct CallOrder {
  std::mutex lock;
  std::vector<std::string> calls;
};

class Sink : public platform::com::Object<Sink, IDispatch> {
 public:
  explicit Sink(std::string name = "sink", CallOrder* order = nullptr) : name_(std::move(name)), order_(order) {}

  HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<DISPID>) override;
  HRESULT Invoke(DISPID id, platform::com::DispatchFlags flags, platform::com::DispParams& params, Variant* result,
                 platform::com::ExcepInfo* excep, unsigned* argErr) override;

  std::vector<Event> Events();
  size_t Count();
  // Waits until an event at index `from` or later satisfies `match`; its index, or -1.
  int WaitFor(const std::function<bool(const Event&)>& match, int timeoutMs, size_t from = 0);
  // The index of the first such event at `from` or later, or -1 (no waiting).
  int Find(const std::function<bool(const Event&)>& match, size_t from = 0);
  // Waits until `count` events at `from` or later satisfy `match`; false on time-out.
  bool WaitForCount(const std::function<bool(const Event&)>& match, size_t count, int timeoutMs, size_t from = 0);
  void Clear();

  HRESULT failWith = platform::com::S_OK;  // what Invoke answers

 protected:
  void* queryOther(const platform::com::IID& iid) override;

 private:
  std::string name_;
  CallOrder* order_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Event> events_;
};

// Matchers.
std::function<bool(const Event&)> IsEvent(DISPID id);
std::function<bool(const Event&)> IsMode(const std::string& mode);
std::function<bool(const Event&)> IsCommandEnd(int32_t id, int32_t status);
std::function<bool(const Event&)> IsConnected(int32_t result);
std::function<bool(const Event&)> IsParameterChanged(int16_t id, const std::string& text);
std::function<bool(const Event&)> IsDrpError(int32_t type, int32_t error);

// Checks every event's argument count and types against the event interface.
void ExpectEventTypes(const std::vector<Event>& events);

// A member called by dispatch id; the member's result code.
HRESULT Call(IDispatch* object, DISPID id, std::vector<Variant> args = {}, Variant* result = nullptr,
             platform::com::DispatchFlags flags = platform::com::DISPATCH_METHOD);
Variant GetProperty(IDispatch* object, DISPID id);
HRESULT PutProperty(IDispatch* object, DISPID id, Variant value);

ComPtr<IDispatch> CreateController();

std::string ReadAll(const std::string& path);
void LeaveSample(const std::string& path, const std::string& name);

}  // namespace voka_ctrl::testing
