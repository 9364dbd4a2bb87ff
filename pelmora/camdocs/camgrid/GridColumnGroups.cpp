#include "pelmora/camdocs/camgrid/GridColumnGroups.h"

#include "pelmora/camdocs/camgrid/GridCellActions.h"

namespace pelmora::gridcolumns {

void AddGridColumn(CMultiCameraTabList& grid, int page, int headerId, const char* caption, int width, int cellId,
                   int controlKind, GridCellAction action) {
  grid.AddColumn(page, headerId, width, cellId, controlKind, kNoKind, action, caption);
}

void AddIdentityColumns(CMultiCameraTabList& grid, int page, int nicknameWidth, int statusWidth) {
  AddGridColumn(grid, page, 39, "ID", 25, 0, 1, CellActionDeviceId);
  AddGridColumn(grid, page, 42, "TYPE", 40);
  AddGridColumn(grid, page, 43, "Nickname", nicknameWidth);
  if (statusWidth > 0) AddGridColumn(grid, page, 50, "Status", statusWidth);
}

void AddConnectColumns(CMultiCameraTabList& grid) {
  auto add = [&grid](auto... column) { AddGridColumn(grid, kGridPageConnect, column...); };
  AddIdentityColumns(grid, kGridPageConnect, 59, 0);
  if (grid.ConnectionKind() == 1 || grid.ConnectionKind() == 4) add(45, "IP Address", 90);
  else add(85, "FC-AL Node Name", 140);
  add(46, "MAC Address", 150);
  add(48, "CID", 38);
  add(540, "DRP Version", 80);
  add(49, "Memory", 60);
  add(201, "Master/Slave", 80);
  add(4071, "Memory Segment", 80, 30, 0, CellActionSegmentCount);
  add(589, "Live Image Resolution", 80, 38, 0, CellActionPicker);
  add(851, "Rotate Image", 70, 56, 0, CellActionYcLivePicker);
  add(154, "Reverse", 70, 57, 0, CellActionYcLivePicker);
}

void AddRecSceneColumns(CMultiCameraTabList& grid) {
  auto add = [&grid](auto... column) { AddGridColumn(grid, kGridPageRec, column...); };
  AddIdentityColumns(grid, kGridPageRec, 62, 51);
  add(573, "Seg", 50, 29, 1, CellActionSegment);
  add(51, "Scene No.", 50, 1, 1, CellActionScene);
  add(52, "Frame Rate", 60, 2, 10, CellActionFrameSetting);
  add(53, "Frame Size", 70, 4, 10, CellActionFrameSetting);
  add(584, "Blocks", 55, 34, 4, CellActionBlocks);
  add(162, "Rec Trigger Mode", 93, 70, 4, CellActionBlocks);
  add(54, "TriggerTiming", 65, 15, 0, CellActionTriggerTiming);
  add(55, "Shutter", 60, 6, 0, CellActionShutter);
  add(572, "LowLight", 60, 24, 0, CellActionLowLight);
}

void AddRecImageColumns(CMultiCameraTabList& grid) {
  auto add = [&grid](auto... column) { AddGridColumn(grid, kGridPageRec, column...); };
  add(56, "Gain", 50, 10, 0, CellActionPicker);
  add(57, "Gamma", 50, 11, 0, CellActionPicker);
  add(58, "White Balance", 76, 8, 0, CellActionPicker);
  add(59, "Edge Enhance", 50, 14, 0, CellActionPicker);
  add(549, "Knee", 50, 9, 0, CellActionPicker);
  add(60, "Chroma", 50, 12, 0, CellActionChromaPicker);
  add(82, "Comment", 120, 13, 2, CellActionComment);
  add(561, "Rec possible Frame", 95);
  add(562, "Custom Trigger value", 105);
}

void AddPlaySceneColumns(CMultiCameraTabList& grid) {
  auto add = [&grid](auto... column) { AddGridColumn(grid, kGridPagePlay3, column...); };
  AddIdentityColumns(grid, kGridPagePlay3, 90, 62);
  add(541, "Frame No.", 100, 28, 5, CellActionFrameNo);
  add(573, "Seg", 50, 29, 1, CellActionSegment);
  add(51, "Scene No.", 50);
  add(52, "Frame Rate", 60);
  add(53, "Frame Size", 70);
  add(584, "Blocks", 55);
  add(162, "Rec Trigger Mode", 93);
  add(55, "Shutter", 60);
}

void AddRecIIPage(CMultiCameraTabList& grid) {
  auto add = [&grid](auto... column) { AddGridColumn(grid, kGridPageRecII, column...); };
  AddIdentityColumns(grid, kGridPageRecII, 90, 60);
  add(763, "I.I.Gate", 50, 40, 7, CellActionIiGate);
  add(764, "I.I.Gain", 50, 41, 8, CellActionIiGain);
  add(765, "Multiple exposure setting", 90, 42, 9, CellActionMultiExposure);
}

void AddPlay1Page(CMultiCameraTabList& grid, bool withMatrixAndLut) {
  auto add = [&grid](auto... column) { AddGridColumn(grid, kGridPagePlay1, column...); };
  AddIdentityColumns(grid, kGridPagePlay1, 90, 60);
  add(541, "Frame No.", 100, 28, 5, CellActionFrameNo);
  add(56, "Gain", 50, 19, 0, CellActionPicker);
  add(57, "Gamma", 50, 20, 0, CellActionPicker);
  add(58, "White Balance", 76, 17, 0, CellActionPicker);
  add(59, "Edge Enhance", 50, 22, 0, CellActionPicker);
  add(549, "Knee", 50, 18, 0, CellActionPicker);
  add(60, "Chroma", 50, 21, 0, CellActionChromaPicker);
  if (!withMatrixAndLut) return;
  add(310, "RGB Matrix", 50, 105, 0, CellActionPicker);
  add(326, "Luminance encoding", 65, 106, 0, CellActionLuminanceEncoding);
}

void AddPlay2Page(CMultiCameraTabList& grid) {
  auto add = [&grid](auto... column) { AddGridColumn(grid, kGridPagePlay2, column...); };
  AddIdentityColumns(grid, kGridPagePlay2, 90, 60);
  add(54, "TriggerTiming", 65);
  add(61, "Trigger Time", 142);
  add(83, "Play Start", 80, 26, 6, CellActionPlayRange);
  add(84, "Play End", 80, 27, 6, CellActionPlayRange);
  add(538, "Rec. Start", 80);
  add(539, "Rec. End", 80);
  add(585, "Save Status", 60);
}

void AddPlayIIPage(CMultiCameraTabList& grid) {
  auto add = [&grid](auto... column) { AddGridColumn(grid, kGridPagePlayII, column...); };
  AddIdentityColumns(grid, kGridPagePlayII, 90, 60);
  add(541, "Frame No.", 100, 28, 5, CellActionFrameNo);
  add(763, "I.I.Gate", 50);
  add(764, "I.I.Gain", 50);
  add(765, "Multiple exposure setting", 90);
}

void AddCompsPage(CMultiCameraTabList& grid) {
  static constexpr struct {
    int id;
    const char* caption;
    int width;
  } kComps[] = {{87, "Sync", 40},        {500, "IRIG", 40},       {687, "I-M Sync", 64},    {91, "M S/N", 75},
                {685, "M Port No.", 72}, {689, "M Port ID", 63},  {688, "M-S Connect", 65}, {684, "M-S Sync", 65},
                {92, "S S/N", 75},       {681, "S Port No.", 60}, {682, "S Port ID", 67},  {683, "S-C Connect", 63},
                {680, "S-C Sync", 67},   {501, "CID", 75}};
  AddIdentityColumns(grid, kGridPageComps, 90, 0);
  for (const auto& c : kComps) AddGridColumn(grid, kGridPageComps, c.id, c.caption, c.width);
}

}  // namespace pelmora::gridcolumns
