#include "pelmora/appcmds/TimeZeroWindows.h"

#include <QWidget>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvddoc/doc/T0SettingDlg.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/timezero/TimeZeroSetting.h"

namespace pelmora {
namespace {

class TimeZeroWindow final : public ITimeZeroWindow, public T0SettingOwner {
 public:
  TimeZeroWindow(int kind, CTimeZeroSetting& setting, CDocManager& manager, QWidget* parent)
      : setting_(setting), manager_(manager), dialog_(kind, this, parent) {}

  // --- what the main frame asks of the window ---
  QWidget* Widget() override { return &dialog_; }
  void SetFrameText(int64_t frame) override { dialog_.SetFrameNumberText(static_cast<long>(frame)); }
  void UpdateForDocument(CLuvexDoc* document, bool playing) override {
    dialog_.UpdateScopeButtons(document, playing ? 1 : 0);
  }
  void UpdateAllFilesButton(CLuvexDoc* document, bool disable) override {
    dialog_.UpdateAllFilesButton(document, disable ? 1 : 0);
  }

  // --- what the window asks of the main frame ---
  CLuvexDoc* ActiveDocument() override { return manager_.ActiveDocument(); }
  std::vector<CLuvexDoc*> OpenRecordedDocuments() override {
    std::vector<CLuvexDoc*> out;
    for (CLuvexDoc* doc : manager_.AllDocuments())
      if (dynamic_cast<CPkvdDoc*>(doc)) out.push_back(doc);
    return out;
  }
  // Without a camera list the rows are the open recordings (what an all-files request goes
  // through), or the list the T=0 setting was given.
  std::vector<CLuvexDoc*> CameraListDocuments(bool) override {
    return setting_.listDocuments ? setting_.listDocuments() : OpenRecordedDocuments();
  }
  void ApplyTimeZero(int mode, int action, bool burst, bool locked, int64_t value) override {
    TimeZeroRequest request;
    request.kind = mode;
    request.scope = action;
    request.confirmBurst = burst;
    request.confirmOldFormat = locked;
    request.value = value;
    setting_.ApplyTimeZero(request);
  }

 private:
  CTimeZeroSetting& setting_;
  CDocManager& manager_;
  T0SettingDlg dialog_;
};

}  // namespace

std::function<std::unique_ptr<ITimeZeroWindow>(int kind, CMainFrame* frame)> TimeZeroWindowFactory(
    CTimeZeroSetting& setting, CDocManager& manager) {
  return [&setting, &manager](int kind, CMainFrame* frame) -> std::unique_ptr<ITimeZeroWindow> {
    return std::make_unique<TimeZeroWindow>(kind, setting, manager, frame);
  };
}

}  // namespace pelmora
