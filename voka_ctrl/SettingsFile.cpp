#include "voka_ctrl/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/profile/profile.h"
#include "telgar/client/ModuleFolder.h"
#include "ulvolib/Utility/UserFolders.h"
#include "ulvolib/Utility/ulvoException.h"

namespace voka_ctrl {

namespace {

constexpr char kGen[] = "GEN", kRec[] = "REC", kPlay[] = "PLAY";

// Gains of the white-balance rows in table order ("3100K", "5000K", "9000K", "REG").
constexpr const char* kWbKeys[CV4Dsp::kWhiteBalances][3] = {
    {"WB3100_RGAIN", "WB3100_GGAIN", "WB3100_BGAIN"},
    {"WB5000_RGAIN", "WB5000_GGAIN", "WB5000_BGAIN"},
    {"WB9000_RGAIN", "WB9000_GGAIN", "WB9000_BGAIN"},
    {"WBREG_RGAIN", "WBREG_GGAIN", "WBREG_BGAIN"}};
constexpr uint16_t kWbDefaults[CV4Dsp::kWhiteBalances][3] = {{64, 64, 64}, {64, 64, 64}, {64, 64, 64}, {98, 64, 106}};
constexpr const char* kEnKeys[CV4Dsp::kEnhancements][2] = {
    {"ENOFF_HGAIN", "ENOFF_VGAIN"}, {"ENLOW_HGAIN", "ENLOW_VGAIN"},
    {"ENMID_HGAIN", "ENMID_VGAIN"}, {"ENHIGH_HGAIN", "ENHIGH_VGAIN"}};
constexpr uint16_t kEnDefaults[CV4Dsp::kEnhancements][2] = {{0, 0}, {0, 0}, {64, 64}, {160, 160}};
constexpr const char* kGaKeys[CV4Dsp::kGains][2] = {
    {"GALOW_COEFNUME", "GALOW_COEFDENO"}, {"GANOR_COEFNUME", "GANOR_COEFDENO"},
    {"GAHIGH_COEFNUME", "GAHIGH_COEFDENO"}};
constexpr uint16_t kGaDefaults[CV4Dsp::kGains][2] = {{1, 1}, {2, 1}, {4, 1}};
constexpr const char* kTrgKeys[CV4::kTriggerSelections] = {"TRG_START", "TRG_CENTER", "TRG_END", "TRG_CUSTOM"};
constexpr uint16_t kTrgDefaults[CV4::kTriggerSelections] = {6, 60, 114, 100};
constexpr const char* kDelayKeys[4] = {"TRG_SEC", "TRG_MSEC", "TRG_USEC", "TRG_NSEC"};
constexpr const char* kMaskKeys[6] = {"LNRMSKK1", "LNRMSKK2", "LNRMSKK3", "LNRMSKK4", "LNRMSKK5", "LNRMSKK6"};

// Flags of the settings block, written as 1 only when the stored value is exactly 1.
struct FlagKey {
  const char* key;
  size_t offset;
  int def;
};
constexpr FlagKey kRecFlags[] = {{"GAMA_MODE", Setd::kGammaMode, 1},
                                 {"DTL_MODE", Setd::kDetailMode, 0},
                                 {"WCLIPMODE", Setd::kWhiteClipMode, 1}};
constexpr struct {
  const char* key;
  size_t offset;
} kClipKeys[] = {{"R_WCLIP", Setd::kRedWhiteClip}, {"G_WCLIP", Setd::kGreenWhiteClip}, {"B_WCLIP", Setd::kBlueWhiteClip}};
constexpr uint16_t kClipDefault = 214;

constexpr size_t kTriggerTimeFields = 6;

std::string UserConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/tormavex";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/tormavex";
  return {};
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether a file of that name can be written (or replaced) in `folder`. Ini files are replaced
// through a new file beside them, so the folder itself must take a new file: a probe file is
// made and removed (permission bits alone do not tell, for example to the administrator on a
// read-only file system).
bool CanWriteIn(const std::string& folder, const std::string& name) {
  if (folder.empty()) return false;
  struct stat st {};
  const std::string path = folder + "/" + name;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  std::string probe = folder + "/.voka_probe.XXXXXX";
  const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

uint16_t U16(int v) { return static_cast<uint16_t>(v); }

}  // namespace

SettingsFolders SettingsFolders::ForController(const std::string& clsid) {
  return {telgar::client::ControllerModuleFolder(clsid), UserConfigFolder()};
}

std::string SettingsFileName(const CV4Settings& data) { return "voka_" + data.MacText() + ".ini"; }

// ---- reading ----

std::string CV4RIniFile::PathToRead(const CV4Settings& data) const {
  const std::string name = SettingsFileName(data);
  for (const std::string* folder : {&folders_.module, &folders_.user})
    if (!folder->empty() && IsFile(Join(*folder, name))) return Join(*folder, name);
  return Join(!folders_.module.empty() ? folders_.module : folders_.user, name);
}

std::string CV4RIniFile::LoadCamera(CV4Settings& data) const {
  const std::string path = PathToRead(data);
  const ulvo::RIniFile ini(path);
  ReadGen(ini, data);
  ReadRec(ini, data.rec);
  ReadPlay(ini, data.play);
  return path;
}

void CV4RIniFile::ReadGen(const ulvo::RIniFile& ini, CV4Settings& d) {
  d.drpId = static_cast<uint8_t>(ini.GetInt(kGen, "DRP_ID", 0));
  d.lgtMode = ini.GetInt(kGen, "LGT_MODE", 1) != 0;
  d.plyRate = ini.GetInt(kGen, "PLY_RATE", 0);
  d.svrMode = U16(ini.GetInt(kGen, "SVR_MODE", 0));
  // A range must lie in the camera memory with its first frame first; another range (a file
  // edited by hand) is not taken and the whole memory stays selected.
  auto range = [&](const char* firstKey, const char* lastKey, uint16_t& first, uint16_t& last) {
    const int f = ini.GetInt(kGen, firstKey, 0), l = ini.GetInt(kGen, lastKey, kLastMemoryFrame);
    const bool valid = f >= 0 && f <= l && l <= kLastMemoryFrame;
    first = valid ? U16(f) : 0;
    last = valid ? U16(l) : kLastMemoryFrame;
  };
  range("PLY_BEG", "PLY_END", d.plyBeg, d.plyEnd);
  range("SAVE_BEG", "SAVE_END", d.saveBeg, d.saveEnd);
}

void CV4RIniFile::ReadCommon(const ulvo::RIniFile& ini, const char* s, CV4& set) {
  // Any selection but 0 to 3 (negative numbers among them) is START.
  const unsigned selection = static_cast<unsigned>(ini.GetInt(s, "TRG_SEL", 0));
  set.trgSel = selection > CV4::kCustom ? CV4::kStart : static_cast<int>(selection);
  for (int i = 0; i < CV4::kTriggerSelections; ++i)
    set.trgFrames[static_cast<size_t>(i)] = U16(ini.GetInt(s, kTrgKeys[i], kTrgDefaults[i]));
  set.trgNega = ini.GetInt(s, "TRG_NEGA", 1) != 0;
  for (int i = 0; i < 4; ++i) set.SetTriggerDelay(i, U16(ini.GetInt(s, kDelayKeys[i], 0)));
  for (int w = 0; w < CV4Dsp::kWhiteBalances; ++w) {
    CV4WbItem& row = set.WhiteBalances()[static_cast<size_t>(w)];
    row.red = U16(ini.GetInt(s, kWbKeys[w][0], kWbDefaults[w][0]));
    row.green = U16(ini.GetInt(s, kWbKeys[w][1], kWbDefaults[w][1]));
    row.blue = U16(ini.GetInt(s, kWbKeys[w][2], kWbDefaults[w][2]));
  }
  for (int e = 0; e < CV4Dsp::kEnhancements; ++e) {
    CV4EnItem& row = set.Enhancements()[static_cast<size_t>(e)];
    row.horizontal = U16(ini.GetInt(s, kEnKeys[e][0], kEnDefaults[e][0]));
    row.vertical = U16(ini.GetInt(s, kEnKeys[e][1], kEnDefaults[e][1]));
  }
  for (int g = 0; g < CV4Dsp::kGains; ++g) {
    CV4GaItem& row = set.Gains()[static_cast<size_t>(g)];
    row.numerator = U16(ini.GetInt(s, kGaKeys[g][0], kGaDefaults[g][0]));
    row.denominator = U16(ini.GetInt(s, kGaKeys[g][1], kGaDefaults[g][1]));
    if (row.denominator == 0) row.denominator = 1;
  }
  set.SelectWhiteBalance(ini.GetString(s, "CUR_WBSEL", "5000K"));
  set.SelectEnhancement(ini.GetString(s, "CUR_ENSEL", "LOW"));
  set.SelectGain(ini.GetString(s, "CUR_GASEL", "0db"));
  set.SelectFrameRate(ini.GetString(s, "CUR_FRTSEL", "1000"));
  set.SelectShutter(ini.GetString(s, "CUR_SHTSEL", "OPEN"));
  set.SetCustomExposure(static_cast<uint32_t>(ini.GetInt(s, "SHCUST_EXPTIM", 1000000000)));
  set.comment = ini.GetString(s, "COMMENT", "");
  set.nscene = U16(ini.GetInt(s, "NSCENE", 0));
  set.rotation = static_cast<uint8_t>(ini.GetInt(s, "ROTATION", 0));
}

void CV4RIniFile::ReadRec(const ulvo::RIniFile& ini, CV4Rec& set) {
  set.SetGainSelect(static_cast<uint32_t>(ini.GetInt(kRec, "GAINSLCT", 0)));
  for (const FlagKey& f : kRecFlags) set.PutSetdWord(f.offset, ini.GetInt(kRec, f.key, f.def) != 0 ? 1 : 0);
  for (const auto& c : kClipKeys) set.PutSetdWord(c.offset, U16(ini.GetInt(kRec, c.key, kClipDefault)));
  set.PutSetdWord(Setd::kMaskMode, ini.GetInt(kRec, "MSK_MODE", 0) != 0 ? 1 : 0);
  for (size_t i = 0; i < 6; ++i)
    set.PutSetdWord(Setd::kMaskCoefficient1 + 2 * i, ini.GetInt(kRec, kMaskKeys[i], i < 5 ? 128 : 0) & 0xFF);
  set.PutSetdWord(Setd::kPaintMode, ini.GetInt(kRec, "PAINT_MD", 0) != 0 ? 1 : 0);
  // Paint values are signed 8-bit numbers kept in 16 bits.
  set.PutSetdWord(Setd::kRedPaint, U16(static_cast<int8_t>(ini.GetInt(kRec, "R_PAINT", 0) & 0xFF)));
  set.PutSetdWord(Setd::kBluePaint, U16(static_cast<int8_t>(ini.GetInt(kRec, "B_PAINT", 0) & 0xFF)));
  set.PutSetdWord(Setd::kPedestalMode, ini.GetInt(kRec, "MPEDMODE", 0) != 0 ? 1 : 0);
  set.PutSetdWord(Setd::kPedestalLevel, U16(ini.GetInt(kRec, "MPED_LV", 0)));
  ReadCommon(ini, kRec, set);
}

void CV4RIniFile::ReadPlay(const ulvo::RIniFile& ini, CV4Play& set) {
  const std::string text = ini.GetString(kPlay, "TRGTIME", "");
  int v[kTriggerTimeFields] = {};
  if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) ==
      static_cast<int>(kTriggerTimeFields)) {
    uint8_t* t = set.savedTriggerTime.data();
    PutBe16(t, 0, static_cast<uint32_t>(v[0]));
    for (size_t i = 1; i < kTriggerTimeFields; ++i) t[i + 1] = static_cast<uint8_t>(v[i]);
    t[7] = 0;
  } else {
    set.savedTriggerTime.fill(0xFF);
  }
  ReadCommon(ini, kPlay, set);
}

