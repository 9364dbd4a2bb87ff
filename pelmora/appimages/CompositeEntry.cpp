#include "pelmora/appimages/CompositeEntry.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/superimpose/PictureFile.h"
#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/PathUtil.h"
#include "ulvolib/Utility/TextListUtil.h"

namespace pelmora {

namespace {

std::string Trim(const std::string& text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}

int DecimalValue(const std::string& text) {
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

CTormavexJdTblCmpst::CTormavexJdTblCmpst() {
  camNo = -1;
  flag = 1;
}

CTormavexJdTblCmpst::CTormavexJdTblCmpst(const CTormavexJdtblParam& entry)
    : CTormavexJdtblParam(entry) {}

CTormavexJdTblCmpst::CTormavexJdTblCmpst(const CTormavexJdTblCmpst& other)
    : CTormavexJdtblParam(other) {
  CopySettings(other);
}

CTormavexJdTblCmpst& CTormavexJdTblCmpst::operator=(const CTormavexJdTblCmpst& other) {
  if (this == &other) return *this;
  CTormavexJdtblParam::operator=(other);
  bitmap_.reset();
  CopySettings(other);
  return *this;
}

CTormavexJdTblCmpst::~CTormavexJdTblCmpst() = default;

void CTormavexJdTblCmpst::CopySettings(const CTormavexJdTblCmpst& other) {
  displayOn = other.displayOn;
  fitByHeight = other.fitByHeight;
  imagePath = other.imagePath;
  if (other.bitmap_ && !imagePath.empty()) LoadBitmap(imagePath);
}

std::string CTormavexJdTblCmpst::GetCameraKey() const {
  std::string key = Trim(devType);
  if (key.size() < 4) key.append(4 - key.size(), '_');
  char number[16];
  std::snprintf(number, sizeof number, "%04d", DecimalValue(Trim(cid)));
  key += number;
  const std::string cameraNumber = Trim(camNoText);
  key += cameraNumber.empty() ? std::string("0") : std::to_string(DecimalValue(cameraNumber));
  return key;
}

bool CTormavexJdTblCmpst::LoadSettings(const std::string& iniPath) {
  const std::string value = ulvo::RIniFile(iniPath).GetString(kCompositeSection, GetCameraKey(), "");
  std::vector<std::string> items;
  ulvo::SplitString(value, ',', items, false);
  if (items.size() != 2 || items[0].size() <= 2) return false;
  if (items[1] != "Height" && items[1] != "Width") return false;
  imagePath = items[0];
  fitByHeight = items[1] == "Height";
  return true;
}

bool CTormavexJdTblCmpst::SaveSettings(const std::string& iniPath) const {
  if (imagePath.empty()) return true;
  return ulvo::WIniFile(iniPath).WriteString(kCompositeSection, GetCameraKey(),
                                             imagePath + "," + (fitByHeight ? "Height" : "Width"));
}

bool CTormavexJdTblCmpst::LoadBitmap(const std::string& path) {
  if (path.size() < 3 || !ulvo::FileExistsByPattern(path)) return false;
  std::string tail = path.substr(path.size() - 3);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (tail != "BMP" && tail != "JPG" && tail != "TIF") return false;
  platform::gdi::BitmapPtr loaded = LoadPictureFile(path);
  if (!loaded) return false;
  bitmap_ = std::move(loaded);
  return true;
}

}  // namespace pelmora
