// The small settings files as the windows write them back: the Sync Default section, the camera
// grid's page, column widths and rectangle, and the item list's widths; one with values the
// readers refuse.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("written",
               "[SYNC_DEFAULT]\nQV_SYNC_TIME_DEF=3\nQV_SYNC_SIGNAL_DEF=2\nQV_SYNC_EST_VIEW_DEF=4\nQV_EXP_TIMING_DEF=1\n"
               "QV_TRIGGER_DEF=2\nQV_TRIG1_INPUT_DEF=2\nQV_TRIG2_INPUT_DEF=1\nQV_TRIG_FILTER_DEF=12.5\n"
               "JD_SYNC_TIME_DEF=1\nJD_SYNC_SIGNAL_DEF=4\nJD_EXP_TIMING_DEF=2\nFRAME_TIME_DEF=1\n"
               "VOKA_TRIG1_INPUT_DEF=2\nVOKA_TRIG_DELAY_DEF=3.25\n"
               "[Page]\nPageNo=2\n[Connect]\nItems=3\nItemWidth0=80\nItemWidth1=120\nItemWidth2=60\n"
               "[RectSize]\nX=40\nY=30\nWidth=861\nHeight=405\n"
               "[ItemListWidth]\nItems=4\nItemName0=Camera\nItemWidth0=100\nItemWidth1=80\nItemWidth2=60\nItemWidth3=40\n"
               "[ItemListWidth_Wide]\nItems=2\nItemWidth0=300\nItemWidth1=200\n"),
      TextSeed("refused",
               "[SYNC_DEFAULT]\nQV_SYNC_TIME_DEF=9\nQV_SYNC_EST_VIEW_DEF=2\nQV_TRIG_FILTER_DEF=-1\nVOKA_TRIG_DELAY_DEF=x\n"
               "[Page]\nPageNo=-7\n[Connect]\nItems=400\nItemWidth0=-5\n"
               "[RectSize]\nX=10\nY=5\nWidth=2147483647\nHeight=-2\n"
               "[ItemListWidth]\nItems=99\nItemWidth0=-3\nItemWidth1=99999\n"),
  };
}