// ---- writing ----

std::string CV4WIniFile::PathToWrite(const CV4Settings& data) const {
  const std::string name = SettingsFileName(data);
  if (CanWriteIn(folders_.module, name)) return Join(folders_.module, name);
  if (!folders_.user.empty()) return Join(folders_.user, name);
  return Join(folders_.module, name);
}

namespace {

bool Put(ulvo::WIniFile& ini, const char* section, const char* key, long long value) {
  return ini.WriteString(section, key, std::to_string(value));
}

}  // namespace

bool CV4WIniFile::WriteGen(ulvo::WIniFile& ini, const CV4Settings& d) {
  const uint8_t* c = d.cinfo.data();
  const int32_t ip = static_cast<int32_t>(Le32(c, Cinfo::kIpAddress));
  const int32_t firmware = static_cast<int32_t>(uint32_t{Le16(c, Cinfo::kFirmware1)} * 65536u + Le16(c, Cinfo::kFirmware2));
  bool ok = Put(ini, kGen, "DRP_ID", d.drpId);
  ok &= ini.WriteString(kGen, "MAC_ADR", d.MacText());
  ok &= Put(ini, kGen, "IP_ADR", ip);
  ok &= Put(ini, kGen, "FW_VER", firmware);
  ok &= Put(ini, kGen, "LGT_MODE", d.lgtMode ? 1 : 0);
  ok &= Put(ini, kGen, "PLY_RATE", d.plyRate);
  ok &= Put(ini, kGen, "PLY_BEG", d.plyBeg);
  ok &= Put(ini, kGen, "PLY_END", d.plyEnd);
  ok &= Put(ini, kGen, "SVR_MODE", d.svrMode);
  ok &= Put(ini, kGen, "SAVE_BEG", d.saveBeg);
  ok &= Put(ini, kGen, "SAVE_END", d.saveEnd);
  return ok;
}

