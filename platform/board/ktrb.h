/* KTRB: the conversion board's user library (KTRB.so), a software board.
 *
 * Plain C interface. Every call returns 0 on success and a nonzero status on failure, except
 * ktrbOpen, which returns a board handle (0: no board). Callers load the library by absolute
 * path and bind the functions by name; the *_fn typedefs below give the binding types.
 *
 * The board converts one packed raw frame (10 bits per pixel in groups of 32 pixels in 40
 * bytes, raster order) into 24-bit pixels (bytes B, G, R; rows bottom-up, no row padding),
 * steered by parameter registers, a 1024-entry tone table and two fixed-pattern tables. */
#ifndef PLATFORM_BOARD_KTRB_H
#define PLATFORM_BOARD_KTRB_H

#include <stdint.h>

#if defined(KTRB_BUILD)
#define KTRB_API __attribute__((visibility("default")))
#else
#define KTRB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t ktrb_handle; /* 0: no board */

/* A block of board memory mapped into the process: its size and its address. */
typedef struct ktrb_memory {
    uint32_t size;
    void* address;
} ktrb_memory;

/* Status values. */
#define KTRB_OK 0
#define KTRB_ERR_HANDLE 1    /* not an open board */
#define KTRB_ERR_ARGUMENT 2  /* null pointer, unknown register or kind, bad size */
#define KTRB_ERR_MEMORY 3    /* board memory exhausted, or a block the board did not hand out */
#define KTRB_ERR_FRAME 4     /* frame size unusable, or blocks too small for it */
#define KTRB_ERR_FILE 5      /* logic file missing or unreadable */
#define KTRB_ERR_ABORTED 6   /* logic write stopped on request while the file was checked: nothing erased */
/* A logic file refused by its check, before anything is erased: the board keeps its logic. */
#define KTRB_ERR_FILE_LAYOUT 7 /* no logic file: its first line, a line of bytes or its END line is wrong or missing */
#define KTRB_ERR_FILE_SIZE 8   /* its byte count differs from its bytes, or the logic does not fit the board */
#define KTRB_ERR_FILE_CHECK 9  /* its check value differs from its bytes' */
#define KTRB_ERR_ABORTED_WRITING 10 /* logic write stopped on request after the erase: the logic is incomplete */
#define KTRB_ERR_INJECTED 99 /* failure requested by a test */

/* Parameter registers (byte addresses; values are 16-bit). */
#define KTRB_REG_WIDTH 0x00
#define KTRB_REG_HEIGHT 0x04
#define KTRB_REG_FILTER_PTN 0x0c  /* mosaic phase: 2 R at (0,0), 1 at (0,1), 4 at (1,0), 3 at (1,1) */
#define KTRB_REG_LEVEL_TOP 0x10
#define KTRB_REG_COLORF 0x14      /* 1 primary mosaic, 2 four-colour mosaic, 3 monochrome */
#define KTRB_REG_BLACK 0x24       /* 9-bit two's complement */
#define KTRB_REG_LPF 0x28
#define KTRB_REG_MATRIX_ON 0x34
#define KTRB_REG_MATRIX 0x38      /* nine coefficients 0x38..0x58, 9-bit two's complement, x128 */
#define KTRB_REG_GAIN_R 0x74      /* x128 */
#define KTRB_REG_GAIN_G 0x78
#define KTRB_REG_GAIN_B 0x7c
#define KTRB_REG_CHROMA 0x9c
#define KTRB_REG_HUE 0xa0         /* 12-bit two's complement */
#define KTRB_REG_GAIN 0xb4
#define KTRB_REG_BRIGHTNESS 0xb8  /* 12-bit two's complement */
#define KTRB_REG_CONTRAST 0xbc    /* x128 */
#define KTRB_REG_COUNT 0x40       /* registers 0x00..0xfc */

/* Fixed-pattern table kinds. Kind 1: offsets, bit 11 marks a defective pixel; kind 0: gains
   (512 = 1.0). Both: big-endian 16-bit words, bits 0-10 an 11-bit two's complement value,
   one word per pixel of the frame, rows top-down. */
#define KTRB_FPN_GAIN 0
#define KTRB_FPN_OFFSET 1

/* Largest frame the board converts, and the revision text. */
#define KTRB_MAX_WIDTH 1280
#define KTRB_MAX_HEIGHT 1024
#define KTRB_LUT_ENTRIES 1024

