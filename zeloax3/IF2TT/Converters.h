#pragma once
// The converters of the command translation table. A set converter (and an inquiry-parameter
// converter) appends the tt parameters of one parameter value to a command's parameter list,
// or puts them at a fixed position of a list shared by the rows of one command; it throws
// ZeloParamError for a value it cannot take. A reply converter turns a reply's tt parameters
// into one value for a parameter id; it throws nothing of its own: a reply of another count or
// kind gives its fallback with status 11 (only the two range converters throw the range's
// error for an inverted range).

#include <cstdint>
#include <memory>
#include <vector>

#include "zeloax3/Commands/ttParameter.h"
#include "zeloax3/IF2TT/ZeloFParam.h"

namespace zeloax3 {

// A command's tt parameters, owned. While the rows of one command fill their positions a
// position may hold none.
using TtParamList = std::vector<std::unique_ptr<ttParam>>;

using SetConverter = bool (*)(const ZeloFuncParam& value, TtParamList& list);
using ReplyConverter = ZeloFuncParam (*)(const TtParamList& reply, std::int32_t id);

// ---- set converters ----
bool NoParameters(const ZeloFuncParam&, TtParamList&);  // appends nothing, answers false
bool SetNotSupported(const ZeloFuncParam&, TtParamList&);  // ZeloCommandNSError
// numbers and texts
bool SetNumToDec(const ZeloFuncParam&, TtParamList&);
bool SetLongToDec(const ZeloFuncParam&, TtParamList&);
bool SetPackedPairToDecs(const ZeloFuncParam&, TtParamList&);
bool SetTextNumToDec(const ZeloFuncParam&, TtParamList&);
bool SetShortToText(const ZeloFuncParam&, TtParamList&);
bool SetText(const ZeloFuncParam&, TtParamList&);
bool SetZeroText(const ZeloFuncParam&, TtParamList&);
bool SetZoomText(const ZeloFuncParam&, TtParamList&);
bool SetDecAtFirstOfTwo(const ZeloFuncParam&, TtParamList&);
bool SetDecAtSecondOfTwo(const ZeloFuncParam&, TtParamList&);
bool SetDecAtSecondOfThree(const ZeloFuncParam&, TtParamList&);
bool SetDecAtThirdOfThree(const ZeloFuncParam&, TtParamList&);
bool SetSegmentNumFirst(const ZeloFuncParam&, TtParamList&);
bool SetPlayRange(const ZeloFuncParam&, TtParamList&);
bool InquireBySegmentNum(const ZeloFuncParam&, TtParamList&);
bool SetTwoNumsFromText(const ZeloFuncParam&, TtParamList&);
bool SetSevenNumsFromText(const ZeloFuncParam&, TtParamList&);
bool SetAESettingFromText(const ZeloFuncParam&, TtParamList&);
bool SetPlayRateText(const ZeloFuncParam&, TtParamList&);
// selection words
bool SetModeSel(const ZeloFuncParam&, TtParamList&);
bool SetChromaSel(const ZeloFuncParam&, TtParamList&);
bool SetEnhanceSel(const ZeloFuncParam&, TtParamList&);
bool SetGainSel(const ZeloFuncParam&, TtParamList&);
bool SetGammaSel(const ZeloFuncParam&, TtParamList&);
bool SetKneeSel(const ZeloFuncParam&, TtParamList&);
bool SetShutterSel(const ZeloFuncParam&, TtParamList&);
bool SetTriggerSel(const ZeloFuncParam&, TtParamList&);
bool SetWhiteBalanceSel(const ZeloFuncParam&, TtParamList&);
bool SetTriggerIfSels(const ZeloFuncParam&, TtParamList&);
bool SetMultiTriggerModeSel(const ZeloFuncParam&, TtParamList&);
bool SetGateSel(const ZeloFuncParam&, TtParamList&);
bool SetIIGainSel(const ZeloFuncParam&, TtParamList&);
bool SetExposureModeSel(const ZeloFuncParam&, TtParamList&);
bool SetFrameTimeModeSel(const ZeloFuncParam&, TtParamList&);
bool SetZuvaRudavSel(const ZeloFuncParam&, TtParamList&);
bool SetCharaDispSel(const ZeloFuncParam&, TtParamList&);
bool SetFrameDispSel(const ZeloFuncParam&, TtParamList&);
bool SetOnOff(const ZeloFuncParam&, TtParamList&);

// ---- reply converters: numbers, words and texts ----
ZeloFuncParam ReplyToNone(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyToZeroLong(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyDecToBool(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyNumToShort(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyNumToLong(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyNumToQuad(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFirstOfThreeToShort(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyPackSecondThird(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyPackFirstSecond(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyOnToBool(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyOnToShort(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyNumToText(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyTextNumToShort(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyTextNumToBool(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyTextToText(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyJoinWithSpace(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyJoinWithComma(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyResultCode(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyZuvaRudavState(const TtParamList&, std::int32_t);
ZeloFuncParam ReplySecondOfThreeToLong(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyThirdOfThreeToLong(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyBatteryState(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyBatteryPresent(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFirstOfTwoToText(const TtParamList&, std::int32_t);
ZeloFuncParam ReplySecondOfTwoToText(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyNumAndTextsSlashed(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFszRecordText(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFszShort0(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFszLong1(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFszText2(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFszText3(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFszPair4(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFszPair6(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFszLong8(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFszLong9(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFszBool10(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFszLong11(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFszLong12(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFszLong13(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyJoinTextsWithSemicolon(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyCharaDispMode(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFrameDispMode(const TtParamList&, std::int32_t);
// selection words
ZeloFuncParam ReplyModeToLong(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyChromaToShort(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyEnhanceToShort(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyGainToShort(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyGammaToShort(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyKneeToShort(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyShutterToLong(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyTriggerSelToShort(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyWhiteBalanceToShort(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyTriggerIfToLong(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyMultiTriggerModeToShort(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyGateToLong(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyIIGainToShort(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyExposureModeToShort(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyFrameTimeModeToShort(const TtParamList&, std::int32_t);
// numbers, ranges, segments and the play rate
ZeloFuncParam ReplyFirstOfTwoToLong(const TtParamList&, std::int32_t);
ZeloFuncParam ReplySeventhOfSevenToLong(const TtParamList&, std::int32_t);
ZeloFuncParam ReplySixNumsToText(const TtParamList&, std::int32_t);
ZeloFuncParam ReplySegmentNumAndLong(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyShutterCustomFirst(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyShutterCustomSecond(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyShutterCustomThird(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyCurrentFrame(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyTwoNumsToText(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyWarningText(const TtParamList&, std::int32_t);
ZeloFuncParam ReplySegmentTimeText(const TtParamList&, std::int32_t);
ZeloFuncParam ReplySegmentInfoText(const TtParamList&, std::int32_t);
ZeloFuncParam ReplySegmentInfoRange(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyPlayRange(const TtParamList&, std::int32_t);
ZeloFuncParam ReplyPlayRateToLong(const TtParamList&, std::int32_t);

}  // namespace zeloax3
