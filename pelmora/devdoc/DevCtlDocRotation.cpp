// Rotation and flips of the camera image: the recording-side and play-side rotation texts
// ("<angle> B|V|H|N"), the mirror captions and their composition.

#include <cstdlib>
#include <sstream>

#include "pelmora/devdoc/DefTypeList.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/QuarterTurn.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {
constexpr int kParamRecRotation = 2072;
constexpr int kParamPlayRotation = 3072;
constexpr int kStringDegree = 852;
constexpr int kStringFlipNone = 882;
constexpr int kStringFlipTopBottom = 156;
constexpr int kStringFlipLeftRight = 158;
constexpr int kStringFlipAll = 160;
}  // namespace

std::string CDevCtlDoc::FormatRotationText(int angle, bool topBottom, bool leftRight) {
  const char* flips = topBottom && leftRight ? "B" : topBottom ? "V" : leftRight ? "H" : "N";
  return std::to_string(angle) + " " + flips;
}

int CDevCtlDoc::ParseRotationText(const std::string& text, bool& topBottom, bool& leftRight) {
  return ParseRotationWords(text, topBottom, leftRight);
}

bool CDevCtlDoc::RefreshRotation() {
  if (IsStateWait()) return true;
  bool topBottom = false, leftRight = false;
  int angle = ParseRotationText(GetParamText(kParamRecRotation), topBottom, leftRight);
  if (!IsMemoryEmpty() && (IsStateReady() || IsStatePlay() || IsStateLoop()))
    angle = ParseRotationText(GetParamText(kParamPlayRotation), topBottom, leftRight);
  flipTopBottom = topBottom ? 1 : 0;
  flipLeftRight = leftRight ? 1 : 0;
  rotationAngle = static_cast<int16_t>(angle);
  return SetRotationValue(SwapQuarterTurn(angle, topBottom, leftRight));
}

bool CDevCtlDoc::SetRotationValue(int angle) {
  if (!IsCameraConnected() || angle == m_nRotation) return false;
  m_nRotation = static_cast<int16_t>(angle);
  savedScrollX = 0;
  savedScrollY = 0;
  return true;
}

int CDevCtlDoc::GetRotation() { return IsCameraConnected() ? m_nRotation : 0; }

std::string CDevCtlDoc::GetRotationAngleText() {
  if (!IsCameraConnected()) return "---";
  return std::to_string(GetRotation()) + LoadString(kStringDegree);
}

int CDevCtlDoc::SetRotationText(const std::string& text) {
  return SetRotationValue(std::atoi(text.c_str())) ? 1 : 0;
}

std::string CDevCtlDoc::GetFlipText() {
  if (!IsCameraConnected()) return "---";
  if (flipTopBottom && flipLeftRight) return LoadString(kStringFlipAll);
  if (flipTopBottom) return LoadString(kStringFlipTopBottom);
  if (flipLeftRight) return LoadString(kStringFlipLeftRight);
  return LoadString(kStringFlipNone);
}

int CDevCtlDoc::SetFlipText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == LoadString(kStringFlipNone)) {
    flipTopBottom = 0, flipLeftRight = 0;
  } else if (text == LoadString(kStringFlipTopBottom)) {
    flipTopBottom = 1, flipLeftRight = 0;
  } else if (text == LoadString(kStringFlipLeftRight)) {
    flipTopBottom = 0, flipLeftRight = 1;
  } else if (text == LoadString(kStringFlipAll)) {
    flipTopBottom = 1, flipLeftRight = 1;
  } else {
    return 0;
  }
  return 1;
}

int CDevCtlDoc::GetRotationAngleChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  for (const char* angle : {"0", "90", "180", "270"})
    list.push_back(angle + LoadString(kStringDegree));
  return static_cast<int>(list.size());
}

int CDevCtlDoc::GetFlipChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  for (int id : {kStringFlipNone, kStringFlipTopBottom, kStringFlipLeftRight, kStringFlipAll})
    list.push_back(LoadString(id));
  return static_cast<int>(list.size());
}

namespace {
int WriteIfChanged(CDevCtlDoc& doc, int id, const std::string& text) {
  if (!doc.IsCameraConnected()) return 0;
  if (doc.GetParamText(id) == text) return 1;
  return doc.SetParamText(id, text);
}
}  // namespace

int CDevCtlDoc::SetRecRotationText(const std::string& text) {
  return WriteIfChanged(*this, kParamRecRotation, text);
}
int CDevCtlDoc::SetPlayRotationText(const std::string& text) {
  return WriteIfChanged(*this, kParamPlayRotation, text);
}
int CDevCtlDoc::SetRecRotation(int angle, bool topBottom, bool leftRight) {
  return SetRecRotationText(FormatRotationText(angle, topBottom, leftRight));
}
int CDevCtlDoc::SetPlayRotation(int angle, bool topBottom, bool leftRight) {
  return SetPlayRotationText(FormatRotationText(angle, topBottom, leftRight));
}
std::string CDevCtlDoc::GetRecRotationText() {
  return IsCameraConnected() ? GetParamText(kParamRecRotation) : std::string();
}
std::string CDevCtlDoc::GetPlayRotationText() {
  return IsCameraConnected() ? GetParamText(kParamPlayRotation) : std::string();
}
int CDevCtlDoc::GetRecRotation(bool& topBottom, bool& leftRight) {
  return ParseRotationText(GetRecRotationText(), topBottom, leftRight);
}
int CDevCtlDoc::GetPlayRotation(bool& topBottom, bool& leftRight) {
  return ParseRotationText(GetPlayRotationText(), topBottom, leftRight);
}

}  // namespace pelmora
