#include "telgar/src/CommandRows.h"

#include <cstdio>
#include <cstring>

// The VOKA Eye's command vocabulary: 621 rows, codes ascending with the row number. Rows listed
// one by one come first; the families of numbered commands are built by their rules below.

namespace telgar {

namespace {

constexpr uint16_t kRead = 0, kWrite = 1, kReadWrite = 2;

struct ListedRow {
  int row;
  const char* name;
  uint16_t code;
  uint16_t access;
  uint16_t bits;
};

constexpr ListedRow kListedRows[] = {
    {0, "SERIALID", 0x0004, kRead, 16},
    {1, "CAM_TYPE", 0x0006, kRead, 16},
    {2, "HEADFVER", 0x0008, kRead, 16},
    {3, "CPUF_VER", 0x000E, kRead, 16},
    {4, "CCDLOTID", 0x0010, kRead, 16},
    {5, "REC_MODE", 0x0042, kReadWrite, 2},
    {6, "CAM_STAS", 0x0044, kRead, 2},
    {7, "ISIS_SEQ", 0x0048, kReadWrite, 2},
    {8, "SEQ0_SPD", 0x004A, kReadWrite, 16},
    {9, "SEQ1_SPD", 0x004C, kReadWrite, 16},
    {10, "SEQ2_SPD", 0x004E, kReadWrite, 16},
    {11, "SEQ3_SPD", 0x0050, kReadWrite, 16},
    {12, "EXP_STD", 0x0060, kReadWrite, 3},
    {13, "MONI_SHT", 0x0062, kReadWrite, 3},
    {14, "SHUTMODE", 0x0064, kReadWrite, 1},
    {15, "9821_BSY", 0x0066, kReadWrite, 1},
    {16, "HARD_REC", 0x0068, kReadWrite, 2},
    {17, "LGT_MODE", 0x006A, kReadWrite, 1},
    {18, "LED_CTRL", 0x006C, kReadWrite, 12},
    {19, "TRG_PONT", 0x0072, kReadWrite, 2},
    {20, "TRG_POLA", 0x0074, kReadWrite, 1},
    {21, "SKIP_BAK", 0x0076, kReadWrite, 8},
    {22, "TRG_DLYS", 0x0078, kReadWrite, 4},
    {23, "TRG_DLYM", 0x007A, kReadWrite, 10},
    {24, "TRG_DLYU", 0x007C, kReadWrite, 10},
    {25, "TRG_DLYN", 0x007E, kReadWrite, 4},
    {26, "EXP_MODE", 0x0080, kReadWrite, 1},
    {27, "EXP_CTMM", 0x0082, kReadWrite, 4},
    {28, "EXP_CTMU", 0x0084, kReadWrite, 10},
    {29, "EXP_CTMN", 0x0086, kReadWrite, 4},
    {94, "FAN_MODE", 0x0160, kReadWrite, 1},
    {95, "FANERR_H", 0x0162, kReadWrite, 1},
    {96, "FANERR_B", 0x0164, kReadWrite, 1},
    {97, "BLKAVE_S", 0x0200, kReadWrite, 1},
    {98, "WHTAVE_S", 0x0202, kReadWrite, 1},
    {99, "BLKAVE_B", 0x0204, kRead, 1},
    {100, "WHTAVE_B", 0x0206, kRead, 1},
    {101, "CAM_TEST", 0x0208, kReadWrite, 4},
    {102, "RGBF_VER", 0x020C, kRead, 16},
    {103, "FRM_DISP", 0x020E, kReadWrite, 1},
    {104, "RGBAVE_S", 0x0210, kReadWrite, 1},
    {105, "R_GAIN_L", 0x0212, kReadWrite, 10},
    {106, "G_GAIN_L", 0x0214, kReadWrite, 10},
    {107, "B_GAIN_L", 0x0216, kReadWrite, 10},
    {108, "R_AVE_L", 0x0218, kRead, 10},
    {109, "G_AVE_L", 0x021A, kRead, 10},
    {110, "B_AVE_L", 0x021C, kRead, 10},
    {111, "RGBAVE_B", 0x021E, kRead, 1},
    {144, "DSP_STRB", 0x0260, kWrite, 1},
    {145, "DSP_ADRH", 0x0262, kWrite, 8},
    {146, "DSP_ADRL", 0x0264, kWrite, 8},
    {147, "DSP_WDAH", 0x0266, kWrite, 8},
    {148, "DSP_WDAL", 0x0268, kWrite, 8},
    {149, "DSP_RDAH", 0x026A, kWrite, 8},
    {150, "DSP_RDAL", 0x026C, kWrite, 8},
    {151, "R_AVE_R", 0x0274, kReadWrite, 10},
    {152, "G_AVE_R", 0x0276, kReadWrite, 10},
    {153, "B_AVE_R", 0x0278, kReadWrite, 10},
    {154, "R_GAIN_R", 0x027A, kReadWrite, 10},
    {155, "G_GAIN_R", 0x027C, kReadWrite, 10},
    {156, "B_GAIN_R", 0x027E, kReadWrite, 10},
    {157, "PLCN_STR", 0x0280, kReadWrite, 1},
    {158, "PLCN_BSY", 0x0282, kRead, 1},
    {159, "PLCN_MOD", 0x0284, kReadWrite, 2},
    {160, "MSTR_BLK", 0x0286, kReadWrite, 10},
    {161, "R_GAIN_C", 0x028A, kReadWrite, 10},
    {162, "G_GAIN_C", 0x028C, kReadWrite, 10},
    {163, "B_GAIN_C", 0x028E, kReadWrite, 10},
    {164, "DSP_MODE", 0x0290, kReadWrite, 1},
    {165, "DISPMODE", 0x0292, kReadWrite, 1},
    {166, "BPN_MODE", 0x0294, kReadWrite, 1},
    {167, "AB_MODE", 0x0296, kReadWrite, 1},
    {168, "TRSSTART", 0x02A0, kReadWrite, 1},
    {169, "TRS_BUSY", 0x02A2, kRead, 1},
    {170, "RAW_MODE", 0x02A4, kReadWrite, 1},
    {171, "DEF_MODE", 0x02B0, kReadWrite, 1},
    {172, "MARKMODE", 0x02B2, kReadWrite, 1},
    {173, "MARKHPOS", 0x02B4, kReadWrite, 12},
    {174, "MARKVPOS", 0x02B6, kReadWrite, 12},
    {175, "MARKHOST", 0x02B8, kReadWrite, 12},
    {176, "MARKVOST", 0x02BA, kReadWrite, 12},
    {177, "CHAR_RST", 0x02C0, kWrite, 1},
    {178, "CHAR_ADR", 0x02C2, kWrite, 16},
    {179, "CHAR_DAT", 0x02C4, kWrite, 16},
    {180, "MONI_OUT", 0x0300, kReadWrite, 1},
    {181, "S_FRM_IS", 0x0302, kReadWrite, 8},
    {182, "E_FRM_IS", 0x0304, kReadWrite, 8},
    {183, "R_FRM_IS", 0x0306, kRead, 13},
    {184, "W_FRM_IS", 0x0308, kReadWrite, 13},
    {185, "S_FRM_EX", 0x030A, kReadWrite, 13},
    {186, "E_FRM_EX", 0x030C, kReadWrite, 13},
    {187, "R_FRM_EX", 0x030E, kRead, 13},
    {188, "W_FRM_EX", 0x0310, kReadWrite, 13},
    {189, "PLAY_SPD", 0x0312, kReadWrite, 4},
    {190, "PLAYMODE", 0x0314, kReadWrite, 2},
    {191, "PLAYNEXT", 0x0316, kReadWrite, 1},
    {192, "PLAYPREV", 0x0318, kReadWrite, 1},
    {193, "MEMF_VER", 0x031E, kReadWrite, 16},
    {194, "PLCNMODE", 0x0320, kReadWrite, 1},
    {195, "PLCN_BS2", 0x0322, kReadWrite, 1},
    {196, "PLCNDATA", 0x0324, kReadWrite, 2},
    {197, "MST_BLK2", 0x0326, kReadWrite, 10},
    {198, "INITSRAM", 0x0328, kReadWrite, 1},
    {199, "TRS_MODE", 0x0330, kReadWrite, 3},
    {200, "TRS_SHOT", 0x0332, kReadWrite, 8},
    {201, "TRSFRAME", 0x0334, kReadWrite, 16},
    {266, "CAM_MODE", 0x03C0, kReadWrite, 2},
    {267, "FXT_MODE", 0x03C2, kReadWrite, 2},
    {268, "FPX_POSI", 0x03C4, kReadWrite, 10},
    {269, "FPX_MODE", 0x03C6, kReadWrite, 1},
    {270, "CXT_MODE", 0x03C8, kReadWrite, 1},
    {271, "LINEMODE", 0x03CC, kReadWrite, 1},
    {272, "LINEARCH", 0x03CE, kReadWrite, 4},
    {544, "MSKMOD", 0x1002, kReadWrite, 2},
    {545, "DTLON", 0x1005, kReadWrite, 1},
    {546, "KNEEON", 0x100A, kReadWrite, 1},
    {547, "PKNEEON", 0x100B, kReadWrite, 1},
    {548, "GAMON", 0x100F, kReadWrite, 1},
    {549, "WCLIPON", 0x1013, kReadWrite, 1},
    {550, "MBLACK", 0x1020, kReadWrite, 11},
    {551, "RKNEES", 0x102A, kReadWrite, 8},
    {552, "RKNEEP", 0x102B, kReadWrite, 11},
    {553, "GKNEES", 0x102C, kReadWrite, 8},
    {554, "GKNEEP", 0x102D, kReadWrite, 11},
    {555, "BKNEES", 0x102E, kReadWrite, 8},
    {556, "BKNEEP", 0x102F, kReadWrite, 11},
    {557, "RWCLIP", 0x103C, kReadWrite, 9},
    {558, "GWCLIP", 0x103D, kReadWrite, 9},
    {559, "BWCLIP", 0x103E, kReadWrite, 9},
    {560, "HGAIN", 0x1043, kReadWrite, 8},
    {561, "VGAIN", 0x1045, kReadWrite, 8},
    {568, "PREKNEEP", 0x108E, kReadWrite, 5},
    {569, "PREKNEES", 0x108F, kReadWrite, 3},
    {570, "BAR_ON", 0x1230, kWrite, 1},
    {571, "DSPTESTW", 0xF002, kWrite, 16},
    {572, "DSPTESTR", 0xF004, kRead, 16},
    {573, "CPU_TEST", 0xF006, kReadWrite, 16},
    {574, "DSP_TEST", 0xF008, kReadWrite, 16},
    {575, "CAMSTATE", 0xF010, kRead, 16},
    {576, "CAMEVENT", 0xF012, kRead, 16},
    {577, "CAM_BUSY", 0xF014, kRead, 1},
    {578, "CAM_SAVE", 0xF016, kWrite, 1},
    {579, "CAM_ERR", 0xF018, kRead, 16},
    {580, "FIRM_VER", 0xF01A, kReadWrite, 32},
    {581, "TRG_MODE", 0xF020, kReadWrite, 1},
    {582, "REC_SLCT", 0xF022, kReadWrite, 1},
    {583, "FRATE_IS", 0xF024, kReadWrite, 8},
    {584, "FRATE_EX", 0xF026, kReadWrite, 8},
    {585, "TRG_FPOS", 0xF028, kReadWrite, 8},
    {586, "PLAYFPOS", 0xF02A, kReadWrite, 8},
    {587, "GAINSLCT", 0xF02C, kReadWrite, 4},
    {588, "COLORBAR", 0xF02E, kReadWrite, 1},
    {589, "CHARMODE", 0xF030, kReadWrite, 1},
    {590, "DISP_OUT", 0xF032, kReadWrite, 1},
    {591, "ACB_ON", 0xF044, kWrite, 1},
    {592, "AWB_ON", 0xF046, kWrite, 1},
    {593, "ABB_ON", 0xF04A, kWrite, 1},
    {594, "R_GAIN", 0xF050, kReadWrite, 10},
    {595, "G_GAIN", 0xF052, kReadWrite, 10},
    {596, "B_GAIN", 0xF054, kReadWrite, 10},
    {597, "FIT_08_M", 0xF060, kRead, 1},
    {598, "FIT_10_I", 0xF062, kRead, 32},
    {599, "FIT_08_I", 0xF064, kRead, 32},
    {600, "RAW_10_I", 0xF066, kRead, 32},
    {601, "RAW_08_I", 0xF068, kRead, 32},
    {602, "FIT_10_E", 0xF06A, kRead, 32},
    {603, "FIT_08_E", 0xF06C, kRead, 32},
    {604, "RAW_10_E", 0xF06E, kRead, 32},
    {605, "RAW_08_E", 0xF070, kRead, 32},
    {606, "BLK_10_I", 0xF072, kRead, 32},
    {607, "BLK_08_I", 0xF074, kRead, 32},
    {608, "BLK_10_E", 0xF076, kRead, 32},
    {609, "BLK_08_E", 0xF078, kRead, 32},
    {610, "CIN_DATA", 0xF07A, kRead, 1},
    {611, "SET_DATA", 0xF07C, kRead, 1},
    {612, "DEF_DATA", 0xF07E, kRead, 1},
    {613, "PAINT_MD", 0xF090, kReadWrite, 1},
    {614, "PAINT_R", 0xF092, kReadWrite, 16},
    {615, "PAINT_B", 0xF094, kReadWrite, 16},
    {616, "MPEDMODE", 0xF096, kReadWrite, 1},
    {617, "MPED_LV", 0xF098, kReadWrite, 16},
    {618, "DEF_POS", 0xF0A0, kReadWrite, 32},
    {619, "DEF_NUM", 0xF0A2, kRead, 8},
    {620, "DEF_DEL", 0xF0A4, kWrite, 32},
};

// Names are kept 8 characters long, shorter ones padded with spaces on the right; AB_MODE is
// the one name the camera knows without its padding.
void PadName(const char* name, char (&out)[12]) {
  std::memset(out, 0, sizeof out);
  std::strncpy(out, name, 8);
  if (std::strcmp(name, "AB_MODE") == 0) return;
  for (size_t i = std::strlen(out); i < 8; ++i) out[i] = ' ';
}

void FillRows(CMDTBL* table) {
  auto set = [&](int row, const char* text, unsigned code, uint16_t access, uint16_t bits) {
    CMDTBL& r = table[row];
    std::memset(&r, 0, sizeof r);
    r.index = static_cast<uint32_t>(row);
    r.code = static_cast<uint16_t>(code);
    r.access = access;
    r.bits = bits;
    PadName(text, r.name);
  };
  char text[16];
  static constexpr char kHex[] = "0123456789ABCDEF";

  for (const ListedRow& r : kListedRows) set(r.row, r.name, r.code, r.access, r.bits);

  for (int k = 0; k < 16; ++k) {
    // The sixteen analog channels: offset, gain, clamp and count of each.
    std::snprintf(text, sizeof text, "CDS%c_OPE", kHex[k]);
    set(30 + 4 * k, text, 0x00E0 + 8 * k, kReadWrite, 11);
    std::snprintf(text, sizeof text, "VGA_%02dCH", k + 1);
    set(31 + 4 * k, text, 0x00E2 + 8 * k, kReadWrite, 11);
    std::snprintf(text, sizeof text, "CLP_%02dCH", k + 1);
    set(32 + 4 * k, text, 0x00E4 + 8 * k, kReadWrite, 11);
    std::snprintf(text, sizeof text, "CDS%c_CNT", kHex[k]);
    set(33 + 4 * k, text, 0x00E6 + 8 * k, kReadWrite, 11);

    std::snprintf(text, sizeof text, "BAVE%02dCH", k + 1);
    set(112 + k, text, 0x0220 + 2 * k, kRead, 10);
    std::snprintf(text, sizeof text, "WAV_CDS%c", kHex[k]);
    set(128 + k, text, 0x0240 + 2 * k, kRead, 10);
    std::snprintf(text, sizeof text, "FXT_K_%02d", k + 1);
    set(202 + k, text, 0x0340 + 2 * k, kReadWrite, 10);
    std::snprintf(text, sizeof text, "FPX_K_%02d", k + 1);
    set(218 + k, text, 0x0360 + 2 * k, kReadWrite, 10);
    std::snprintf(text, sizeof text, "CXT_KL%02d", k + 1);
    set(234 + 2 * k, text, 0x0380 + 4 * k, kReadWrite, 10);
    std::snprintf(text, sizeof text, "CXT_KR%02d", k + 1);
    set(235 + 2 * k, text, 0x0382 + 4 * k, kReadWrite, 10);
  }
  for (int k = 0; k < 5; ++k) {
    std::snprintf(text, sizeof text, "LINEARG%d", k + 1);
    set(273 + k, text, 0x03D0 + 2 * k, kReadWrite, 12);
    std::snprintf(text, sizeof text, "LINEARP%d", k + 1);
    set(278 + k, text, 0x03E0 + 2 * k, kReadWrite, 12);
    std::snprintf(text, sizeof text, "LINEARI%d", k + 1);
    set(283 + k, text, 0x03F0 + 2 * k, kReadWrite, 13);
  }
  for (int k = 0; k < 128; ++k) {
    // Defect positions, horizontal and vertical.
    std::snprintf(text, sizeof text, "DEF_H%03d", k);
    set(288 + k, text, 0x0800 + 2 * k, kReadWrite, 12);
    std::snprintf(text, sizeof text, "DEF_V%03d", k);
    set(416 + k, text, 0x0A00 + 2 * k, kReadWrite, 12);
  }
  for (int k = 0; k < 6; ++k) {
    std::snprintf(text, sizeof text, "MSKK%d", k + 1);
    set(562 + k, text, 0x1088 + k, kReadWrite, 8);
  }
}

struct Rows {
  CMDTBL rows[CCmdCtrl::kRows];
  Rows() {
    std::memset(rows, 0, sizeof rows);
    FillRows(rows);
  }
};

}  // namespace

const CMDTBL* CommandRows() {
  static const Rows table;
  return table.rows;
}

int FindCommandRow(const char* name) {
  char padded[12];
  PadName(name, padded);
  const CMDTBL* rows = CommandRows();
  for (int row = 0; row < CCmdCtrl::kRows; ++row)
    if (std::strcmp(rows[row].name, padded) == 0) return row;
  return -1;
}

void CCmdCtrl::cmdEntryTable() {
  const CMDTBL* rows = CommandRows();
  for (int row = 0; row < kRows; ++row) {
    const CMDTBL& r = rows[row];
    cmdSetTable(row, r.name, r.reserved, r.code, r.access, r.bits);
  }
}

}  // namespace telgar
