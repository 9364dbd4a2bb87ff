#pragma once
// The state sets of the API thread: the message table, the transitions of the states, and what a
// state does with an event it has no transition for. The WK cameras' server runs live images
// beside the other states and waits for its channels after a link lost during a save; the QV
// cameras' server has states of its own for live images (Live) and for live images during a
// save (IntDispSave), and goes straight to Idle when the link is lost during a save.

#include <cstdint>
#include <vector>

#include "zelov56/Threads/VeyTTThread.h"

namespace zelov56 {

class CApi;
class CApiHandler;
class CApiState;

class ApiStateSet {
 public:
  virtual ~ApiStateSet() = default;
  // Fills the handler's message table and the transitions of its states.
  virtual void Build(CApiHandler& handler) const = 0;
  // What `state` does with an event it has no transition for.
  virtual void Route(CApiState& state, CApi& api, int32_t event, CMsgObject& m) const = 0;

  const char* fcSaveName = "FcSave";  // the conversion-save state's name
  bool fcSaveIsSaving = false;        // the node counts a conversion save as saving
  bool filtersErrors = true;          // codes 405 and 406 raise no DrpError
  bool fcEndOnlyForEndRecord = false; // FcEnd only when the end record (7001) ends the save
  // The parameters reported after the camera's block change (mode notice 6), when the store
  // holds them.
  std::vector<int32_t> blockNoticeIds;

  static const ApiStateSet& Wk();
  static const ApiStateSet& Qv();
};

}  // namespace zelov56
