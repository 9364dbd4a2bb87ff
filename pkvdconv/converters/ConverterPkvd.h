#pragma once
// The recorded-file copy job: the conversion server copies a frame range of the open recording
// into a new recorded file in one call. Its range preparation and its worker come with the
// recorded-file copy; until then the job does not begin.

#include "pkvdconv/ConverterBase.h"

namespace pkvdconv {

class ConverterPkvd : public ConverterBase {
 public:
  using ConverterBase::ConverterBase;
  bool SetParameters() override { return true; }
  bool Start() override;
};

}  // namespace pkvdconv
