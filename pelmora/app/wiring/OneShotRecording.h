#pragma once
// The recordings of one-shot control as the bar converts them: each camera's downloaded file
// opened as a recorded-file document (the entry's open document when it has one) with the
// camera's rotation and mirror flags, given the one-shot conversion settings, converted and
// closed.

#include <memory>

#include "pelmora/cambar/ZeloBar.h"

namespace pelmora {

class CDocManager;

// The entry's recording; null when it cannot be opened.
std::unique_ptr<CZeloBar::IOneShotRecording> OpenOneShotRecording(CDocManager& manager, const CTumbleVoxParam& entry,
                                                                   int angle);

// Gives the bar of every main frame the program's one-shot recordings.
void RegisterOneShotRecordings();

}  // namespace pelmora
