#pragma once
// The servers the batch library creates by ProgID, registered into a registry store of the
// test's own: the conversion server and the AVI filter server from the suite's program folder.

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/com/activation.h"

namespace pkvdconv::test {

inline std::string BinFile(const std::string& name) {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  const std::string path = std::string(bin ? bin : ".") + "/" + name;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : path;
}

class ServerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/tvx-pkvdconv-registry-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    setenv("TORMAVEX_REGISTRY_DIR", dir_.c_str(), 1);
    ASSERT_EQ(platform::com::registerServerLibrary(BinFile("JD_PKVD_FC.so")), platform::com::S_OK);
    ASSERT_EQ(platform::com::registerServerLibrary(BinFile("Reelscope.so")), platform::com::S_OK);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};

}  // namespace pkvdconv::test
