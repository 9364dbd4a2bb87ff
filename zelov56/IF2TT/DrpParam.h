#pragma once
// The parameter store of one camera head: the last known value of every parameter, keyed by
// parameter id, and what derives from the replies: the frame-size table, the block lists and
// their texts, list parameters gathered piece by piece, the attention notices, and per entry
// the status word that marks the parameters still to be inquired. Every operation takes the
// store's lock; Find hands out a copy.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ulvolib/Utility/CLockSection.h"
#include "zelov56/IF2TT/BlockInfo.h"
#include "zelov56/IF2TT/DrpCatalogue.h"
#include "zelov56/IF2TT/FszTable.h"
#include "zelov56/IF2TT/ZeloFParam.h"

namespace zelov56 {

class CDrpParameter {
 public:
  // The catalogue of a camera family (the WK cameras' by default).
  explicit CDrpParameter(const DrpCatalogue& catalogue = DrpCatalogue::Wk());
  virtual ~CDrpParameter() = default;
  CDrpParameter(const CDrpParameter&) = delete;
  CDrpParameter& operator=(const CDrpParameter&) = delete;

  // A copy of the stored record; throws ZeloParamError when the id is not in the catalogue.
  ZeloFuncParam Find(int32_t id) const;
  bool Contains(int32_t id) const;
  // Stores a received value and rebuilds what derives from it; an id outside the catalogue is
  // ignored, and so is a value that fails on the way (what was done before stays). Always true.
  bool Update(const ZeloFuncParam& param);
  // Whether storing it would change the stored value.
  bool IsChanged(const ZeloFuncParam& param) const;
  // The stored text of an id, empty when it holds none.
  std::string Text(int32_t id) const;

  // Marks an id for the next inquiry (status -1) or clears the mark (0); throws ulvoException
  // code 19 for an id outside the catalogue.
  void SetInqEnable(int32_t id, bool on);
  // The ids marked for inquiry, in id order.
  std::vector<int32_t> MarkedIds() const;
  void EnableInqGeneral();
  void DisableInqGeneralInfo();
  void EnableInqLive();
  void DisableInqLiveSettings();
  void EnableInqRecord(bool reload);
  void EnableInqRecordImage();
  void EnableInqPlay();
  void EnableInqPlayImage();
  void EnableInqBlockCount();
  void EnableInqBlockStatus();
  void EnableInqAttention(bool multi);
  void EnableInqRecordAll(bool reload);
  void EnableInqPlayAll();
  void EnableInqAll();
  // The V5 build's names of the same groups.
  void EnableGGroup() { EnableInqGeneral(); }
  void DisableGSettings() { DisableInqGeneralInfo(); }
  void EnableLGroup() { EnableInqLive(); }
  void DisableLSettings() { DisableInqLiveSettings(); }
  void EnableRGroup(bool clear) { EnableInqRecord(clear); }
  void EnableRImageGroup() { EnableInqRecordImage(); }
  void EnablePGroup() { EnableInqPlay(); }
  void EnablePImageGroup() { EnableInqPlayImage(); }
  void EnableMultiBlock() { EnableInqBlockCount(); }
  void EnableBlockCounts() { EnableInqBlockStatus(); }
  void SelectAttention(bool multi) { EnableInqAttention(multi); }
  void EnableRecordingGroups(bool clear) { EnableInqRecordAll(clear); }
  void EnablePlaybackGroups() { EnableInqPlayAll(); }
  void EnableAllGroups() { EnableInqAll(); }

  void SetModeWait();
  void BeginControlMode() { SetModeWait(); }  // the V5 build's name
  void RestoreMode(const std::string& text);

  int32_t FszIndexForSize(int32_t width, int32_t height) const;
  int32_t FszIndexForRate(int32_t rate) const;

