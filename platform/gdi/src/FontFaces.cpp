// The explicit mapping of the Windows faces to the installed free fonts.

#include "platform/gdi/FontFaces.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>

namespace platform::gdi {
namespace {

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kMono = "Liberation Mono";
constexpr const char* kGothic = "IPAGothic";
constexpr const char* kProportionalGothic = "IPAPGothic";

struct FaceMapping {
  const char* face;
  const char* family;
  const char* fallback;  // glyphs the family lacks
};

// Latin faces fall back to the proportional gothic for Japanese characters; the gothic faces
// hold Latin letters themselves.
constexpr FaceMapping kFaces[] = {
    {"Arial", kSans, kProportionalGothic},
    {"MS Sans Serif", kSans, kProportionalGothic},
    {"Microsoft Sans Serif", kSans, kProportionalGothic},
    {"MS Shell Dlg", kSans, kProportionalGothic},
    {"MS Shell Dlg 2", kSans, kProportionalGothic},
    {"Courier New", kMono, kGothic},
    {"Courier", kMono, kGothic},
    {"FixedSys", kMono, kGothic},
    {"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",  // MS P gothic
     kProportionalGothic, nullptr},
    {"\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", kGothic, nullptr},  // MS gothic
    {"MS PGothic", kProportionalGothic, nullptr},
    {"MS UI Gothic", kProportionalGothic, nullptr},
    {"MS Gothic", kGothic, nullptr},
};

// Face names compare as Windows compares them: ASCII letters in either case.
bool SameFace(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

const FaceMapping* FindFaceMapping(const std::string& face) {
  for (const FaceMapping& m : kFaces)
    if (SameFace(face, m.face)) return &m;
  return nullptr;
}

QStringList ToFamilyList(const std::vector<std::string>& families) {
  QStringList list;
  for (const std::string& f : families) list << QString::fromStdString(f);
  return list;
}

}  // namespace

std::vector<std::string> MappedFontFamilies(const std::string& face) {
  const FaceMapping* m = FindFaceMapping(face);
  if (m == nullptr) return {face, kProportionalGothic};
  std::vector<std::string> families{m->family};
  if (m->fallback != nullptr) families.emplace_back(m->fallback);
  return families;
}

void ApplyFontMapping(QFont& font, const std::string& face) {
  font.setFamilies(ToFamilyList(MappedFontFamilies(face)));
  // Outlines as the font draws them, smoothed: the machine's hinting and smoothing settings
  // would give other pixels on another machine.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
}

void InstallFontMapping() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const FaceMapping& m : kFaces) {
      const QString face = QString::fromUtf8(m.face);
      QFont::removeSubstitutions(face);
      QFont::insertSubstitutions(face, ToFamilyList(MappedFontFamilies(m.face)));
    }
  });
}

std::vector<std::string> MissingMappedFonts() {
  std::vector<std::string> missing;
  for (const char* family : {kSans, kMono, kGothic, kProportionalGothic})
    if (!QFontDatabase::hasFamily(QString::fromUtf8(family))) missing.emplace_back(family);
  return missing;
}

namespace {
// Every program with a Qt application object: widget fonts that name a Windows face. Qt keeps
// this function's address until its application object is made, so it lives in a library of
// its own that is never unloaded (see the folder's build file): a server library loaded for its
// registration and unloaded before that would otherwise leave Qt calling into whatever is mapped
// there later.
void InstallFontMappingAtStart() { InstallFontMapping(); }
Q_COREAPP_STARTUP_FUNCTION(InstallFontMappingAtStart)

}  // namespace

}  // namespace platform::gdi