bool CV4WIniFile::WriteCommon(ulvo::WIniFile& ini, const char* s, const CV4& set) {
  bool ok = Put(ini, s, "TRG_SEL", set.trgSel);
  for (int i = 0; i < CV4::kTriggerSelections; ++i) ok &= Put(ini, s, kTrgKeys[i], set.trgFrames[static_cast<size_t>(i)]);
  ok &= Put(ini, s, "TRG_NEGA", set.trgNega ? 1 : 0);
  for (int i = 0; i < 4; ++i) ok &= Put(ini, s, kDelayKeys[i], set.TriggerDelay(i));
  for (int w = 0; w < CV4Dsp::kWhiteBalances; ++w) {
    const CV4WbItem& row = set.WhiteBalances()[static_cast<size_t>(w)];
    ok &= Put(ini, s, kWbKeys[w][0], row.red) && Put(ini, s, kWbKeys[w][1], row.green) &&
          Put(ini, s, kWbKeys[w][2], row.blue);
  }
  for (int e = 0; e < CV4Dsp::kEnhancements; ++e) {
    const CV4EnItem& row = set.Enhancements()[static_cast<size_t>(e)];
    ok &= Put(ini, s, kEnKeys[e][0], row.horizontal) && Put(ini, s, kEnKeys[e][1], row.vertical);
  }
  for (int g = 0; g < CV4Dsp::kGains; ++g) {
    const CV4GaItem& row = set.Gains()[static_cast<size_t>(g)];
    ok &= Put(ini, s, kGaKeys[g][0], row.numerator) && Put(ini, s, kGaKeys[g][1], row.denominator);
  }
  ok &= ini.WriteString(s, "CUR_WBSEL", set.WhiteBalance().name);
  ok &= ini.WriteString(s, "CUR_ENSEL", set.Enhancement().name);
  ok &= ini.WriteString(s, "CUR_GASEL", set.Gain().name);
  ok &= ini.WriteString(s, "CUR_FRTSEL", set.FrameRate().name);
  ok &= ini.WriteString(s, "CUR_SHTSEL", set.Shutter().name);
  ok &= Put(ini, s, "SHCUST_EXPTIM", static_cast<int32_t>(set.Shutters()[CV4ShutFsz::kCustomShutter].exposure));
  ok &= ini.WriteString(s, "COMMENT", set.comment);
  ok &= Put(ini, s, "NSCENE", set.nscene);
  ok &= Put(ini, s, "ROTATION", set.rotation);
  return ok;
}