KTRB_API ktrb_handle ktrbOpen(int32_t board);
KTRB_API int32_t ktrbClose(ktrb_handle board);
KTRB_API int32_t ktrbAllocateMemory(ktrb_handle board, uint32_t size, ktrb_memory* block);
KTRB_API int32_t ktrbFreeMemory(ktrb_handle board, ktrb_memory* block);
KTRB_API int32_t ktrbSetParam(ktrb_handle board, int32_t reg, uint16_t value);
/* table: 1024 32-bit entries, one level per byte (byte 0 B, byte 1 G, byte 2 R). */
KTRB_API int32_t ktrbSetLUT(ktrb_handle board, const uint32_t* table);
KTRB_API int32_t ktrbConvert(ktrb_handle board, const ktrb_memory* input, ktrb_memory* output);
KTRB_API int32_t ktrbSetFPN(ktrb_handle board, const ktrb_memory* block, int32_t kind);
KTRB_API int32_t ktrbGetFPN(ktrb_handle board, ktrb_memory* block, int32_t kind);
KTRB_API int32_t ktrbSetAlignment(ktrb_handle board, int32_t alignment);
/* Zero-terminated revision text, cut to size. */
KTRB_API int32_t ktrbGetRevision(ktrb_handle board, char* buffer, uint32_t size);
/* Logic update from a logic file (absolute path): the file is read and checked whole first
   (KTRB_ERR_FILE, _FILE_LAYOUT, _FILE_SIZE, _FILE_CHECK with the board untouched), then the
   logic device is erased, written and verified. Returns when done. The file is text: the line
   "KTRB-PLD", lines of bytes as pairs of hexadecimal digits (blanks between them), and the line
   "END <byte count> <CRC-32 of the bytes as 8 hexadecimal digits>" (the CRC-32 of zip and PNG). */
KTRB_API int32_t ktrbWritePLDFile(ktrb_handle board, const char* path);
/* Stage of a running logic update: 0 erasing, 2 writing, 3 verifying, -1 none running. */
KTRB_API int32_t ktrbGetPLDWriteStatus(void);
/* -1 asks a running logic update to stop. */
KTRB_API int32_t ktrbSetPLDWriteStatus(int32_t status);
/* Board I/O registers (32-bit, 256 of them) and configuration memory (16-bit words, 128). */
KTRB_API int32_t ktrbReadIO(ktrb_handle board, uint32_t offset, uint32_t* value);
KTRB_API int32_t ktrbWriteIO(ktrb_handle board, uint32_t offset, uint32_t value);
KTRB_API int32_t ktrbReadEeprom(ktrb_handle board, uint32_t address, uint16_t* value);
KTRB_API int32_t ktrbWriteEeprom(ktrb_handle board, uint32_t address, uint16_t value);

/* Test hooks of the software board.
   ktrbTestFail names a function (e.g. "ktrbConvert") that fails with KTRB_ERR_INJECTED from its
   `after`-th next call on (0: the next call); null or "" clears it. The environment variable
   TORMAVEX_KTRB_FAIL (comma-separated names) makes those functions fail on every call.
   Every call is recorded as one line "name arg, arg, ..." while recording is on. */
KTRB_API void ktrbTestFail(const char* function, int32_t after);
KTRB_API void ktrbTestRecord(int32_t on);
/* Copies the recorded lines (each ended by '\n', zero-terminated) and returns the length of
   the whole record; writes nothing when size is too small. */
KTRB_API uint32_t ktrbTestLog(char* buffer, uint32_t size);
KTRB_API void ktrbTestClearLog(void);
/* Copies the logic device's contents and returns their length; writes nothing when size is too
   small. */
KTRB_API uint32_t ktrbTestLogic(uint8_t* buffer, uint32_t size);
/* Current value of a parameter register, of the alignment (reg -1), or -1. */
KTRB_API int32_t ktrbTestRegister(ktrb_handle board, int32_t reg);

typedef ktrb_handle (*ktrbOpen_fn)(int32_t);
typedef int32_t (*ktrbClose_fn)(ktrb_handle);
typedef int32_t (*ktrbAllocateMemory_fn)(ktrb_handle, uint32_t, ktrb_memory*);
typedef int32_t (*ktrbFreeMemory_fn)(ktrb_handle, ktrb_memory*);
typedef int32_t (*ktrbSetParam_fn)(ktrb_handle, int32_t, uint16_t);
typedef int32_t (*ktrbSetLUT_fn)(ktrb_handle, const uint32_t*);
typedef int32_t (*ktrbConvert_fn)(ktrb_handle, const ktrb_memory*, ktrb_memory*);
typedef int32_t (*ktrbSetFPN_fn)(ktrb_handle, const ktrb_memory*, int32_t);
typedef int32_t (*ktrbGetFPN_fn)(ktrb_handle, ktrb_memory*, int32_t);
typedef int32_t (*ktrbSetAlignment_fn)(ktrb_handle, int32_t);
typedef int32_t (*ktrbGetRevision_fn)(ktrb_handle, char*, uint32_t);
typedef int32_t (*ktrbWritePLDFile_fn)(ktrb_handle, const char*);
typedef int32_t (*ktrbGetPLDWriteStatus_fn)(void);
typedef int32_t (*ktrbSetPLDWriteStatus_fn)(int32_t);

#ifdef __cplusplus
}
#endif

#endif
