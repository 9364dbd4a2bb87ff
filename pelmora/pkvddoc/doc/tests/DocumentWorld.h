#pragma once
// An offscreen main frame with the document manager, the recorded-file and AVI documents
// joined to their templates, and the conversion and AVI filter servers registered into a
// registry store of the test program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/docview/tests/TestFolder.h"
#include "pelmora/pkvddoc/doc/FileDocuments.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/shell/MainFrame.h"
#include "platform/com/activation.h"
#include "platform/window/MessageBox.h"

namespace pelmora::testkit {

inline std::string BuiltLibrary(const std::string& name) {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  return std::filesystem::canonical(std::string(bin ? bin : ".") + "/" + name).string();
}

class ServersEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) / ("pkvddoc_registry_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    ::setenv("TORMAVEX_REGISTRY_DIR", dir_.c_str(), 1);
    ASSERT_EQ(platform::com::registerServerLibrary(BuiltLibrary("JD_PKVD_FC.so")), platform::com::S_OK);
    ASSERT_EQ(platform::com::registerServerLibrary(BuiltLibrary("Reelscope.so")), platform::com::S_OK);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

 private:
  std::filesystem::path dir_;
};

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshTestFolder("pkvddoc");
    world = std::make_unique<DocViewWorld>(folder.string());
    RegisterFileDocuments(*world->manager);
  }
  void TearDown() override {
    world.reset();
    std::filesystem::remove_all(folder);
  }
  CDocManager& M() const { return *world->manager; }
  std::string File(const std::string& name) const { return (folder / name).string(); }
  // Saves a picture of the main frame under the test output folder.
  void Screenshot(const std::string& name) const {
    const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
    if (!out) return;
    std::filesystem::create_directories(out);
    QApplication::processEvents();
    world->frame->grab().save(QString::fromStdString(std::string(out) + "/" + name));
  }
  void SaveBoxPicture(const std::string& text, const std::string& name) const {
    const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
    if (!out) return;
    std::filesystem::create_directories(out);
    QMessageBox box(QMessageBox::Warning, "TORMAVEX Pelmora", QString::fromStdString(text));
    box.grab().save(QString::fromStdString(std::string(out) + "/" + name));
  }

  platform::window::MessageBoxScript boxes;
  std::filesystem::path folder;
  std::unique_ptr<DocViewWorld> world;
};

}  // namespace pelmora::testkit