bool CV4WIniFile::WriteRec(ulvo::WIniFile& ini, const CV4Rec& set) {
  bool ok = Put(ini, kRec, "GAINSLCT", static_cast<int32_t>(set.GainSelect()));
  for (const FlagKey& f : kRecFlags) ok &= Put(ini, kRec, f.key, set.SetdWord(f.offset) == 1 ? 1 : 0);
  for (const auto& c : kClipKeys) ok &= Put(ini, kRec, c.key, set.SetdWord(c.offset));
  ok &= Put(ini, kRec, "MSK_MODE", set.SetdWord(Setd::kMaskMode) == 1 ? 1 : 0);
  for (size_t i = 0; i < 6; ++i) ok &= Put(ini, kRec, kMaskKeys[i], set.SetdWord(Setd::kMaskCoefficient1 + 2 * i));
  ok &= Put(ini, kRec, "PAINT_MD", set.SetdWord(Setd::kPaintMode) == 1 ? 1 : 0);
  ok &= Put(ini, kRec, "R_PAINT", set.SetdWord(Setd::kRedPaint));
  ok &= Put(ini, kRec, "B_PAINT", set.SetdWord(Setd::kBluePaint));
  ok &= Put(ini, kRec, "MPEDMODE", set.SetdWord(Setd::kPedestalMode) == 1 ? 1 : 0);
  ok &= Put(ini, kRec, "MPED_LV", static_cast<int16_t>(set.SetdWord(Setd::kPedestalLevel)));
  return WriteCommon(ini, kRec, set) && ok;
}

