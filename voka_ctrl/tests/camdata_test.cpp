// The camera data against the camera stand-in: connect with and without a recording in the
// camera (and with and without "UploadMode"), taking over a finished recording, status, live
// image, loop play and settings, the settings file at disconnect, and saving the camera memory:
// a whole save read back through the recorded-file reader, the planned size, one frame, the
// free-space and folder checks, and failures half-way that leave no file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "telgar/SdkCodes.h"
#include "telgar/TelgarSettings.h"
#include "telgar/tests/TelgarTestEnv.h"
#include "testpeers/vokacam/SavedFrames.h"
#include "testpeers/vokacam/VokaCamera.h"
#include "voka_ctrl/CamData.h"
#include "voka_ctrl/VokaErrors.h"

namespace voka_ctrl {
namespace {

namespace fs = std::filesystem;
using telgar::testing::TelgarTestEnv;
using vokacam::CameraModel;
namespace Codes = vokacam::Codes;

constexpr char kMacText[] = "001B2C3D4E5F";

void Empty(const std::string& folder) {
  for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void LeaveSample(const std::string& path, const std::string& name) {
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::copy_file(path, fs::path(out) / name, fs::copy_options::overwrite_existing);
  }
}

class VokaCamData : public ::testing::Test {
 protected:
  void SetUp() override {
    TelgarTestEnv& env = TelgarTestEnv::Get();
    ASSERT_TRUE(cam.Start());
    // The controller's folder: the telegram library and the name table, and room for the
    // settings file.
    module = env.Folder("camdata-module");
    Empty(module);
    fs::create_symlink(std::string(TVX_TELGAR_DIR) + "/Telgar.so", module + "/Telgar.so");
    fs::copy_file(std::string(TVX_TELGAR_DIR) + "/v4cmd.csv", module + "/v4cmd.csv");
    TelgarTestEnv::RegisterController(module + "/voka_ctrl.so");
    TelgarTestEnv::SetText(telgar::kSettingsKey, "DstIpAddr", cam.Address());
    TelgarTestEnv::SetDword(telgar::kSettingsKey, "ResponseTimeout", 2000);
    TelgarTestEnv::SetDword(kZeloRegistryKey, "VokaCmdDelay", 0);
    TelgarTestEnv::DeleteValue(kZeloRegistryKey, "UploadMode");
    saves = env.Folder("camdata-saves");
    Empty(saves);
    data = std::make_unique<CV4CamData>();
    ASSERT_EQ(data->Folders().module, module);
  }

  bool Sent(char dir, uint16_t code, uint32_t value) const {
    for (const auto& r : cam.Requests())
      if (r.dir == dir && r.code == code && r.value == value) return true;
    return false;
  }
  bool Read(uint16_t code) const {
    for (const auto& r : cam.Requests())
      if (r.dir == 'R' && r.code == code) return true;
    return false;
  }

  // A whole save of data->saveBeg .. saveEnd; returns the planned size and checks that the
  // progress the steps give adds up to it.
  int64_t Save(const std::string& path) {
    const int64_t planned = data->SaveStart(path);
    int64_t reported = 0;
    const int first = data->saveBeg, last = data->saveEnd;
    for (int f = first; f <= last; ++f) {
      const int64_t extra = f == first ? static_cast<int64_t>(data->Writer()->NonFrameBytes()) : 0;
      reported += extra + (data->SaveBlackFrame(f, f - first) >> 1);
    }
    for (int f = first; f <= last; ++f) reported += data->SaveRawFrame(f, f - first) >> 1;
    EXPECT_GT(data->FinishSave(), 0u);
    EXPECT_EQ(reported, planned);
    return planned;
  }

