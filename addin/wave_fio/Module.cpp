// FiowVwf.adm: the wave-file add-in. Its one export is AddinMain.
#include "addin/wave_fio/Handshake.h"

extern "C" __attribute__((visibility("default"))) int AddinMain(addin::AIWord hostVersion,
                                                               addin::AIWord* outVersion,
                                                               addin::AIBindFn* outBind,
                                                               const addin::AIHostInfo* host) {
  return fiowvwf::AddinMain(hostVersion, outVersion, outBind, host);
}
