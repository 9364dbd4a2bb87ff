#pragma once
// The conversion server as its clients reach it: the server library registered into a
// temporary registry store, objects created by ProgID and called by dispatch id, an event sink
// for Converted, and recordings of each family to open.

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "platform/com/com.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc::server_test {

using namespace platform::com;

// The server library beside the suite's other libraries.
inline std::string ServerLibraryPath() {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  const std::string path = std::string(bin ? bin : ".") + "/JD_PKVD_FC.so";
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : path;
}

// Each suite registers the server into a registry store of its own.
class ServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/tvx-jdpkvdfc-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    registryDir_ = tmpl;
    setenv("TORMAVEX_REGISTRY_DIR", registryDir_.c_str(), 1);
    ASSERT_EQ(registerServerLibrary(ServerLibraryPath()), S_OK);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(registryDir_); }

  // A new server object through its ProgID.
  static ComPtr<IJdPkvdFc> Create() {
    ComPtr<IJdPkvdFc> server;
    EXPECT_EQ(createInstance(kJdPkvdFcVersionIndependentProgId, server), S_OK);
    return server;
  }

  static inline std::string registryDir_;
};

// The code of the utility-library record a call raises; 0 when it raises none.
inline int ErrorCodeOf(const std::function<void()>& call, std::string* text = nullptr) {
  try {
    call();
  } catch (const ulvo::ulvoException& e) {
    if (text) *text = e.message;
    return e.code;
  }
  return 0;
}

// A client's receiver of Converted: records each bitmap handle.
class ConvertedSink : public EventSink<ConvertedSink> {
 public:
  ConvertedSink() : EventSink(DIID__IJdPkvdFcEvents) {}
  static const DispatchTable<ConvertedSink>& members() {
    static const auto table =
        DispatchTable<ConvertedSink>().method(DISPID_Converted, "Converted", &ConvertedSink::Converted);
    return table;
  }
  HRESULT Converted(int64_t bmpif) {
    handles.push_back(bmpif);
    if (onConverted) onConverted(bmpif);
    return S_OK;
  }
  std::vector<int64_t> handles;
  std::function<void(int64_t)> onConverted;
};

}  // namespace jd_pkvd_fc::server_test
