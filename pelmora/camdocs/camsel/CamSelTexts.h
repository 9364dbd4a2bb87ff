#pragma once
// Texts of the camera selection, registration and lens-control link: the program's string
// table and a "%s" filler that takes the values as plain text (a value holding "%" stays as
// it is).

#include <initializer_list>
#include <string>

namespace pelmora {

// Replaces each "%s" of the pattern, in order, by the next value; "%%" gives "%".
std::string CamSelFormat(const std::string& pattern, std::initializer_list<std::string> values);

// String ids of these dialogs.
inline constexpr int kStrNickName = 1;
inline constexpr int kStrIpAddressHeader = 2;
inline constexpr int kStrId = 4;
inline constexpr int kStrJdModelLegend = 5;
inline constexpr int kStrCid = 6;
inline constexpr int kStrVacantField = 7;
inline constexpr int kStrName = 16;
inline constexpr int kStrType = 17;
inline constexpr int kStrIpAddress = 18;
inline constexpr int kStrInvalidName = 25;
inline constexpr int kStrNotAnAddress = 4462;
inline constexpr int kStrCidId = 65;
inline constexpr int kStrSameCid = 104;
inline constexpr int kStrSameAddress = 105;
inline constexpr int kStrSameName = 106;
inline constexpr int kStrTypeHeader = 502;
inline constexpr int kStrCamera = 516;
inline constexpr int kStrAddressAndCidOverlap = 887;
inline constexpr int kStrCidOverlaps = 888;
inline constexpr int kStrCannotOpenType = 889;

}  // namespace pelmora
