// Scene file names: the naming rule, "-N" numbers found in a temporary folder, names turned
// back into bases, duplicate marks, and camera names that try to leave their folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pelmora/devdoc/SceneFileNames.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

using testing::TempFolder;

void Touch(const std::string& path) { std::ofstream(path, std::ios::binary) << "x"; }

SceneNameFields Scene(const std::string& folder, int camera = 0, int segment = 1, int segments = 1,
                      bool automatic = false) {
  SceneNameFields scene;
  scene.sceneName = "CamA";
  scene.cameraNumber = camera;
  scene.segment = segment;
  scene.segmentCount = segments;
  scene.automatic = automatic;
  scene.targetFolder = folder;
  return scene;
}

TEST(SceneFileNames, NameRuleParts) {
  struct Case {
    std::string prefix;
    int camera, segment, segments;
    bool automatic;
    int type;
    int64_t sequence;
    std::string expected;
  };
  const Case cases[] = {
      {"P", 3, 2, 4, true, 5, 4, "P_CamA-C03-M002-N004-A.pkv"},
      {"", 3, 2, 4, false, 5, 4, "CamA-C03-M002-N004.pkv"},      // no "_" without prefix
      {"P", 0, 2, 4, false, 1, 4, "P_CamA-M002-N004.avi"},       // camera 0: no "-C"
      {"P", 3, 7, 1, false, 11, 4, "P_CamA-C03-N004.avi"},       // one segment: no "-M"
      {"", 0, 1, 1, false, 5, 0, "CamA.pkv"},                    // sequence 0: no "-N"
      {"", 0, 1, 1, true, 5, 0, "CamA-A.pkv"},
      {"", 0, 1, 1, false, 5, kMaxSequenceNumber, "CamA-N.pkv"}, // used-up number
      {"", 0, 1, 1, false, 3, 12, "CamA-N012"},                  // image sequence: no extension
  };
  for (const Case& c : cases) {
    const SceneNameFields scene = Scene("/x", c.camera, c.segment, c.segments, c.automatic);
    EXPECT_EQ(MakeFileName(scene, c.type, c.prefix, c.sequence, true), c.expected);
  }
}

TEST(SceneFileNames, PathsOfFilesAndImageSequences) {
  SceneNameFields scene = Scene("out");
  DownloadTarget file = MakeDownloadTarget(scene, 5, "", 2, true, true);
  EXPECT_EQ(file.filePath, "out/CamA-N002.pkv");
  DownloadTarget sequence = MakeDownloadTarget(scene, 3, "", 2, true, true);
  EXPECT_EQ(sequence.fileName, "CamA-N002");
  EXPECT_EQ(sequence.filePath, "out/CamA-N002/CamA-N002");
  EXPECT_EQ(FirstImagePath(sequence.filePath, ".bmp"), "out/CamA-N002/CamA-N002_00000000.bmp");
  // A kept file name stays unless renewed.
  scene.fileName = "Mine.pkv";
  EXPECT_EQ(MakeDownloadTarget(scene, 5, "", 2, true, false).fileName, "Mine.pkv");
  EXPECT_EQ(MakeDownloadTarget(scene, 5, "", 2, true, true).fileName, "CamA-N002.pkv");
}

TEST(SceneFileNames, NamesNeverLeaveTheirFolder) {
  SceneNameFields scene = Scene("out");
  for (const std::string name : {"../../etc/x", "..", "a\\b", "a\nb", "*?"}) {
    scene.sceneName = name;
    const DownloadTarget target = MakeDownloadTarget(scene, 5, "../p", 0, true, true);
    EXPECT_EQ(target.fileName.find('/'), std::string::npos) << name;
    EXPECT_EQ(target.filePath.rfind("out/", 0), 0u) << name;
    EXPECT_EQ(std::filesystem::path(target.filePath).parent_path().string(), "out") << name;
  }
  scene.sceneName = "..";
  EXPECT_EQ(MakeBaseName(scene, ""), "--");
}

TEST(SceneFileNames, SequenceNumbersFromTheFolder) {
  struct Case {
    std::vector<std::string> files;
    bool automatic;
    int64_t expected;
  };
  const Case cases[] = {
      {{}, false, 0},
      {{"CamA-N007.pkv", "CamA-N002.pkv", "Other-N050.pkv"}, false, 8},
      {{"CamA.pkv"}, false, 1},
      {{"CamA-N003-A.pkv"}, false, 4},             // "-A" files count for their base
      {{"cama-n005.PKV"}, false, 6},                // letters compared without case
      {{"CamA-N009.avi"}, false, 0},                // other types do not count
      {{"CamA-N99999999999.pkv"}, false, kMaxSequenceNumber},
      {{"CamA-N2147483646.pkv"}, false, kMaxSequenceNumber},
      {{"P_CamA-N011.pkv"}, false, 12},             // any prefix when a prefix is given
  };
  for (const Case& c : cases) {
    TempFolder folder;
    for (const std::string& file : c.files) Touch(folder.path() + file);
    SceneNameFields scene = Scene(folder.path(), 0, 1, 1, c.automatic);
    EXPECT_EQ(NextSequenceNumber(scene, 5, "Q", true), c.expected) << (c.files.empty() ? "" : c.files[0]);
  }
  // A folder that does not exist holds nothing.
  EXPECT_EQ(NextSequenceNumber(Scene("/nonexistent-folder-of-tests"), 5, "", true), 0);
}

