#include "pkvdconv/converters/ConverterToBase.h"

#include <cstdio>

#include "pkvdconv/ConvParam.h"
#include "pkvdconv/converters/ConverterFromBase.h"

namespace pkvdconv {

namespace {

template <class... Args>
std::string Printf160(const char* format, Args... args) {
  char text[160];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

}  // namespace

std::string ConverterToBase::GetInfoText() {
  std::string text;
  text += Printf160("Frame_Rate: %ld\n", static_cast<long>(frameRate));
  text += Printf160("Frame_Size: %dx%d\n", width, height);
  text += "Shutter_Speed: " + ShortShutterText(shutter) + "\n";
  text += "File Type : " + extension + "\n";
  text += Printf160("Conversion Range : %ld  -> %ld\n", static_cast<long>(firstOutput), static_cast<long>(lastOutput));
  text += "\n";
  return text;
}

bool ConverterToBase::Open(const std::string& p) {
  path = p;
  extension = ExtensionOf(p);
  return true;
}

bool ConverterToBase::SetParameters(const CConvParam& param) {
  bitsPerChannel = param.bpc;
  channelCount = param.chCount;
  imageType = param.imageType;
  paramText = ReadTextLines(param.fileName);
  if (!paramText.empty()) paramText += "\n";
  return true;
}

std::string ConverterToBase::GetConvTypeText() const {
  return Printf160("CONV_TYPE_TARGET=%d\nCONV_TYPE_ACTUAL=%d\n\n", requestedClass, usedClass);
}

std::string ConverterToBase::BuildInfoText() { return sourcePart + GetInfoText() + GetConvTypeText() + paramText; }

std::string ConverterToBase::GetInfoFileName() const { return InfoFileNameOf(path); }

void ConverterToBase::BeginWrite() { WriteTextFile(GetInfoFileName(), BuildInfoText()); }

}  // namespace pkvdconv