  // Block lists.
  void ClearBlockInfo();
  void RefreshBlockTexts(int32_t block);
  void RefreshBlockTextsNs(int32_t block);
  bool IsCompleteInqBlockInfo() const;
  bool IsCompleteInqBlockInfoNs() const;
  bool IsMultiBlock() const;
  // No block of the head counts as recorded (`extraStates` beyond the four of BlockInfo).
  bool NoBlockInUse(const std::vector<std::string>& extraStates = {}) const;
  bool NoBlockInUseNs() const;
  void SetPlayRange(int32_t block, int32_t start, int32_t end);
  void SetSaveRange(int32_t block, int32_t start, int32_t end);
  BlockInfo BlockAt(int32_t block) const;
  BlockInfo BlockAtNs(int32_t block) const;
  BlockMap Blocks() const;

  // Time-stamp lists (the inquire-all list and the save list).
  void ClearTimeStamps(bool saveList);
  void AddTimeStamp(bool saveList, const CWkTmsData& record);
  // The V5 build's names of the two tables' operations (inquire-all and save stamps).
  void AddInqAllStamp(const CWkTmsData& record) { AddTimeStamp(false, record); }
  void AddSaveStamp(const CWkTmsData& record) { AddTimeStamp(true, record); }
  void ClearInqAllStamps() { ClearTimeStamps(false); }
  void ClearSaveStamps() { ClearTimeStamps(true); }
  std::vector<CWkTmsData> GetTimeStamps() const;
  std::vector<CWkTmsData> GetTimeStamps2() const;
  // The records of one block in the first table, in the table's order: the first three into
  // `first` to `third`, every later one appended to `rest` (when given); true when any record
  // matched. The slots of records that are missing are left as they were.
  bool LookupBlockStamps(int32_t block, CWkTmsData& first, CWkTmsData& second, CWkTmsData& third,
                         std::vector<CWkTmsData>* rest) const;
  // The same in the second table, with two records before the rest.
  bool LookupBlockStamps2(int32_t block, CWkTmsData& first, CWkTmsData& second,
                          std::vector<CWkTmsData>* rest) const;

  const DrpCatalogue& Catalogue() const { return m_rules; }

  // Heads with equal keys share their parameters.
  uint32_t key = 0;

  // The groups of the WK cameras' catalogue.
  static const std::vector<int32_t>& GeneralIds();
  static const std::vector<int32_t>& LiveIds();
  static const std::vector<int32_t>& RecordIds();
  static const std::vector<int32_t>& RecordImageIds();
  static const std::vector<int32_t>& PlayIds();
  static const std::vector<int32_t>& PlayImageIds();

 protected:
  void AddEntry(const ZeloFuncParam& entry);
  void StoreText(int32_t id, const std::string& text);
  void StoreStatus(int32_t id, int32_t status);
  int32_t DecimalOf(int32_t id) const;
  void Store(const ZeloFuncParam& param);
  void SplitCurrentSize(const std::string& text);
  void SplitPlaySize(const std::string& text);
  void ApplyAttention(const CAttention& attention);
  void Mark(const std::vector<int32_t>& ids, bool on);
  // The block rules; true when the value itself is not to be stored afterwards.
  bool UpdateBlocks(const ZeloFuncParam& param);
  void RefreshTexts(int32_t block, bool ns);

  const DrpCatalogue& m_rules;
  std::map<int32_t, ZeloFuncParam> m_catalogue;
  std::map<int32_t, std::string> m_fszTexts;
  FszTable m_fsz;
  BlockMap m_info, m_infoNs, m_recordTimes, m_recordTimesNs;
  std::map<int32_t, std::string> m_eventFrames, m_eventFramesNs;
  std::map<int32_t, std::string> m_fileParts;
  std::map<int32_t, std::string> m_displayParts;
  bool m_burstLinear = false;
  std::string m_savedMode;
  std::vector<CWkTmsData> m_timeStamps, m_timeStamps2;
  mutable ulvo::CLockSection m_lock{true};
};

}  // namespace zelov56
