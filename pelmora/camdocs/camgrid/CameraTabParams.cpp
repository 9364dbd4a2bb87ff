// The cell table of the camera grid: per cell id the JD and QV parameter ids a cell stands for,
// whether it may be set in VIEW and whether it needs recorded image data in READY.
#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"

namespace pelmora {

void CAllCameraTabParam::Fill() {
  // cell, JD id, QV id, view flag, no-image flag
  static constexpr int kRows[][5] = {
      {0, 1014, 1016, 1, 1},    {121, -1, 1024, 1, 1},    {122, -1, 1052, 1, 1},    {110, -1, 1804, 1, 1},
      {24, 1063, 1065, 1, 1},   {71, -1, 1066, 1, 1},     {72, -1, 1066, 1, 1},     {73, -1, 1066, 1, 1},
      {30, 1025, 1069, 0, 1},   {117, 1086, 1071, 1, 1},  {29, 1070, -1, 0, 1},     {88, 88, 88, 0, 1},
      {143, -1, 6202, 1, 1},    {119, -1, 1081, 1, 1},    {75, -1, 1083, 1, 1},     {74, -1, 1084, 0, 1},
      {120, -1, 1087, 1, 1},    {89, -1, 1088, 1, 1},     {90, -1, 1089, 1, 1},     {91, -1, 1089, 1, 1},
      {83, -1, 1090, 0, 1},     {118, -1, 1091, 1, 1},    {95, -1, 1095, 1, 1},     {100, -1, 1096, 1, 1},
      {102, -1, 1098, 1, 1},    {126, -1, 1102, 0, 1},    {38, 1065, -1, 1, 1},     {56, 1076, 1802, 1, 1},
      {57, -1, -1, 1, 1},       {138, -1, 1107, 1, 1},    {79, -1, 1543, 1, 1},     {80, -1, 1543, 1, 1},
      {82, -1, 1553, 1, 1},     {28, 3004, 3001, 0, 0},   {26, 3037, 3012, 0, 0},   {27, 3037, 3012, 0, 0},
      {31, 1060, -1, 0, 0},     {23, 3003, 3014, 0, 0},   {19, 3011, 3020, 0, 0},   {17, 3026, 3021, 0, 0},
      {22, 3007, 3022, 0, 0},   {20, 3012, 3023, 0, 0},   {21, 3002, 3024, 0, 0},   {18, 3013, 3025, 0, 0},
      {87, -1, 87, 0, 0},       {96, -1, 3047, 0, 0},     {85, -1, 3057, 0, 0},     {106, -1, 3064, 0, 0},
      {105, -1, 3061, 0, 0},    {45, 3050, -1, 0, 0},     {46, 3052, -1, 0, 0},     {47, 3054, -1, 0, 0},
      {135, -1, 3077, 1, 0},    {139, -1, 3078, 0, 0},    {140, -1, 3079, 0, 0},    {145, -1, 6401, 1, 1},
      {1, 2017, 2004, 1, 1},    {15, 2020, 2005, 1, 1},   {2, 2027, 2502, 1, 1},    {4, 2028, 2503, 1, 1},
      {34, 2048, -1, 1, 1},     {70, 70, 70, 1, 1},       {13, 2003, 2014, 1, 1},   {10, 2010, 2020, 1, 1},
      {8, 2022, 2021, 1, 1},    {14, 2005, 2022, 1, 1},   {11, 2011, 2023, 1, 1},   {12, 2002, 2024, 1, 1},
      {9, 2012, 2025, 1, 1},    {6, 2019, 2026, 1, 1},    {86, 86, 86, 0, 1},       {35, 2041, 2036, 0, 1},
      {63, 2063, 2052, 1, 1},   {65, 2063, 2052, 1, 1},   {61, -1, 2053, 1, 1},     {59, -1, 2055, 1, 1},
      {84, -1, 2057, 1, 1},     {78, 2064, 2056, 0, 1},   {130, -1, 2074, 0, 1},    {132, -1, 2080, 1, 1},
      {134, -1, 2077, 1, 1},    {93, -1, 2058, 1, 1},     {104, -1, 2061, 1, 1},    {98, -1, 2060, 1, 1},
      {107, -1, 2064, 1, 1},    {127, -1, 2068, 0, 1},    {40, 2050, -1, 1, 1},     {41, 2052, -1, 1, 1},
      {42, 2054, -1, 1, 1},     {67, 2063, -1, 1, 1},     {128, -1, 2063, 1, 1},    {141, -1, 2078, 1, 1},
      {142, -1, 2079, 1, 1},    {144, -1, 6201, 1, 1},
  };
  rows_.clear();
  rows_.reserve(std::size(kRows));
  for (const auto& r : kRows) rows_.emplace_back(r[0], r[1], r[2], r[3], r[4]);
}

const CCameraTabParam* CAllCameraTabParam::Find(int cellId) const {
  for (const CCameraTabParam& row : rows_)
    if (row.cellId == cellId) return &row;
  return nullptr;
}

bool CAllCameraTabParam::GetJdParamId(int cellId, int& id) const {
  const CCameraTabParam* row = Find(cellId);
  if (row) id = row->jdParamId;
  return row != nullptr;
}

bool CAllCameraTabParam::GetQvParamId(int cellId, int& id) const {
  const CCameraTabParam* row = Find(cellId);
  if (row) id = row->qvParamId;
  return row != nullptr;
}

bool CAllCameraTabParam::GetViewFlag(int cellId, int& flag) const {
  const CCameraTabParam* row = Find(cellId);
  if (row) flag = row->viewFlag;
  return row != nullptr;
}

bool CAllCameraTabParam::GetNoImageFlag(int cellId, int& flag) const {
  const CCameraTabParam* row = Find(cellId);
  if (row) flag = row->noImageFlag;
  return row != nullptr;
}

}  // namespace pelmora