  vokacam::VokaCamera cam;
  std::string module, saves;
  std::unique_ptr<CV4CamData> data;
};

TEST_F(VokaCamData, ConnectToACameraWithoutARecording) {
  std::ofstream(module + "/voka_" + kMacText + ".ini") << "[GEN]\nDRP_ID=9\n";
  ASSERT_EQ(data->Connect(), 0);
  EXPECT_TRUE(data->IsConnected());
  // Live first (the camera is put into view for it), then the first frame's image, stopped.
  EXPECT_TRUE(Sent('W', Codes::kCameraMode, 1));
  EXPECT_TRUE(Read(Codes::kLiveImage));
  EXPECT_TRUE(Sent('W', Codes::kCameraMode, 0));
  EXPECT_TRUE(Sent('R', Codes::kFrameImage, 12));
  EXPECT_TRUE(Sent('W', Codes::kPlayMode, 1));
  EXPECT_TRUE(Sent('W', Codes::kDisplayOut, 0));
  EXPECT_EQ(data->MacText(), kMacText);
  EXPECT_EQ(Le16(data->ConnectImage(), FrameHead::kWidth), 360);
  EXPECT_EQ(data->play.setd, std::vector<uint8_t>(data->SetData(), data->SetData() + kSetBytes));
  EXPECT_EQ(data->rec.image, data->play.image);
  EXPECT_EQ(data->play.WhiteBalance().name, "3100K");  // no recording: the gains are not taken
  EXPECT_EQ(data->drpId, 0);  // "UploadMode" missing: the settings file is not read

  TelgarTestEnv::SetDword(kZeloRegistryKey, "UploadMode", 1);
  ASSERT_EQ(data->Connect(), 0);
  EXPECT_EQ(data->drpId, 9);
}

TEST_F(VokaCamData, ConnectToACameraHoldingARecordingTakesItsSettings) {
  cam.model().SetMemoryHoldsRecording(true);
  cam.model().SetGains(166, 128, 202, 64);  // 5000K at +6db, NORMAL enhancement
  cam.model().SetTriggerFrame(114);
  ASSERT_EQ(data->Connect(), 0);
  EXPECT_FALSE(Sent('W', Codes::kCameraMode, 1));
  EXPECT_FALSE(Read(Codes::kLiveImage));
  EXPECT_EQ(data->play.Gain().name, "+6db");
  EXPECT_EQ(data->play.WhiteBalance().name, "5000K");
  EXPECT_EQ(data->play.Enhancement().name, "NORMAL");
  EXPECT_EQ(data->play.trgSel, CV4::kEnd);  // the camera's trigger frame
  EXPECT_EQ(data->play.FrameRate().name, "1000");
  EXPECT_EQ(data->rec.WhiteBalance().name, "3100K");

  cam.model().SetGains(100, 96, 100, 10);  // no gain row matches exactly
  cam.model().SetTriggerFrame(33);
  ASSERT_EQ(data->Connect(), 0);
  EXPECT_EQ(data->play.Gain().name, "0db");
  EXPECT_EQ(data->play.WhiteBalance().name, "REG");
  EXPECT_EQ(data->play.Enhancement().name, "OFF");
  EXPECT_EQ(data->play.trgSel, CV4::kCustom);
  EXPECT_EQ(data->play.TriggerFrame(), 33);

  // A refused command ends the connect with its result.
  cam.faults().nakCommand = Codes::kSetData;
  EXPECT_NE(data->Connect(), 0);
  EXPECT_FALSE(data->IsConnected());
}

TEST_F(VokaCamData, AfterRecordingTakesOverTheRecording) {
  data->rec.comment = "scene";
  data->rec.nscene = 2;
  data->rec.trgSel = CV4::kCenter;
  data->saveBeg = 5;
  cam.model().SetTriggerTime({2020, 1, 2, 3, 4, 5});
  ASSERT_EQ(data->AfterRecording(), 0);
  EXPECT_EQ(data->play.comment, "scene");
  EXPECT_EQ(data->play.nscene, 2);
  EXPECT_EQ(data->rec.nscene, 3);
  EXPECT_EQ(data->saveBeg, 0);
  EXPECT_EQ(data->plyEnd, 119);
  const std::array<uint8_t, 8> when = {0x07, 0xE4, 1, 2, 3, 4, 5, 0};
  EXPECT_EQ(data->play.savedTriggerTime, when);
  EXPECT_EQ(data->playPosition, 60);
  EXPECT_EQ(cam.model().PlayPosition(), 60);
  EXPECT_TRUE(Sent('W', Codes::kTransferMode, 2));
}

TEST_F(VokaCamData, StatusLiveImageLoopPlayAndSettings) {
  ASSERT_EQ(data->PollStatus(), 0);
  EXPECT_EQ(data->status, Status::kNotPlaying);
  ASSERT_NE(data->LiveImage(), nullptr);
  data->plyBeg = 10;
  data->plyEnd = 20;
  data->plyRate = 3;
  ASSERT_EQ(data->StartLoopPlay(), 0);
  ASSERT_EQ(data->Remote().SetPlayMode(0), 0);
  ASSERT_EQ(data->PollStatus(), 0);
  EXPECT_EQ(data->status & Status::kNotPlaying, 0);
  int16_t a = 0, b = 0;
  ASSERT_EQ(data->Remote().GetPlayPosition(&a), 0);
  ASSERT_EQ(data->Remote().GetPlayPosition(&b), 0);
  EXPECT_GE(a, 10);
  EXPECT_LE(b, 20);
  EXPECT_NE(a, b);  // the camera plays on
  EXPECT_EQ(cam.Register(Codes::kPlayMode), 0u);
  EXPECT_TRUE(Sent('W', 0x0312, 3));  // PLAY_SPD

  data->rec.SelectGain("+6db");
  data->rec.trgSel = CV4::kEnd;
  ASSERT_EQ(data->SendRecSettings(), 0);
  EXPECT_EQ(cam.Register(Codes::kRedGain), 112u);  // 3100K at +6db
  EXPECT_EQ(cam.Register(Codes::kTriggerFrame), 114u + 12);
  EXPECT_EQ(cam.Register(Codes::kFrameRate), 10u);
  ASSERT_EQ(data->SendPlaySettings(), 0);
  EXPECT_EQ(cam.Register(Codes::kRedGain), 56u);
  EXPECT_EQ(cam.Register(0x006A), 1u);  // LGT_MODE

  cam.faults().nakCommand = Codes::kLiveImage;
  EXPECT_EQ(data->LiveImage(), nullptr);
}

TEST_F(VokaCamData, DisconnectWritesTheSettingsFile) {
  ASSERT_EQ(data->Connect(), 0);
  data->rec.comment = "kept";
  data->Disconnect();
  EXPECT_FALSE(data->IsConnected());
  const std::string path = module + "/voka_" + kMacText + ".ini";
  ASSERT_TRUE(fs::exists(path));
  LeaveSample(path, std::string("voka_") + kMacText + ".ini");
  CV4Settings back;
  back.cinfo = data->cinfo;
  CV4RIniFile(data->Folders()).LoadCamera(back);
  EXPECT_EQ(back.rec.comment, "kept");

  // A file that cannot be written anywhere is told in the error log.
  TelgarTestEnv::SetDword(kZeloRegistryKey, "EnableErrLog", 1);
  CVokaErrLog log("camdata");
  log.Open(TelgarTestEnv::Get().Folder("camdata-logs"));
  ASSERT_TRUE(log.IsOpen());
  data->SetErrorLog(&log);
  data->SetSettingsFolders({"/proc", "/proc/none"});
  data->Disconnect();
  log.Close();
  std::ifstream in(log.Path());
  std::string line;
  std::getline(in, line);
  EXPECT_NE(line.find(" : ER 0 : VokaIF settings file write error. /proc/none/voka_001B2C3D4E5F.ini : osER "),
            std::string::npos)
      << line;
  TelgarTestEnv::DeleteValue(kZeloRegistryKey, "EnableErrLog");
}

TEST_F(VokaCamData, ASaveWritesTheCorrectedFramesOfTheCameraMemory) {
  data->saveBeg = data->plyBeg = 0;
  data->saveEnd = data->plyEnd = 9;
  data->play.trgSel = CV4::kStart;  // t = 6
  const std::string path = saves + "/memory.pkv";
  const int64_t planned = Save(path);
  EXPECT_EQ(planned, 2969600);
  EXPECT_EQ(static_cast<int64_t>(fs::file_size(path)), planned);
  EXPECT_EQ(Names(saves), std::vector<std::string>{"memory.pkv"});
  EXPECT_EQ(data->Writer(), nullptr);
  EXPECT_FALSE(data->HasBlackStore());
  for (uint32_t f = 12; f < 22; ++f) {
    EXPECT_TRUE(Sent('R', Codes::kBlackFrame, f)) << f;
    EXPECT_TRUE(Sent('R', Codes::kRawFrame, f)) << f;
  }
  EXPECT_TRUE(Sent('W', Codes::kDisplayOut, 1));
  LeaveSample(path, "voka-v4.pkv");

  jd_pkvd_fc::JdIPKVD reader(path, true);
  ASSERT_EQ(reader.GetFamily(), jd_pkvd_fc::JdIPKVD::Family::V4);
  for (int k = 0; k < 10; ++k) {
    const uint8_t* frame = reader.ReadFrame(0, k - 6);
    ASSERT_NE(frame, nullptr);
    int wrong = 0;
    for (int i = 0; i < 412 && wrong < 5; ++i) {
      for (int j = 0; j < 360 && wrong < 5; ++j) {
        const uint16_t expected = SavedSample(cam.model(), k, i, j);
        const uint16_t got = Le16(frame, 2 * (size_t(i) * 360 + size_t(j)));
        if (got != expected) {
          ADD_FAILURE() << "frame " << k << " row " << i << " column " << j << ": " << got << " != " << expected;
          ++wrong;
        }
      }
    }
  }
}

TEST_F(VokaCamData, ASaveOfOneFrame) {
  data->saveBeg = data->saveEnd = data->plyBeg = data->plyEnd = 5;
  const std::string path = saves + "/one.pkv";
  const int64_t planned = data->SaveStart(path);
  EXPECT_EQ(planned, 299776);
  EXPECT_TRUE(data->HasBlackStore());
  EXPECT_THROW(data->SaveBlackFrame(6, 1), ulvo::ulvoException);  // one record only
  EXPECT_EQ(data->SaveBlackFrame(5, 0), 296640);
  EXPECT_EQ(data->SaveRawFrame(5, 0), 296640);
  EXPECT_EQ(data->FinishSave(), 64u + 256u);
  EXPECT_EQ(static_cast<int64_t>(fs::file_size(path)), planned);
}

TEST_F(VokaCamData, FreeSpaceMustHoldThePlannedFile) {
  data->saveBeg = 0;
  data->saveEnd = 2;
  int64_t free = INT64_MAX;
  data->SetFreeSpaceQuery([&](const std::string& folder) {
    EXPECT_EQ(folder, saves);
    return free;
  });
  const std::string path = saves + "/space.pkv";
  const int64_t planned = data->SaveStart(path);
  EXPECT_EQ(data->FinishSave(), 0u);  // ended before its frames: nothing stays
  EXPECT_TRUE(fs::is_empty(saves));

  free = planned;
  EXPECT_EQ(Save(path), planned);
  fs::remove(path);

  free = planned - 1;
  try {
    data->SaveStart(path);
    FAIL() << "started without the room";
  } catch (const VokaNotEnoughDiskSpace& e) {
    EXPECT_EQ(e.message, "VokaIF not enough disk free space.PKVD lengh=" + std::to_string(planned) +
                             " Disk free space=" + std::to_string(planned - 1));
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.osError, 0);
  }
  EXPECT_EQ(data->Writer(), nullptr);
  EXPECT_FALSE(data->HasBlackStore());
  EXPECT_TRUE(fs::is_empty(saves));
  EXPECT_EQ(cam.Register(Codes::kTransferMode), 1u);
}

TEST_F(VokaCamData, TheSaveFolderMustExistAndBeAPlainFolderText) {
  struct Case {
    std::string name, folder;
  } cases[] = {{saves + "/missing/x.pkv", saves + "/missing"},
               {"x.pkv", ""},
               {saves + "/a\\b/x.pkv", saves + "/a\\b"},
               {saves + "/q?/x.pkv", saves + "/q?"}};
  fs::create_directories(saves + "/a\\b");
  fs::create_directories(saves + "/q?");
  for (const Case& c : cases) {
    try {
      data->SaveStart(c.name);
      data->FinishSave();
      ADD_FAILURE() << "saved into " << c.name;
    } catch (const VokaFindNotSaveDir& e) {
      EXPECT_EQ(e.message, "VokaIF Not Found Save Directry" + c.folder) << c.name;
    }
    EXPECT_FALSE(data->HasBlackStore());
    EXPECT_EQ(data->Writer(), nullptr);
  }
  EXPECT_EQ(Names(saves), (std::vector<std::string>{"a\\b", "q?"}));
}

// A frame record that comes damaged on the way, whatever the attempts (bytes of its data or of
// its telegram's head flipped after the camera made the check byte, a length field announcing
// less), or that the camera answers shorter than a record: the save stops there with that
// frame's error, which says where the file is kept, and the head with the frames before it is
// kept under the damaged name (a file cut inside its frames), never under the requested one.
TEST_F(VokaCamData, AFrameDamagedOnTheWayEndsTheSaveKeptAsDamaged) {
  data->saveBeg = 0;
  data->saveEnd = 5;
  constexpr int kFailing = 2;  // frames 0 and 1 are written
  struct Case {
    const char* what;
    void (*arm)(vokacam::Faults&);
    int result;
  } cases[] = {
      {"frame bytes", [](vokacam::Faults& f) { f.damageFrameBytes = 3; }, telgar::SdkCodes::kTelegram},
      {"head", [](vokacam::Faults& f) { f.damageHeadBytes = 1; }, telgar::SdkCodes::kTelegram},
      {"announced size", [](vokacam::Faults& f) { f.damageSizeBytes = 4096; }, telgar::SdkCodes::kTelegram},
      {"short record",
       [](vokacam::Faults& f) {
         f.shortBlock = 1000;
         f.shortBlockCommand = Codes::kRawFrame;
       },
       telgar::client::CV4Remote::kShortAnswer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cam.faults().Clear();
    Empty(saves);
    const std::string path = saves + "/damaged.pkv";
    const int64_t planned = data->SaveStart(path);
    ASSERT_GT(planned, 0);
    for (int f = 0; f <= 5; ++f) data->SaveBlackFrame(f, f);
    cam.ClearRequests();
    cam.faults().faultAfter = kFailing;  // the raw records of frames 0 and 1 come whole
    c.arm(cam.faults());
    for (int f = 0; f < kFailing; ++f) data->SaveRawFrame(f, f);
    try {
      data->SaveRawFrame(kFailing, kFailing);
      FAIL() << "frame read";
    } catch (const VokaRemoteError& e) {
      EXPECT_EQ(e.code, CV4CamData::kOpRawFrame);
      EXPECT_EQ(e.osError, c.result);
      EXPECT_EQ(e.message, "VokaIF comunication error. The save is kept as " + saves + "/damaged-damaged.pkv ");
    }
    EXPECT_EQ(data->FinishSave(), 0u);
    EXPECT_EQ(Names(saves), std::vector<std::string>{"damaged-damaged.pkv"});
    // The head (its frames start at 2816) and two whole frames of the six planned.
    EXPECT_EQ(fs::file_size(saves + "/damaged-damaged.pkv"), 2816 + kFailing * kSavedFrameBytes);
    EXPECT_FALSE(data->HasBlackStore());
  }
  cam.faults().Clear();
}

TEST_F(VokaCamData, AFailureHalfWayLeavesNoFile) {
  data->saveBeg = 0;
  data->saveEnd = 5;
  struct Case {
    const char* what;
    void (*arm)(vokacam::VokaCamera&);
    int failingFrame;
    int result;
  } cases[] = {
      {"refused raw read",
       [](vokacam::VokaCamera& c) {
         c.faults().nakCommand = Codes::kRawFrame;
         c.faults().faultAfter = 1 + 3;  // the first frame's record at the start, then frames 0 to 2
       },
       3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cam.faults().Clear();
    const std::string path = saves + "/failed.pkv";
    ASSERT_GT(data->SaveStart(path), 0);
    for (int f = 0; f <= 5; ++f) data->SaveBlackFrame(f, f);
    c.arm(cam);
    for (int f = 0; f < c.failingFrame; ++f) data->SaveRawFrame(f, f);
    try {
      data->SaveRawFrame(c.failingFrame, c.failingFrame);
      FAIL() << "frame read";
    } catch (const VokaRemoteError& e) {
      EXPECT_EQ(e.code, CV4CamData::kOpRawFrame);
      if (c.result != 0) {
        EXPECT_EQ(e.osError, c.result);
      }
      EXPECT_NE(e.osError, 0);
    }
    EXPECT_EQ(data->FinishSave(), 0u);
    EXPECT_TRUE(fs::is_empty(saves));
    cam.ClearRequests();
  }

  // A frame record whose head is too small for the crop fails the write.
  cam.faults().Clear();
  const std::string path = saves + "/small.pkv";
  ASSERT_GT(data->SaveStart(path), 0);
  cam.model().switches().frameHeight = 409;
  data->SaveBlackFrame(0, 0);
  try {
    data->SaveRawFrame(0, 0);
    FAIL() << "wrote a frame it could not crop";
  } catch (const VokaWriteErr& e) {
    EXPECT_EQ(e.message, "VokaIF fwrite error.small.pkv");
  }
  EXPECT_EQ(data->Writer(), nullptr);
  EXPECT_THROW(data->SaveRawFrame(1, 1), VokaWriteErr);
  EXPECT_EQ(data->FinishSave(), 0u);
  EXPECT_FALSE(data->HasBlackStore());
  EXPECT_TRUE(fs::is_empty(saves));

  // A refusal while the save starts.
  cam.model().switches().frameHeight = 412;
  cam.faults().nakCommand = Codes::kDefData;
  try {
    data->SaveStart(path);
    FAIL();
  } catch (const VokaRemoteError& e) {
    EXPECT_EQ(e.code, CV4CamData::kOpSaveStart);
  }
  EXPECT_FALSE(data->HasBlackStore());
  EXPECT_TRUE(fs::is_empty(saves));
}

}  // namespace
}  // namespace voka_ctrl
