#include "pkvdconv/FileKinds.h"

namespace pkvdconv {

namespace {

constexpr uint8_t kPairs[31][2] = {
    {11, 12}, {11, 17}, {11, 17}, {11, 14}, {11, 15}, {11, 16}, {12, 14}, {12, 15}, {12, 16}, {12, 12},
    {14, 12}, {15, 12}, {16, 12}, {14, 17}, {15, 17}, {16, 17}, {12, 14}, {12, 15}, {12, 16}, {12, 17},
    {12, 12}, {14, 14}, {14, 15}, {14, 16}, {15, 14}, {15, 15}, {15, 16}, {16, 14}, {16, 15}, {16, 16},
    {11, 11},
};

constexpr uint8_t X = 255;
// Rows: source kinds 11..19; columns: destination kinds 11..19.
constexpr uint8_t kTypes[9][9] = {
    {30, 0, X, 3, 4, 5, 1, X, 0},  {X, 9, X, 6, 7, 8, 2, X, 0},   {X, X, X, X, X, X, X, X, 0},
    {X, 10, X, 21, 22, 23, 13, X, 0}, {X, 11, X, 24, 25, 26, 14, X, 0}, {X, 12, X, 27, 28, 29, 15, X, 0},
    {X, X, X, X, X, X, X, X, 0},   {30, 0, X, 3, 4, 5, 1, X, 0},  {X, 20, X, 16, 17, 18, 19, X, 0},
};

}  // namespace

void KindsOfType(uint8_t type, uint8_t& sourceKind, uint8_t& destinationKind) {
  if (type > 30) {
    sourceKind = destinationKind = 0;
    return;
  }
  sourceKind = kPairs[type][0];
  destinationKind = kPairs[type][1];
}

uint8_t TypeOfKinds(uint8_t s, uint8_t d) {
  if (s < 11 || s > 19 || d < 11 || d > 19) return X;
  return kTypes[s - 11][d - 11];
}

bool SelectorMatches(uint8_t selector, int32_t t) {
  switch (selector) {
    case 11: return t == 30;
    case 12: return t == 0 || t == 9 || t == 10 || t == 11 || t == 12 || t == 20;
    case 14: return t == 3 || t == 6 || t == 16 || t == 21 || t == 24 || t == 27;
    case 15: return t == 4 || t == 7 || t == 17 || t == 22 || t == 25 || t == 28;
    case 16: return t == 5 || t == 8 || t == 18 || t == 23 || t == 26 || t == 29;
    case 17: return t == 1 || t == 2 || t == 13 || t == 14 || t == 15 || t == 19;
    default: return t == selector;
  }
}

}  // namespace pkvdconv
