#pragma once
// What differs between the camera families in the command channel's list runs: the ids whose
// inquiries are always sent (they carry arguments), the follow-up inquiries an answer adds, the
// attention bits that become attention events, the recording methods the time-stamp plans know,
// and the QV cameras' inquiry plan (by camera model and attention bit).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zelov56/IF2TT/TtCmdAllManage.h"

namespace zelov56 {

class CDrpParameter;

// An answer of `answered` whose count (its text as a number, or the number of its
// space-separated fields) adds `ids` for every index from `firstIndex` on.
struct ListFollowUp {
  int32_t answered = 0;
  std::vector<int32_t> ids;
  int32_t firstIndex = 0;
  bool countsFields = false;
};

// One attention event: the flag bits (low, high word) and the attention row it reports.
struct AttentionRow {
  uint32_t low = 0, high = 0;
  int32_t row = 0;
};

// The camera model of a QV inquiry plan.
enum class QvPlanModel { Other, DA2, DE5, DA8 };
// DA2 for "DA2_", DA-8 for "qv8 " and "qv8f", DE-5 for "qv5 " and "qv5f" and for any other
// model while the multiple-attention flag is set: the first that applies. The plan's rows that
// name DE-5 on its own hold whenever the flag is set, whatever the model.
QvPlanModel QvPlanModelOf(const std::string& deviceType, bool multiAttention);

// What one inquiry plan works with.
struct InquiryPlan {
  CDrpParameter& store;
  CTtCmdAllManage& list;
  CTtCmdAllManage::NextNumber next;
  int kind = 0;
  uint32_t low = 0, high = 0;
  bool firstOfGroup = true;
  QvPlanModel model = QvPlanModel::Other;
  bool multiAttention = false;
  uint64_t attentionMask = ~uint64_t{0};
};

// The QV cameras' plan: marks and adds by kind (0 the control's inquire-all, 1 playback groups,
// 2 multi-block, 3 poll, 4 attention) and, for kind 4, by attention bit after the mask; then
// every marked catalogue entry joins the list in id order.
void PlanQvInquiry(InquiryPlan& plan);

struct RmcRules {
  std::vector<int32_t> alwaysSentIds;
  std::vector<ListFollowUp> followUps;
  std::vector<AttentionRow> attentionRows;
  // The time-stamp plans know "BURST" and "EVENT" only (else also "LINEAR" as burst and a single
  // "DUAL" block as event recording).
  bool burstEventMethodsOnly = false;
  // The QV inquiry plan (else the WK cameras').
  bool qvPlan = false;
  // Polls and inquire-alls start with the multiple-attention list (else the single attention).
  bool multiAttentionAtStart = false;
  // A set of R_EXPMODE (2056) marks the next multiple-attention reply's one head that lacks the
  // recording-settings bit 0x2000 with it.
  bool exposureModeMarker = false;
  // The values the first head of a head group hands to the group's other heads at the end of an
  // inquire-all (none when null).
  bool (*groupShared)(int32_t id) = nullptr;

  static const RmcRules& Wk();
  static const RmcRules& Qv();
};

// Takes an answer into the list: the first item with its id and request number that is still
// in flight (-2 or -3) becomes a copy of it (keeping its index and command name), and a
// successful answer adds its follow-up inquiries (L_WARNING_LIST's warnings, R_NFSZ's frame
// sizes and the family's list). False when no item took it; then nothing is added.
bool CompleteListItem(CTtCmdAllManage& list, const ZeloFuncParam& value,
                      const CTtCmdAllManage::NextNumber& next, const RmcRules& rules);

// The attention events of the flags, in the order they are posted: (parameter id or 0, response
// code) for arm started, recording started, P_CURFN, recording ended and L_MODE, then one
// attention notice per row whose bits are set, carrying the row. Nothing when both words are 0.
std::vector<std::pair<int32_t, int32_t>> AttentionEvents(uint32_t low, uint32_t high, const RmcRules& rules);

}  // namespace zelov56
