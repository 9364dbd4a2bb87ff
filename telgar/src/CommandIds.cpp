#include "telgar/CommandIds.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "telgar/src/CommandRows.h"

namespace telgar {

namespace {

struct IdName {
  int id;
  const char* name;
};

// Ids 0 to 70 name the commands of everyday camera control; ids 1000 to 1199 the rest.
constexpr IdName kIds[] = {
    {0, "CAMSTATE"}, {1, "CAM_MODE"}, {2, "REC_MODE"}, {3, "TRG_MODE"},
    {4, "LGT_MODE"}, {5, "FRATE_IS"}, {6, "EXP_STD"}, {7, "GAINSLCT"},
    {8, "TRG_FPOS"}, {9, "TRG_POLA"}, {10, "TRG_DLYS"}, {11, "TRG_DLYM"},
    {12, "TRG_DLYU"}, {13, "TRG_DLYN"}, {14, "EXP_MODE"}, {15, "EXP_CTMM"},
    {16, "EXP_CTMU"}, {17, "EXP_CTMN"}, {18, "S_FRM_IS"}, {19, "E_FRM_IS"},
    {20, "PLAYMODE"}, {21, "PLAYFPOS"}, {22, "PLAY_SPD"}, {23, "COLORBAR"},
    {24, "DISPMODE"}, {25, "AWB_ON"}, {26, "ABB_ON"}, {27, "CAM_BUSY"},
    {28, "R_GAIN"}, {29, "G_GAIN"}, {30, "B_GAIN"}, {31, "GAMON"},
    {32, "DTLON"}, {33, "HGAIN"}, {34, "VGAIN"}, {35, "WCLIPON"},
    {36, "RWCLIP"}, {37, "GWCLIP"}, {38, "BWCLIP"}, {39, "MSKMOD"},
    {40, "MSKK1"}, {41, "MSKK2"}, {42, "MSKK3"}, {43, "MSKK4"},
    {44, "MSKK5"}, {45, "MSKK6"}, {46, "PAINT_MD"}, {47, "PAINT_R"},
    {48, "PAINT_B"}, {49, "MPEDMODE"}, {50, "MPED_LV"}, {51, "TRS_MODE"},
    {52, "FIT_08_M"}, {53, "FIT_08_I"}, {54, "FIT_10_I"}, {55, "RAW_08_I"},
    {56, "RAW_10_I"}, {57, "BLK_08_I"}, {58, "BLK_10_I"}, {59, "CIN_DATA"},
    {60, "SET_DATA"}, {61, "DEF_DATA"}, {62, "FIRM_VER"}, {63, "DISP_OUT"},
    {64, "DEF_MODE"}, {65, "MARKMODE"}, {66, "MARKHPOS"}, {67, "MARKVPOS"},
    {68, "DEF_POS"}, {69, "DEF_NUM"}, {70, "DEF_DEL"}, {1000, "CAMEVENT"},
    {1001, "SERIALID"}, {1002, "CAM_TYPE"}, {1003, "CCDLOTID"}, {1004, "CPUF_VER"},
    {1005, "MEMF_VER"}, {1006, "RGBF_VER"}, {1007, "HEADFVER"}, {1008, "SHUTMODE"},
    {1009, "CAM_TEST"}, {1010, "CHARMODE"}, {1011, "VGA_01CH"}, {1012, "VGA_02CH"},
    {1013, "VGA_03CH"}, {1014, "VGA_04CH"}, {1015, "VGA_05CH"}, {1016, "VGA_06CH"},
    {1017, "VGA_07CH"}, {1018, "VGA_08CH"}, {1019, "VGA_09CH"}, {1020, "VGA_10CH"},
    {1021, "VGA_11CH"}, {1022, "VGA_12CH"}, {1023, "VGA_13CH"}, {1024, "VGA_14CH"},
    {1025, "VGA_15CH"}, {1026, "VGA_16CH"}, {1027, "CLP_01CH"}, {1028, "CLP_02CH"},
    {1029, "CLP_03CH"}, {1030, "CLP_04CH"}, {1031, "CLP_05CH"}, {1032, "CLP_06CH"},
    {1033, "CLP_07CH"}, {1034, "CLP_08CH"}, {1035, "CLP_09CH"}, {1036, "CLP_10CH"},
    {1037, "CLP_11CH"}, {1038, "CLP_12CH"}, {1039, "CLP_13CH"}, {1040, "CLP_14CH"},
    {1041, "CLP_15CH"}, {1042, "CLP_16CH"}, {1043, "R_GAIN_L"}, {1044, "G_GAIN_L"},
    {1045, "B_GAIN_L"}, {1046, "R_GAIN_R"}, {1047, "G_GAIN_R"}, {1048, "B_GAIN_R"},
    {1049, "R_GAIN_C"}, {1050, "G_GAIN_C"}, {1051, "B_GAIN_C"}, {1052, "BLKAVE_S"},
    {1053, "BLKAVE_B"}, {1054, "RGBAVE_S"}, {1055, "RGBAVE_B"}, {1056, "BAVE01CH"},
    {1057, "BAVE02CH"}, {1058, "BAVE03CH"}, {1059, "BAVE04CH"}, {1060, "BAVE05CH"},
    {1061, "BAVE06CH"}, {1062, "BAVE07CH"}, {1063, "BAVE08CH"}, {1064, "BAVE09CH"},
    {1065, "BAVE10CH"}, {1066, "BAVE11CH"}, {1067, "BAVE12CH"}, {1068, "BAVE13CH"},
    {1069, "BAVE14CH"}, {1070, "BAVE15CH"}, {1071, "BAVE16CH"}, {1072, "R_AVE_L"},
    {1073, "G_AVE_L"}, {1074, "B_AVE_L"}, {1075, "R_AVE_R"}, {1076, "G_AVE_R"},
    {1077, "B_AVE_R"}, {1078, "MSTR_BLK"}, {1079, "PLCNMODE"}, {1080, "PLCNDATA"},
    {1081, "FXT_K_01"}, {1082, "FXT_K_02"}, {1083, "FXT_K_03"}, {1084, "FXT_K_04"},
    {1085, "FXT_K_05"}, {1086, "FXT_K_06"}, {1087, "FXT_K_07"}, {1088, "FXT_K_08"},
    {1089, "FXT_K_09"}, {1090, "FXT_K_10"}, {1091, "FXT_K_11"}, {1092, "FXT_K_12"},
    {1093, "FXT_K_13"}, {1094, "FXT_K_14"}, {1095, "FXT_K_15"}, {1096, "FXT_K_16"},
    {1097, "FPX_K_01"}, {1098, "FPX_K_02"}, {1099, "FPX_K_03"}, {1100, "FPX_K_04"},
    {1101, "FPX_K_05"}, {1102, "FPX_K_06"}, {1103, "FPX_K_07"}, {1104, "FPX_K_08"},
    {1105, "FPX_K_09"}, {1106, "FPX_K_10"}, {1107, "FPX_K_11"}, {1108, "FPX_K_12"},
    {1109, "FPX_K_13"}, {1110, "FPX_K_14"}, {1111, "FPX_K_15"}, {1112, "FPX_K_16"},
    {1113, "CXT_KL01"}, {1114, "CXT_KL02"}, {1115, "CXT_KL03"}, {1116, "CXT_KL04"},
    {1117, "CXT_KL05"}, {1118, "CXT_KL06"}, {1119, "CXT_KL07"}, {1120, "CXT_KL08"},
    {1121, "CXT_KL09"}, {1122, "CXT_KL10"}, {1123, "CXT_KL11"}, {1124, "CXT_KL12"},
    {1125, "CXT_KL13"}, {1126, "CXT_KL14"}, {1127, "CXT_KL15"}, {1128, "CXT_KL16"},
    {1129, "CXT_KR01"}, {1130, "CXT_KR02"}, {1131, "CXT_KR03"}, {1132, "CXT_KR04"},
    {1133, "CXT_KR05"}, {1134, "CXT_KR06"}, {1135, "CXT_KR07"}, {1136, "CXT_KR08"},
    {1137, "CXT_KR09"}, {1138, "CXT_KR10"}, {1139, "CXT_KR11"}, {1140, "CXT_KR12"},
    {1141, "CXT_KR13"}, {1142, "CXT_KR14"}, {1143, "CXT_KR15"}, {1144, "CXT_KR16"},
    {1145, "FXT_MODE"}, {1146, "FPX_POSI"}, {1147, "FPX_MODE"}, {1148, "CXT_MODE"},
    {1149, "DSP_MODE"}, {1150, "KNEEON"}, {1151, "PKNEEON"}, {1152, "RKNEES"},
    {1153, "RKNEEP"}, {1154, "GKNEES"}, {1155, "GKNEEP"}, {1156, "BKNEES"},
    {1157, "BKNEEP"}, {1158, "PREKNEES"}, {1159, "PREKNEEP"}, {1160, "BPN_MODE"},
    {1161, "AB_MODE"}, {1162, "RAW_MODE"}, {1163, "MARKHOST"}, {1164, "MARKVOST"},
    {1165, "S_FRM_EX"}, {1166, "E_FRM_EX"}, {1167, "PLAYNEXT"}, {1168, "PLAYPREV"},
    {1169, "TRS_SHOT"}, {1170, "TRSFRAME"}, {1171, "LINEMODE"}, {1172, "LINEARCH"},
    {1173, "LINEARG1"}, {1174, "LINEARG2"}, {1175, "LINEARG3"}, {1176, "LINEARG4"},
    {1177, "LINEARG5"}, {1178, "LINEARP1"}, {1179, "LINEARP2"}, {1180, "LINEARP3"},
    {1181, "LINEARP4"}, {1182, "LINEARP5"}, {1183, "LINEARI1"}, {1184, "LINEARI2"},
    {1185, "LINEARI3"}, {1186, "LINEARI4"}, {1187, "LINEARI5"}, {1188, "REC_SLCT"},
    {1189, "FRATE_EX"}, {1190, "CPU_TEST"}, {1191, "DSP_TEST"}, {1192, "CAM_SAVE"},
    {1193, "ACB_ON"}, {1194, "FIT_08_E"}, {1195, "FIT_10_E"}, {1196, "RAW_08_E"},
    {1197, "RAW_10_E"}, {1198, "BLK_08_E"}, {1199, "BLK_10_E"},
};
static_assert(sizeof kIds / sizeof kIds[0] == kListedIds);

struct IdRow {
  int id;
  int row;
};

// The ids in ascending order with their rows, resolved once from the names.
const std::array<IdRow, kListedIds>& IdRows() {
  static const std::array<IdRow, kListedIds> rows = [] {
    std::array<IdRow, kListedIds> out{};
    for (int i = 0; i < kListedIds; ++i) {
      const int row = FindCommandRow(kIds[i].name);
      if (row < 0) throw std::logic_error("command id names no row");
      out[static_cast<size_t>(i)] = {kIds[i].id, row};
    }
    return out;
  }();
  return rows;
}

}  // namespace

int sdkConvCmdIdOutToIn(int* id) {
  if (!id) return -1;
  const auto& rows = IdRows();
  const auto it = std::lower_bound(rows.begin(), rows.end(), *id,
                                   [](const IdRow& r, int value) { return r.id < value; });
  if (it == rows.end() || it->id != *id) return kIdNotListed;
  *id = it->row;
  return 0;
}

}  // namespace telgar
