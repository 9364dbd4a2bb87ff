#pragma once
// The conversion server as the main program meets it: its library registered into a registry
// store of the test's own, so that the client creates objects by ProgID.

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/com/activation.h"

namespace pelmora::testkit {

inline std::string LibraryBesideSuite(const std::string& name) {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  const std::string path = std::string(bin ? bin : ".") + "/" + name;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : path;
}

// Registers the conversion server once for the whole test program.
class ServerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/tvx-pkvddoc-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    setenv("TORMAVEX_REGISTRY_DIR", dir_.c_str(), 1);
    ASSERT_EQ(platform::com::registerServerLibrary(LibraryBesideSuite("JD_PKVD_FC.so")), platform::com::S_OK);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

 private:
  std::string dir_;
};

}  // namespace pelmora::testkit
