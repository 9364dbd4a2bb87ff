#pragma once
// The add-in's side of the handshake as every add-in answers it: the version agreement, the
// bind step that keeps the host's CORE table, the info step that names the add-in's load steps,
// and the add-in's own table, built once at export and freed at term. Each add-in keeps a
// HandshakeState in its module state and its entry functions call these.

#include "addin/common/AddinContract.h"
#include "addin/common/HostCore.h"

namespace addin {

struct HandshakeState {
  AIHostInfo hostInfo;
  HostCore core;  // kept by the bind step
  AIWord agreedVersion = 0;
  AIHFT table = nullptr;  // the add-in's own table, built once by the export step
};

// AddinMain: keeps the host's information, answers the lower of the two interface versions and
// hands out the bind step.
int AnswerAddinMain(HandshakeState& state, AIBindFn bind, AIWord hostVersion, AIWord* outVersion, AIBindFn* outBind,
                    const AIHostInfo* host);
// The bind step: both versions must be this interface's, and the CORE table must have every
// operation (without them the add-in could not build its table or hand out texts); keeps the
// table and hands out the info step.
int AnswerBind(HandshakeState& state, AIGetInfoFn infoStep, AIWord version, AIBindRecord* record);
// The info step: fills in the name and the four load steps of `steps`.
int AnswerGetInfo(const AIAddinInfo& steps, AIWord version, AIAddinInfo* info);
// The export step: builds the table once through `build` (afterwards the host already holds
// it); 0 when it cannot be built.
int ExportTableOnce(HandshakeState& state, AIHFT (*build)(const HostCore& core), AIHFT* outTable);
// The term step's part: frees the table through the host.
void ReleaseTable(HandshakeState& state);

}  // namespace addin
