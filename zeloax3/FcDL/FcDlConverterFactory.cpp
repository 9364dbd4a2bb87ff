#include <mutex>
#include <utility>

#include "zeloax3/FcDL/FcDlConverter.h"

namespace zeloax3 {

namespace {

std::mutex& FactoryLock() {
  static std::mutex lock;
  return lock;
}

FcConverterFactory& InstalledFactory() {
  static FcConverterFactory factory;
  return factory;
}

}  // namespace

// The recorded-file converters of the model groups (FcDlRecordedConverter.cpp).
std::unique_ptr<CFcDlConverter> MakeRecordedFileConverter(const fcdl::FcConverterChoice& choice, const CFcParams& params);

FcConverterFactory SetFcConverterFactory(FcConverterFactory factory) {
  std::lock_guard guard(FactoryLock());
  return std::exchange(InstalledFactory(), std::move(factory));
}

std::unique_ptr<CFcDlConverter> MakeFcDlConverter(const fcdl::FcConverterChoice& choice, const CFcParams& params) {
  FcConverterFactory factory;
  {
    std::lock_guard guard(FactoryLock());
    factory = InstalledFactory();
  }
  if (factory) return factory(choice, params);
  return MakeRecordedFileConverter(choice, params);
}

}  // namespace zeloax3
