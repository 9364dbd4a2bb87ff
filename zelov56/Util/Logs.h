#pragma once
// The node's text logs are the utility library's shared log classes.

#include "ulvolib/Utility/LogWFile.h"

namespace zelov56 {

using ulvo::CLogWFilePipe;
using ulvo::COutPipeStream;
using ulvo::CPipeWriter;
using ulvo::ulvoLogWFile;

}  // namespace zelov56
