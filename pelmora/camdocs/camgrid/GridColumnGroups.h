#pragma once
// The columns of the camera grid's pages that both column sets define alike: the pages they
// share whole and the runs of columns they share within a page. Each set adds its own columns
// around these; the row texts in the same order are in GridRowTexts.h.

#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"

namespace pelmora::gridcolumns {

inline constexpr int kNoCell = -1;
inline constexpr int kNoKind = -1;

// A column of a page with its English caption; no cell, control kind or action unless given.
void AddGridColumn(CMultiCameraTabList& grid, int page, int headerId, const char* caption, int width,
                   int cellId = kNoCell, int controlKind = kNoKind, GridCellAction action = nullptr);
// ID, TYPE, Nickname and, with a width above 0, Status.
void AddIdentityColumns(CMultiCameraTabList& grid, int page, int nicknameWidth, int statusWidth);

// Connection page: ID, TYPE, Nickname, the address (IP Address for connection kinds 1 and 4,
// else FC-AL Node Name), MAC Address to Reverse.
void AddConnectColumns(CMultiCameraTabList& grid);
// Record page: ID to Status, Seg to LowLight.
void AddRecSceneColumns(CMultiCameraTabList& grid);
// Record page: Gain to Custom Trigger value.
void AddRecImageColumns(CMultiCameraTabList& grid);
// Play parameters page: ID to Status, Frame No. to Shutter.
void AddPlaySceneColumns(CMultiCameraTabList& grid);

// Whole pages: record I.I., play image quality (RGB Matrix and Luminance encoding only when
// asked), play range, play I.I. and connection configuration.
void AddRecIIPage(CMultiCameraTabList& grid);
void AddPlay1Page(CMultiCameraTabList& grid, bool withMatrixAndLut);
void AddPlay2Page(CMultiCameraTabList& grid);
void AddPlayIIPage(CMultiCameraTabList& grid);
void AddCompsPage(CMultiCameraTabList& grid);

}  // namespace pelmora::gridcolumns
