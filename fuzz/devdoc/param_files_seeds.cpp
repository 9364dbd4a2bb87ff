// Camera parameter files as the program writes them (the document's own entry among others',
// every key given, a LUT entry), and recording and play records; each behind the byte of the
// setters' answers.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "pelmora/settings/PlayRecParam.h"
#include "pelmora/settings/ZeloParamFile.h"

namespace {

using namespace pelmora;

std::vector<uint8_t> ParamFileBytes(uint8_t answers, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes = {answers};
  bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), {});
  return bytes;
}

CZeloParam ParamFileEntry(const std::string& nickname, const std::string& cid) {
  CZeloParam e;
  e.nickname = nickname;
  e.cid = cid;
  e.ipAddress = "192.168.0.10";
  e.devType = "DA-8";
  e.id = "7";
  e.frameRateText = "1000";
  e.frameSizeText = "640x480";
  e.enhance = "MID";
  e.gamma = "LOW";
  e.gain = "HIGH";
  e.wb = "AUTO";
  e.chroma = "100%";
  e.knee = "ON";
  e.comment = "take";
  e.shutter = "1/1000";
  e.shutterValue = "5us";
  e.trigger = "END";
  e.triggerValue = 12;
  e.curSeg = "1";
  e.estMode = "OFF";
  e.lowLight = "OFF";
  e.recMethod = "NORMAL";
  e.recBlockCount = "1";
  e.lutSel = "CUSTOM";
  e.lutCustomMin = 0;
  e.lutCustomMax = 4095;
  e.lutCustomGamma = 100;
  return e;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  const std::string path = fuzz::TempFolder() + "/param-seed.ini";
  {
    CZeloParamFile file;
    file.records = {ParamFileEntry("OTHER", "3"), ParamFileEntry("NICK", "12")};
    file.Save(path);
    seeds.push_back({"prm_own_second_all_done", ParamFileBytes(0xFF, path)});
    seeds.push_back({"prm_own_second_refusals", ParamFileBytes(0x5A, path)});
    std::remove(path.c_str());
  }
  {
    CRecParam rec;
    const char* values[] = {"NICK", "192.168.0.10", "12", "7", "DA-8", "1.0", "2", "TRUE", "OFF", "100%", "c",
                            "MID", "1000", "640x480", "HIGH", "LOW", "ON", "1/1000", "5us", "END", "3", "AUTO"};
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) rec.SetItem(i, values[i]);
    rec.Save(path);
    seeds.push_back({"rec_record", ParamFileBytes(0xFF, path)});
    std::remove(path.c_str());
  }
  {
    CPlayParam play;
    const char* values[] = {"NICK", "192.168.0.10", "12", "7", "DA-8", "1.0", "100%", "c", "MID", "HIGH", "LOW",
                            "ON", "AUTO", "0.000", "1.000", "x", "5"};
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) play.SetItem(i, values[i]);
    play.Save(path);
    seeds.push_back({"play_record", ParamFileBytes(0x0F, path)});
    std::remove(path.c_str());
  }
  return seeds;
}
