// The per-model proxies: the sensor size each records and the conversion object it builds.
#include "gpulib/CudaProxy.h"
#include "gpulib/cuda_fc_models.h"

namespace gpulib {

template <class Fc, int32_t SensorWidth, int32_t SensorHeight>
CCudaFc* CCudaJdProxy<Fc, SensorWidth, SensorHeight>::CreateFc() {
  return new Fc(uint32_t(frameWidth), uint32_t(frameHeight), colour, deviceName);
}

template class CCudaJdProxy<CCudaJdT3Fc, 1280, 1024>;
template class CCudaJdProxy<CCudaJd6000Fc, 512, 512>;
template class CCudaJdProxy<CCudaJdT4Fc, 1280, 1024>;
template class CCudaJdProxy<CCudaJdZR5QN3Fc, 640, 480>;

CCudaQv1Proxy::CCudaQv1Proxy(int32_t w, int32_t h, uint16_t bits, bool colour, const std::string& device, int32_t sets)
    : CCudaQvProxy(1280, 1024, w, h, bits, colour, device, sets) {}
CCudaFc* CCudaQv1Proxy::CreateFc() {
  return new CCudaQv1Fc(uint32_t(frameWidth), uint32_t(frameHeight), bits, colour, deviceName, uint32_t(setCount));
}

CCudaQv2Proxy::CCudaQv2Proxy(int32_t w, int32_t h, uint16_t bits, bool colour, const std::string& device)
    : CCudaQvProxy(1280, 1024, w, h, bits, colour, device, 1) {}
CCudaFc* CCudaQv2Proxy::CreateFc() { return new CCudaQv2Fc(uint32_t(frameWidth), uint32_t(frameHeight), bits, colour, deviceName); }

CCudaQv5Proxy::CCudaQv5Proxy(int32_t w, int32_t h, uint16_t bits, bool colour, uint16_t mode, uint16_t order,
                             const std::string& device, int32_t sets)
    : CCudaQvProxy(mode == 4 ? 1280 : 640, mode == 4 ? 960 : 480, w, h, bits, colour, device, sets),
      readoutMode(mode),
      orderWord(order) {}
CCudaFc* CCudaQv5Proxy::CreateFc() {
  return new CCudaQv5Fc(uint32_t(frameWidth), uint32_t(frameHeight), bits, colour, readoutMode, orderWord, deviceName,
                        uint32_t(setCount));
}

CCudaFc* CCudaKHedProxy::CreateFc() {
  return new CCudaKHedFc(uint32_t(frameWidth), uint32_t(frameHeight), bits, colour, readoutMode, orderWord, deviceName,
                         uint32_t(setCount));
}

CCudaWk1Proxy::CCudaWk1Proxy(int32_t w, int32_t h, int32_t obCols, int32_t obRowCount, uint16_t bits, bool colour,
                             const std::string& device, int32_t sets)
    : CCudaQvProxy(w, h, w, h, bits, colour, device, sets), obColumns(obCols), obRows(obRowCount) {}
CCudaFc* CCudaWk1Proxy::CreateFc() {
  return new CCudaWk1Fc(uint32_t(frameWidth), uint32_t(frameHeight), uint32_t(obColumns), uint32_t(obRows), bits,
                        colour, deviceName, uint32_t(setCount));
}

}  // namespace gpulib
