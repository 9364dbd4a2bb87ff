#pragma once
// The free functions the whole program shares: paths and files, text and number lists, number
// texts, time stamps and memory use.

#include "ulvolib/Utility/NumberUtil.h"
#include "ulvolib/Utility/PathUtil.h"
#include "ulvolib/Utility/TextListUtil.h"
#include "ulvolib/Utility/TimeStampUtil.h"
