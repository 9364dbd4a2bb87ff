// Quillon.adm: the acquisition add-in. Its one export is AddinMain.
#include "addin/wave_acq/Quillon.h"

extern "C" __attribute__((visibility("default"))) int AddinMain(addin::AIWord hostVersion,
                                                               addin::AIWord* outVersion,
                                                               addin::AIBindFn* outBind,
                                                               const addin::AIHostInfo* host) {
  return quillon::AddinMain(hostVersion, outVersion, outBind, host);
}
