// PC command tables in the shapes the shipped table takes: every argument kind, every
// sub-command kind with translation pairs, comments, a rejected line and CR LF line ends.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("kinds.csv",
               "; table\r\n"
               "STOP,1,\"VAL,-2,2147483647\",1,\"MODE,C,STOP\"\r\n"
               "BLOCK,1,\"HEX,0,FF\",1,\"TTCMD,T,R_BLOCK\"\r\n"
               "CAMSEL_VIDEO,2,\"SEL,1,4,8\",\"BIN,0,FF\",1,\"CAMSEL,C,VIDEO\"\r\n"
               "P_COMMENT,1,\"TEXT,64\",1,\"TTCMD,T,P_RMSG\"\r\n"
               "CSEGINC,1,\"SEL,NORMAL,LOOP\",2,\"TTCMD,TR,L_SEGCMOD_R,NORMAL=0,LOOP=1\",\"SEGINC,N,\"\r\n"),
      TextSeed("edges.csv",
               "A,0\nA, 0, 1,\"X,N,1\"\nA,0,1,\"Y,N,2\"\n// c\nC,1,\"VAL, 0, 100\",1,\"X,C,\"\n"
               "D,1,\"VAL,5,1\",1,\"X,N,1\"\nE,3,\"VAL,1\",1,\"X,N,1\"\nF,0,1,\"X,TR,v,=NONE,a=b\""),
  };
}
