#pragma once
// What the quick-select pickers of the camera grid reach outside the grid and their camera
// documents: the control bar (merged value lists, camera lists, document states, pending
// commands), the camera list bar, the camera frames and the application's options. The
// program installs them (RegisterPickerDialogs); a test sets what it watches. A hook left
// unset means "none": an empty list, nothing waited for, nothing shown.

#include <functional>
#include <string>
#include <vector>

namespace pelmora {

class CDevCtlDoc;

struct PickerHosts {
  // The control bar's merged value list of a grid column over every connected camera (the
  // collective pickers); nonzero when the list is not empty. Unset or empty: the lists of the
  // picker's own documents merged (MergePickerValueLists).
  std::function<int(int column, std::vector<std::string>& out)> commonValueList;
  // Every camera document of the control bar, in the camera list's order.
  std::function<std::vector<CDevCtlDoc*>()> cameraDocs;
  // Recomputes the state of one document, or of every one with null.
  std::function<void(CDevCtlDoc*)> updateDocStates;
  // Waits until the camera controllers have completed their pending commands.
  std::function<void()> waitPendingCommands;
  // Waits for the camera events the controllers were prepared to await (the attention of a
  // low-light switch sent in a batch).
  std::function<void()> waitCameraEvents;
  // The low-light batch flag of a document: while it is set the document writes a rate without
  // switching low light on or off itself and sends the switch without waiting.
  std::function<void(CDevCtlDoc*, bool)> setLowLightBatch;
  // Removes the document's sub-rows from the camera list bar.
  std::function<void(CDevCtlDoc*)> removeSubRows;
  // The document's camera window is the active child window of the main frame.
  std::function<bool(CDevCtlDoc*)> isFrameActive;
  // Hides the document's custom auto-exposure area window again.
  std::function<void(CDevCtlDoc*)> hideCustomAEArea;
  // The application's custom-trigger fine-time flag, handed to the custom trigger dialogs.
  std::function<int()> customTriggerOption;
  // The application's automatic download option, and switching it off (the application's
  // option and the main frame's copy).
  std::function<bool()> autoDownloadOn;
  std::function<void()> switchAutoDownloadOff;
};

// The hooks the pickers use; empty until the program installs its own.
PickerHosts& CurrentPickerHosts();

// The value lists of the documents' grid column merged in order of first appearance; the
// low-light columns (24, 25) put "OFF" first and one "CUSTOM" last; the I.I. gate and gain
// columns (40, 41) end, as each camera's list, with a custom value and "CUSTOM". Nonzero when
// not empty.
int MergePickerValueLists(int column, const std::vector<CDevCtlDoc*>& docs, std::vector<std::string>& out);

}  // namespace pelmora
