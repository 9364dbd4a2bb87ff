#pragma once
// The display texts of the JD camera document by their string ids, in English and Japanese.
// The shell's string table reuses several of these ids for texts of its own, so the document
// keeps its table here; the current language of the shell picks the text.

#include <string>

namespace pelmora::jdtext {

inline constexpr int kMicroseconds = 69;       // "%ldus"
inline constexpr int kFlipTopBottom = 156;
inline constexpr int kFlipLeftRight = 158;
inline constexpr int kFlipAll = 160;
inline constexpr int kIrig = 200;
inline constexpr int kNoneIrig = 203;
inline constexpr int kInternalSyncTime = 210;
inline constexpr int kIrigSyncTime = 212;
inline constexpr int kIrigKHubTime = 230;
inline constexpr int kTrigger = 832;
inline constexpr int kExposure = 833;
inline constexpr int kDegree = 852;
inline constexpr int kFlipNone = 882;
inline constexpr int kT3Compatible = 892;
inline constexpr int kT4Compatible = 893;
inline constexpr int kEstSync = 4096;
inline constexpr int kQnNative = 4112;
inline constexpr int kInternalSync = 4150;

// The text of the id in the shell's current language; empty for an id without one.
std::string Text(int id);

}  // namespace pelmora::jdtext
