#include "lkb/ui/PkvdSource.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <strings.h>

#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "platform/com/activation.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/object.h"
#include "platform/com/variant.h"
#include "platform/gdi/Bitmap.h"
#include "ulvolib/Utility/ulvoException.h"

namespace lkb {

namespace com = platform::com;
namespace gdi = platform::gdi;

// The receiver of Converted(bmpif).
class ConvertedSink final : public com::Object<ConvertedSink, com::IDispatch> {
 public:
  void setOwner(PkvdSource* owner) { owner_ = owner; }

  com::HRESULT GetIDsOfNames(std::span<const std::string_view> names,
                             std::span<com::DISPID> ids) override {
    if (names.empty() || ids.size() < names.size()) return com::E_INVALIDARG;
    com::HRESULT hr = com::S_OK;
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string name(names[i]);
      if (i == 0 && strcasecmp(name.c_str(), "Converted") == 0) {
        ids[i] = jd_pkvd_fc::DISPID_Converted;
      } else {
        ids[i] = com::DISPID_UNKNOWN;
        hr = com::DISP_E_UNKNOWNNAME;
      }
    }
    return hr;
  }
  com::HRESULT Invoke(com::DISPID id, com::DispatchFlags, com::DispParams& params, com::Variant*,
                      com::ExcepInfo*, unsigned* argErr) override {
    if (id != jd_pkvd_fc::DISPID_Converted) return com::DISP_E_MEMBERNOTFOUND;
    if (params.args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
    com::Variant handle;
    if (com::failed(com::changeType(handle, params.args[0], com::VT_I8))) {
      if (argErr) *argErr = 0;
      return com::DISP_E_TYPEMISMATCH;
    }
    if (owner_) owner_->converted(handle.i8());
    return com::S_OK;
  }

 protected:
  void* queryOther(const com::IID& iid) override {
    return iid == jd_pkvd_fc::DIID__IJdPkvdFcEvents ? static_cast<com::IDispatch*>(this)
                                                     : nullptr;
  }

 private:
  PkvdSource* owner_ = nullptr;
};

namespace {

// Apply's puts by property name, through the server's dispatch table.
class ServerTarget : public FcvTarget {
 public:
  explicit ServerTarget(jd_pkvd_fc::IJdPkvdFc* server) : server_(server) {
    driver_.attach(com::ComPtr<com::IDispatch>(static_cast<com::IDispatch*>(server)));
  }
  void put(std::string_view property, double value) override {
    const double whole = std::trunc(value);
    com::Variant v = whole == value && std::abs(value) <= 2147483647.0
                         ? com::Variant(static_cast<int32_t>(value))
                         : com::Variant(value);
    driver_.invoke(property, com::DISPATCH_PROPERTYPUT, {std::move(v)});
  }
  int conversionClass() override {
    int16_t v = 0;
    server_->get_ConversionClass(&v);
    return v;
  }
  int lutSel() override {
    int16_t v = 0;
    server_->get_LutSel(&v);
    return v;
  }
  void convert() override { server_->Convert(); }

