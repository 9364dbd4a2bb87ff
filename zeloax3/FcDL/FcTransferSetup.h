#pragma once
// The start of a transfer's frames: the transfer record filled from the recording's block list
// and the node's settings, and the progress text the download channel sends after each block.

#include <cstdint>
#include <string>

#include "fcdl/GnBlks.h"
#include "zeloax3/FcDL/FcJdStandard.h"
#include "zeloax3/IMC/FcParams.h"

namespace zeloax3 {

// The first block at or after `block` that transfers frames, with its first and last frame; -1
// (range untouched) when there is none.
std::int32_t NextBlockWithFrames(const fcdl::CGnBlks& blocks, std::int32_t block, std::int32_t& begin,
                                 std::int32_t& end);

// Every how many converted frames a preview is offered: FcPRate, none for the 16-bit outputs.
std::int32_t PreviewIntervalOf(const CFcParams& params);

// The record at the first frame: first block with frames, block count, total frames, that
// block's range with the current frame at its beginning, counters at zero.
FcTransfer FcTransferOf(const fcdl::CGnBlks& blocks, const CFcParams& params, std::int32_t frameSize);

// "frames bytes", as the container's progress event shows it.
std::string FcProgressText(std::int32_t framesReceived, std::uint64_t outputBytes);

}  // namespace zeloax3
