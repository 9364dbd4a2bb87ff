#pragma once
// Opening and ending the sync display, its document kind (template 9), and the layout
// setting command. The main frame's Sync Display command calls OpenSyncDisplay and
// EndSyncDisplay through its hooks.

#include <memory>
#include <vector>

namespace pelmora {

class CDocManager;
class CLuvexDoc;
class CMainFrame;
class CThumbnailDoc;
class ISyncErrorLog;
struct DocKind;
struct SyncGrid;

// CThumbnailDoc with CThumbnailChildFrame and CThumbnailView; the documents lock the play
// buttons of the manager's main frame while they move their members, and report a member that
// could not be moved in the program's error log (or in `errorLog`).
DocKind ThumbnailKind(CDocManager& manager);
DocKind ThumbnailKind(CDocManager& manager, std::shared_ptr<ISyncErrorLog> errorLog);

// Makes the sync display of the documents (in grid order) with the grid; the composite fills
// the active document's view. Null when the template has no kind or no document was given.
CThumbnailDoc* OpenSyncDisplay(CDocManager& manager, const SyncGrid& grid, const std::vector<CLuvexDoc*>& documents);
// Ends the sync display (the one open, whichever window is in front): false (the end request stays set) while it is moving its
// members or refreshing live images; otherwise the members go back to where they were, the
// member to restore comes to the front and the sync display closes.
bool EndSyncDisplay(CDocManager& manager);
// The sync display open (there is one at most), or null.
CThumbnailDoc* OpenedSyncDisplay(CDocManager& manager);

// Command 33129: the layout dialog over THUM_LAYOUT_CUSTOM, _COLUMN, _ROW and _MAX; OK stores
// the first three. Answers whether OK was chosen.
bool RunSyncLayoutSetting(CDocManager& manager);

// Joins the kind to template 9 and the open/end hooks to the main frame's commands.
void InstallSyncDisplay(CDocManager& manager);

}  // namespace pelmora