bool CV4WIniFile::WritePlay(ulvo::WIniFile& ini, const CV4Play& set) {
  const uint8_t* b = set.image.data();
  char text[64];
  std::snprintf(text, sizeof text, "%u/%u/%u %u:%u:%u",
                static_cast<unsigned>(b[FrameHead::kTriggerDate] << 8 | b[FrameHead::kTriggerDate + 1]),
                b[FrameHead::kTriggerDate + 2], b[FrameHead::kTriggerDate + 3], b[FrameHead::kTriggerTime],
                b[FrameHead::kTriggerTime + 1], b[FrameHead::kTriggerTime + 2]);
  const bool ok = ini.WriteString(kPlay, "TRGTIME", text);
  return WriteCommon(ini, kPlay, set) && ok;
}

std::string CV4WIniFile::SaveCamera(const CV4Settings& data) const {
  const std::string path = PathToWrite(data);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && path.compare(0, slash, folders_.user) == 0) ulvo::MakeFolderTree(folders_.user);
  // One replacement of the file for all keys; a key that cannot be written (a comment with a
  // line break, say) fails the save, but the other keys are still kept.
  platform::profile::Batch batch(path);
  ulvo::WIniFile ini(path);
  bool ok = WriteGen(ini, data);
  ok &= WriteRec(ini, data.rec);
  ok &= WritePlay(ini, data.play);
  int error = ok ? 0 : (errno != 0 ? errno : EINVAL);
  if (!batch.commit() && error == 0) error = errno != 0 ? errno : EIO;
  if (!ok || error != 0)
    throw ulvo::ulvoException(__FILE__, __LINE__, 0, error, "VokaIF settings file write error. " + path);
  return path;
}

}  // namespace voka_ctrl
