#pragma once
// The node's conversion settings as the shared conversion pieces read them: the output writer's
// fields and the superimposition's fields, copied from the node's CFcParams when a conversion
// opens.

#include "fcdl/FcDstParams.h"
#include "fcdl/SiSettings.h"
#include "zeloax3/IMC/FcParams.h"

namespace zeloax3 {

// The writer's fields (folder, name, output type and the AVI codec settings).
fcdl::FcDstParams FcDstParamsOf(const CFcParams& params);
// The superimposition's fields. The output name is the one given with the save request; the
// control has no further drawing switch, so that stays off.
fcdl::SiSettings SiSettingsOf(const CFcParams& params);

}  // namespace zeloax3
