#include "zelov56/FcDL/FcDstFile.h"

#include <cerrno>

#include "fcdl/FcDstAvi.h"
#include "ulvolib/Utility/ulvoException.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = "FcDL\\FcDstFile";
constexpr int kPreviewLine = 51;  // the line the preview allocation failure names

}  // namespace

fcdl::FcDstParams FcDstParamsOfFc(const CFcParams& p) {
  fcdl::FcDstParams d;
  d.outputFolder = p.savePath;
  d.outputName = p.saveName;
  d.FcFileType = p.FcFileType;
  d.FcAviFcc = p.FcAviFcc;
  d.FcAviQuality = p.FcAviQuality;
  d.FcAviKeyFrm = p.FcAviKeyFrm;
  d.FcAviBPS = p.FcAviBPS;
  d.FcAviSoftMjpg = static_cast<uint8_t>(p.FcAviSoftMjpg != 0);
  d.FcAviFpsScale = p.FcAviFpsScale;
  d.FcAviFpsRate = p.FcAviFpsRate;
  d.FcAviCompState = p.FcAviCompState;
  return d;
}

void CheckOutputName(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    throw ulvo::ulvoException(kSource, __LINE__, 0, EINVAL, "Invalid output name [" + name + "]");
}

CFcDstFile::CFcDstFile(const CFcParams& params, int32_t width, int32_t height) {
  CheckOutputName(params.saveName);
  dst_ = fcdl::MakeFcDst(FcDstParamsOfFc(params), width, height);
}

CFcDstFile::~CFcDstFile() = default;

bool CFcDstFile::IsAvi() const { return dynamic_cast<const fcdl::CFcDstAvi*>(dst_.get()) != nullptr; }

void CFcDstFile::WriteText(const std::string& text) {
  text_ = text;
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const std::string path = InfoPath();
  std::string cause;
  if (!fcdl::WriteWholeFile(path, crlf.data(), crlf.size(), cause))
    fcdl::ThrowFcDstError(__LINE__, errno, "Text write failed !" + path + " " + cause);
}

void CFcDstFile::SetTextStream(const std::string& text) {
  if (auto* avi = dynamic_cast<fcdl::CFcDstAvi*>(dst_.get())) avi->SetTextStream(text);
}

bool CFcDstFile::ReplaceText(const std::string& text) {
  auto* avi = dynamic_cast<fcdl::CFcDstAvi*>(dst_.get());
  return !avi || avi->ReplaceText(text);
}

std::unique_ptr<fcdl::CFcDstBuf> MakePreviewBuffer(int32_t width, int32_t height) {
  try {
    return std::make_unique<fcdl::CFcDstBuf>(width, height);
  } catch (const ulvo::ulvoException& e) {
    throw ulvo::ulvoException(kSource, kPreviewLine, e.code, e.osError, e.message);
  }
}

}  // namespace zelov56