TEST(SceneFileNames, FolderNumbersForImageSequences) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() + "CamA-N004");
  Touch(folder.path() + "CamA-N020");  // a file is not a sequence folder
  EXPECT_EQ(NextSequenceNumber(Scene(folder.path()), 3, "", true), 5);
  TempFolder plain;
  std::filesystem::create_directory(plain.path() + "CamA");
  EXPECT_EQ(NextSequenceNumber(Scene(plain.path()), 3, "", true), 1);
}

TEST(SceneFileNames, UsedUpNumbersGiveANameNotOnDisk) {
  TempFolder folder;
  Touch(folder.path() + "CamA-N2147483647.pkv");
  Touch(folder.path() + "CamA-N.pkv");
  Touch(folder.path() + "(Dup)CamA-N.pkv");
  SceneNameFields scene = Scene(folder.path());
  const int64_t next = NextSequenceNumber(scene, 5, "", true);
  ASSERT_EQ(next, kMaxSequenceNumber);
  const DownloadTarget target = MakeDownloadTarget(scene, 5, "", next, true, true);
  EXPECT_EQ(target.fileName, "(Dup2)CamA-N.pkv");
  EXPECT_FALSE(std::filesystem::exists(target.filePath));
}

TEST(SceneFileNames, NamesBackToBases) {
  const std::pair<std::string, std::string> normalized[] = {
      {"CamA-N004-A.pkv", "CamA"}, {"CamA-N000.pkv", "CamA-N000"}, {"CamA-N012-A.avi", "CamA"},
      {"-N004.pkv", "-N004"},      {"CamA.pkv", "CamA"},           {"CamA-Nx.pkv", "CamA-Nx"},
  };
  for (const auto& [name, base] : normalized) EXPECT_EQ(NormalizeFileName(name), base) << name;
  const std::pair<std::string, std::string> trimmed[] = {
      {"CamA-N004-A.pkv", "CamA"}, {"CamA-N.pkv", "CamA"}, {"CamA-N12x", "CamA-N12x"}, {"Cam.jpeg", "Cam.jpeg"},
  };
  for (const auto& [name, base] : trimmed) EXPECT_EQ(TrimFileNameSuffixes(name), base) << name;
  EXPECT_EQ(StripAutoSuffix("CamA-N004-A.pkv"), "CamA-N004.pkv");
  EXPECT_EQ(StripAutoSuffix("CamA-A"), "CamA");
  EXPECT_EQ(StripAutoSuffix("CamA-A1.pkv"), "CamA-A1.pkv");
  std::string old;
  EXPECT_EQ(ReplaceNamePrefix("P_CamA.pkv", "Q", old), "Q_CamA.pkv");
  EXPECT_EQ(old, "P");
  EXPECT_EQ(ReplaceNamePrefix("CamA.pkv", "", old), "CamA.pkv");
  EXPECT_EQ(old, "");
  EXPECT_EQ(ReplaceExtension("a.b/name.pkv", "avi"), "a.b/name.avi");
  EXPECT_EQ(ReplaceExtension("a.b/name", "avi"), "a.b/name.avi");
  const std::pair<std::string, std::string> folders[] = {
      {"D:", "D:/"}, {"z:", "z:/"}, {"D:/", "D:/"}, {"1:", "1:"}, {"D:x", "D:x"}, {"D", "D"}, {"", ""}, {"/rec", "/rec"},
  };
  for (const auto& [folder, normal] : folders) EXPECT_EQ(NormalizeDriveFolder(folder), normal) << folder;
}

TEST(SceneFileNames, DuplicateMarks) {
  const std::pair<std::string, std::string> cases[] = {
      {"P_CamA.pkv", "P_(Dup)CamA.pkv"},
      {"P_(Dup)CamA.pkv", "P_(Dup2)CamA.pkv"},
      {"P_(Dup2)CamA.pkv", "P_(Dup3)CamA.pkv"},
      {"CamA.pkv", "(Dup)CamA.pkv"},
      {"P_(DupCamA.pkv", "P_(Dup)(DupCamA.pkv"},
  };
  // A file name does not change with the language of the texts.
  for (const LangId language : {kLangEnglish, kLangJapanese}) {
    SetCurrentLanguage(language);
    for (const auto& [name, marked] : cases) EXPECT_EQ(MakeDuplicateName(name), marked) << name << " " << language;
  }
  SetCurrentLanguage(kLangEnglish);
}

TEST(SceneFileNames, NumberedNames) {
  TempFolder folder;
  EXPECT_EQ(NextNumberedName(folder.path(), "Take", "pkv"), "Take");
  Touch(folder.path() + "Take.pkv");
  EXPECT_EQ(NextNumberedName(folder.path(), "Take", "pkv"), "Take001");
  Touch(folder.path() + "Scene005.pkv");
  Touch(folder.path() + "Scene006.pkv");
  EXPECT_EQ(NextNumberedName(folder.path(), "Scene005", "pkv"), "Scene007");
  EXPECT_EQ(MakeUniqueFileName(folder.path(), "", "pkv"), "");
  EXPECT_TRUE(FileExistsIn(folder.path(), "Take", "pkv"));
  EXPECT_FALSE(FileExistsIn(folder.path(), "Take", "avi"));
}

TEST(SceneFileNames, TypesAndExtensions) {
  std::string text = "x";
  GetExtensionForType(11, text);
  EXPECT_EQ(text, "x.avi");
  for (int type : {1, 5, 11}) EXPECT_FALSE(IsImageSequenceType(type)) << type;
  for (int type : {0, 2, 3, 4}) EXPECT_TRUE(IsImageSequenceType(type)) << type;
}

}  // namespace
}  // namespace pelmora
