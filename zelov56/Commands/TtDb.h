#pragma once
// The tt databases of the V5/V6 cameras (typed parameter values, the command and parameter
// tables, ranges) under the server's own names.

#include "common/ttdb/Range.h"
#include "common/ttdb/ttParameter.h"
#include "common/ttdb/ttcv3db.h"

namespace zelov56 {

using ttdb::kTtInquiry;
using ttdb::kTtSet;
using ttdb::Range;
using ttdb::ReadTokenNumber;
using ttdb::ttcpv3csv;
using ttdb::ttcpv3dbRec;
using ttdb::ttcv3csv;
using ttdb::ttcv3csvbase;
using ttdb::ttcv3db;
using ttdb::ttcv3db_record_illegal;
using ttdb::ttcv3dbRec;
using ttdb::ttCmdBadFormat;
using ttdb::ttDecVal;
using ttdb::ttError;
using ttdb::ttHexVal;
using ttdb::ttParam;
using ttdb::ttParamillegalFomat;
using ttdb::ttParamillegalRange;
using ttdb::ttParamOutofrange;
using ttdb::ttSel;
using ttdb::ttStr;
using ttdb::UsedFor;

}  // namespace zelov56