 private:
  jd_pkvd_fc::IJdPkvdFc* server_;
  com::DispatchDriver driver_;
};

}  // namespace

PkvdSource::PkvdSource() {
  try {
    // A server this machine has not registered (or whose registered library is gone) is
    // registered from the library beside the program, as a fresh installation has it.
    com::ensureServerRegistered(jd_pkvd_fc::kJdPkvdFcProgId, "JD_PKVD_FC.so");
    if (com::failed(
            com::createInstance(jd_pkvd_fc::kJdPkvdFcVersionIndependentProgId, server_)) ||
        !server_) {
      server_.reset();
      error_ = "The conversion server is not available.";
      return;
    }
    sink_ = com::makeObject<ConvertedSink>();
    if (com::failed(com::advise(server_.get(), jd_pkvd_fc::DIID__IJdPkvdFcEvents,
                                sink_->asUnknown(), &cookie_))) {
      error_ = "The conversion server's events cannot be bound.";
      server_.reset();
      return;
    }
    sink_->setOwner(this);
    server_->put_ConversionClass(2);
  } catch (const ulvo::ulvoException& e) {
    error_ = e.message;
    server_.reset();
  } catch (const std::exception& e) {
    error_ = e.what();
    server_.reset();
  }
}

PkvdSource::~PkvdSource() {
  if (sink_) sink_->setOwner(nullptr);
  if (!server_) return;
  try {
    if (opened_) server_->Close();
    if (cookie_) com::unadvise(server_.get(), jd_pkvd_fc::DIID__IJdPkvdFcEvents, cookie_);
  } catch (...) {
    // the window is going away; nothing to report to
  }
}

bool PkvdSource::open(const std::string& path, const std::string& fcvFile) {
  if (!server_) return false;
  path_ = path;
  try {
    bool withFcv = false;
    if (!fcvFile.empty()) {
      try {
        fcv_.load(fcvFile);
        withFcv = true;
      } catch (const FcvError&) {
        fcv_ = TFcv();  // the server's own settings then
      }
    }
    if (withFcv) {
      if (fcv_.convertType != kFcvAbsent) server_->put_ConversionClass(fcv_.convertType);
      server_->Open(path);
      opened_ = true;
      ServerTarget target(server_.get());
      fcv_.apply(target, false);
      post_ = PostProcess::fromFcv(fcv_);
    } else {
      server_->Open(path);
      opened_ = true;
      applyMainProgramSettings();
    }
    int32_t count = 0, pixels = 0, begin = 0, end = 0, rate = 0;
    server_->get_NumFrames(&count);
    server_->get_FramePixcels(&pixels);
    server_->get_RecordedBegin(&begin);
    server_->get_RecordedEnd(&end);
    server_->get_FrameRate(&rate);
    frameCount_ = count;
    width_ = static_cast<int>(static_cast<uint32_t>(pixels) >> 16);
    height_ = pixels & 0xFFFF;
    const int angle = ((post_.angle % 360) + 360) % 360;
    if (angle != 0 && angle != 180) std::swap(width_, height_);
    recordedBegin_ = begin;
    recordedEnd_ = end;
    frameRate_ = rate;
  } catch (const ulvo::ulvoException& e) {
    error_ = e.message;
    return false;
  } catch (const std::exception& e) {
    error_ = e.what();
    return false;
  }
  return frameCount_ > 0;
}

void PkvdSource::applyMainProgramSettings() {
  // A recording opened on its own develops as in the main program and in the batch converter
  // (whose jobs carry the main program's settings): the JD family with the main program's
  // colour-matrix setting; the class is the same already.
  std::string type;
  server_->get_DrpType(&type);
  if (type.rfind("jd", 0) == 0 || type.rfind("jh", 0) == 0) server_->put_RGBMatrixCorrect(kMainProgramRgbMatrix);
}

void PkvdSource::converted(int64_t handle) {
  // The server's own bitmap, alive during the event only (the server is in this process and
  // keeps its bitmaps in its own table): copied, never kept.
  const auto* bitmap = reinterpret_cast<const gdi::Bitmap*>(static_cast<intptr_t>(handle));
  if (!bitmap || bitmap->width() < 1 || bitmap->height() < 1 || bitmap->dib().empty()) return;
  gdi::Dib converted24;
  const gdi::Dib* dib = &bitmap->dib();
  if (dib->bitCount() != 24) {
    try {
      converted24 = dib->convertTo(24);
    } catch (const std::exception&) {
      return;
    }
    dib = &converted24;
  }
  const int w = dib->width(), h = dib->height();
  Rgb24Frame f(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = dib->scanLine(y);
    for (int x = 0; x < w; ++x, src += 3) {
      uint8_t* d = f.pixel(x, y);
      d[0] = src[2];
      d[1] = src[1];
      d[2] = src[0];
    }
  }
  lkb::postProcess(f, post_);
  QImage out(f.width, f.height, QImage::Format_RGB888);
  for (int y = 0; y < f.height; ++y)
    std::memcpy(out.scanLine(y), f.data.data() + static_cast<size_t>(y) * f.width * 3,
                static_cast<size_t>(f.width) * 3);
  frame_ = std::move(out);
  arrived_ = true;
}

PkvdSource::Settings PkvdSource::settings() const {
  Settings st;
  if (!server_ || !opened_) return st;
  try {
    int16_t v = 0;
    server_->get_Gain(&v), st.gain = v;
    server_->get_Gamma(&v), st.gamma = v;
    server_->get_Enhance(&v), st.enhance = v;
    server_->get_ConversionClass(&v), st.conversionClass = v;
    server_->get_WhiteBalance(&v), st.whiteBalance = v;
    server_->get_Chroma(&v), st.chroma = v;
    server_->get_Knee(&v), st.knee = v;
  } catch (...) {
    // what was read stays
  }
  return st;
}

bool PkvdSource::put(const char* property, int value) {
  if (!server_) return false;
  try {
    ServerTarget(server_.get()).put(property, value);
  } catch (...) {
    return false;
  }
  return true;
}

bool PkvdSource::changeMethod(int conversionClass) {
  if (!server_ || !opened_) return false;
  int16_t previous = 0;
  try {
    server_->get_ConversionClass(&previous);
  } catch (...) {
    return false;
  }
  auto reopen = [this](int cls) {
    try {
      server_->Close();
      server_->put_ConversionClass(static_cast<int16_t>(cls));
      server_->Open(path_);
      if (!fcvLoaded()) applyMainProgramSettings();
      return true;
    } catch (...) {  // the server's own errors included
      return false;
    }
  };
  if (reopen(conversionClass)) {
    arrived_ = false;
    return true;
  }
  reopen(previous);
  arrived_ = false;
  return false;
}

bool PkvdSource::setAwbSamplePos(int x, int y) {
  if (!server_ || !opened_) return false;
  try {
    server_->SetAwbSamplePos(static_cast<int16_t>(x), static_cast<int16_t>(y));
  } catch (...) {
    return false;
  }
  return true;
}

bool PkvdSource::readFrame(int index, QImage& frame) {
  if (!server_ || !opened_ || index < 0 || index >= frameCount_) return false;
  try {
    server_->put_CurrentFrame(index + recordedBegin_);
    arrived_ = false;
    server_->Convert();
  } catch (...) {
    return false;
  }
  if (!arrived_) return false;
  frame = frame_;
  return true;
}

}  // namespace lkb
