#include "addin/common/GraphRecords.h"

#include <cstring>

#include "addin/common/FixedText.h"
#include "addin/common/LittleEndian.h"

namespace addin {

std::string GscSettings::Title() const { return ReadFixedText(title.data(), title.size()); }
std::string GscSettings::Subtitle() const { return ReadFixedText(subtitle.data(), subtitle.size()); }
void GscSettings::SetTitle(std::string_view text) { WriteFixedText(title.data(), title.size(), text); }
void GscSettings::SetSubtitle(std::string_view text) {
  WriteFixedText(subtitle.data(), subtitle.size(), text);
}

void GscSettings::Read(const std::uint8_t* p) {
  size = LoadU32(p);
  insideBackground = LoadU32(p + 4);
  outsideBackground = LoadU32(p + 8);
  reserved12 = p[12];
  gridFlags = p[13];
  reserved14 = LoadU16(p + 14);
  gridColour = LoadU32(p + 16);
  xGridSpacing = LoadF32(p + 20);
  yGridSpacing = LoadF32(p + 24);
  reserved28 = LoadU32(p + 28);
  std::memcpy(title.data(), p + 32, kTextSize);
  std::memcpy(subtitle.data(), p + 96, kTextSize);
}

void GscSettings::Write(std::uint8_t* p) const {
  StoreU32(p, size);
  StoreU32(p + 4, insideBackground);
  StoreU32(p + 8, outsideBackground);
  p[12] = reserved12;
  p[13] = gridFlags;
  StoreU16(p + 14, reserved14);
  StoreU32(p + 16, gridColour);
  StoreF32(p + 20, xGridSpacing);
  StoreF32(p + 24, yGridSpacing);
  StoreU32(p + 28, reserved28);
  std::memcpy(p + 32, title.data(), kTextSize);
  std::memcpy(p + 96, subtitle.data(), kTextSize);
}

void GchcEntry::Read(const std::uint8_t* p) {
  size = p[0];
  blockIndex = p[1];
  channelIndex = p[2];
  yAxisIndex = p[3];
  lineStyle = p[4];
  shown = p[5];
  applyEquation = p[6];
  reserved7 = p[7];
  reserved8 = LoadU32(p + 8);
  colour = LoadU32(p + 12);
}

void GchcEntry::Write(std::uint8_t* p) const {
  p[0] = size;
  p[1] = blockIndex;
  p[2] = channelIndex;
  p[3] = yAxisIndex;
  p[4] = lineStyle;
  p[5] = shown;
  p[6] = applyEquation;
  p[7] = reserved7;
  StoreU32(p + 8, reserved8);
  StoreU32(p + 12, colour);
}

std::string SgcEntry::Name() const { return ReadFixedText(name.data(), name.size()); }
void SgcEntry::SetName(std::string_view text) { WriteFixedText(name.data(), name.size(), text); }

void SgcEntry::Read(const std::uint8_t* p) {
  size = p[0];
  scaleType = p[1];
  std::memcpy(reserved.data(), p + 2, reserved.size());
  minimum = LoadF64(p + 8);
  maximum = LoadF64(p + 16);
  std::memcpy(name.data(), p + 24, kNameSize);
}

void SgcEntry::Write(std::uint8_t* p) const {
  p[0] = size;
  p[1] = scaleType;
  std::memcpy(p + 2, reserved.data(), reserved.size());
  StoreF64(p + 8, minimum);
  StoreF64(p + 16, maximum);
  std::memcpy(p + 24, name.data(), kNameSize);
}

}  // namespace addin
