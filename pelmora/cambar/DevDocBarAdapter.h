#pragma once
// The multi-camera control bar as the camera documents see it (their IDevDocControlBar host):
// the bar's warning log for their notices, its download plan for their output kind and folder,
// its segment change, its setting checks and its camera lists. Installed when the program makes
// the bar and taken out when the bar goes.

#include <QPointer>

#include <string>

#include "pelmora/devdoc/DevDocHosts.h"

namespace pelmora {

class CZeloBar;

// A bar that is gone answers as if it had no plan, refuses nothing and takes nothing.
class DevDocBarAdapter : public IDevDocControlBar {
 public:
  explicit DevDocBarAdapter(CZeloBar& bar);

  void AppendNotice(const std::string& line) override;
  bool PopUpForNotice() override;
  void RestartSequenceAll() override;
  void OnModeStepsChanged() override;
  int CheckParamResult(const CDevCtlDoc& doc, int item, std::string& error) override;
  int CanChangeItem(const CDevCtlDoc& doc, int item, std::string& message) override;
  int SelectDocSegment(CDevCtlDoc& doc, int segment, bool withProgress) override;
  std::unique_ptr<CamListRowItem> NoteSegmentChange(const CDevCtlDoc& doc) override;
  bool GetDownloadPlan(const CDevCtlDoc& doc, int& kind, std::string& folder) override;
  void RemoveDocument(CDevCtlDoc& doc) override;
  bool IsOneShotLoopRunning() const override;
  void SetOpenedRecDoc(CLuvexDoc* doc) override;

  CZeloBar* Bar() const;

 private:
  QPointer<CZeloBar> bar_;
};

// Puts an adapter over the bar in the documents' control-bar slot (replacing one made earlier);
// the slot is emptied when the bar is destroyed.
void InstallDevDocControlBar(CZeloBar& bar);
// Empties the slot when it holds this code's adapter, and frees the adapter.
void ClearDevDocControlBar();

}  // namespace pelmora
