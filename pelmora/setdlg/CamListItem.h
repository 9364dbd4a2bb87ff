#pragma once
// The row data of the camera list bar and what the bar reads of a listed document. Camera
// documents answer through the camera document base; every other document through the
// document base (its path name, extension and image size).

#include <string>

#include "common/BlockList.h"

namespace pelmora {

class CLuvexDoc;
class CDevCtlDoc;

// One row's data: a snapshot of the document's block list, frame rate and frame size taken
// when the data was made, the document (not owned) and the segment number (0 for a document
// row, the memory segment for a segment row).
class CItemData {
 public:
  CItemData() = default;
  CItemData(CLuvexDoc* doc, int segment);
  CItemData(const CItemData&) = default;
  CItemData& operator=(const CItemData&) = default;
  virtual ~CItemData() = default;

  SBILIST blockList;
  int frameRate = 0;
  int frameSize = 0;
  CLuvexDoc* doc = nullptr;
  int segment = 0;
};

namespace camlist {

// Document kinds of the list's rules.
inline constexpr int kKindVokaEye = 0;
inline constexpr int kKindQv = 1;
inline constexpr int kKindWk = 5;
inline constexpr int kKindJd = 6;
inline constexpr int kKindRecordedFile = 7;
inline constexpr int kKindThumbnail = 9;
inline constexpr int kKindBmpFolder = 10;
inline constexpr int kKindTiffFolder = 12;

// The camera document behind a listed document; null for files.
CDevCtlDoc* AsCamera(CLuvexDoc* doc);
bool IsNetworkCamera(const CLuvexDoc* doc);  // kinds 1, 5 and 6

std::string ItemName(const CLuvexDoc& doc);
std::string TypeText(const CLuvexDoc& doc);
// The camera state text ("Detached" for a V5 or V6 camera not connected); empty for files.
std::string StateText(const CLuvexDoc& doc);
// The camera-head number text of the camera-table entry; empty for files.
std::string CameraHeadText(const CLuvexDoc& doc);
// The row icon: index into the item list's icon table.
int ListIcon(const CLuvexDoc& doc);
bool IsConnected(const CLuvexDoc& doc);

// The order of two rows' data before any column sort (negative: a before b).
int CompareRows(const CItemData& a, const CItemData& b);
// The sort of a column click: the base order, then the sort mode's column.
int CompareRowsForSort(const CItemData& a, const CItemData& b, int sortMode, bool descending);

}  // namespace camlist
}  // namespace pelmora
