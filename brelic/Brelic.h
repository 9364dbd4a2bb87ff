// Brelic: develops raw frames on the conversion board.
//
// Plain C interface in the style of Develix: every function returns a 32-bit value, 0 or a
// value on success, a negative code from -0xffff upward on failure. The library context
// (pcb_init) and handles (pcb_open) are positive 32-bit values. Programs bind these functions
// by name. The board library KTRB.so is loaded from the folder Brelic.so lives in.
#ifndef BRELIC_BRELIC_H
#define BRELIC_BRELIC_H

#include <stdint.h>

#include "develix/Develix.h"

#if defined(BRELIC_BUILD)
#define BRELIC_API __attribute__((visibility("default")))
#else
#define BRELIC_API
#endif

/* Result codes besides those of Develix (SDP_ERR_*). */
#define PCB_ERR_NO_CONTEXT (-0xfff5)    /* no library context (after the last pcb_term) */
#define PCB_ERR_BOARD_LIBRARY (-0xfeff) /* KTRB.so missing or lacking a required function */
#define PCB_ERR_BOARD_OPEN (-0xfefe)    /* ktrbOpen failed, or the revision query failed */
#define PCB_ERR_BOARD_SETUP (-0xfe00)   /* a parameter, tone-table, fixed-pattern or alignment call failed */
#define PCB_ERR_BOARD_CONVERT (-0xfd00) /* the board conversion failed */

#ifdef __cplusplus
extern "C" {
#endif

/* Lifecycle. One context per process, shared by reference count. */
BRELIC_API int32_t pcb_init(int32_t slots, const void* caller_data, const void* caller_value);
BRELIC_API int32_t pcb_term(int32_t context);
BRELIC_API int32_t pcb_open(int32_t context, int32_t device_code);
BRELIC_API int32_t pcb_close(int32_t handle);

/* Development: raw is the packed frame (10 bits per pixel, width x height x 10 / 8 bytes);
   bitmap_header a 40-byte BITMAPINFOHEADER of the rectangle's size; bits receives a 24-bit
   bottom-up bitmap with rows padded to a multiple of 4 bytes. */
BRELIC_API int32_t pcb_rd2dib(int32_t handle, const void* raw, const void* bitmap_header, void* bits);
BRELIC_API int32_t pcb_get_ydata(int32_t handle, int32_t width, int32_t height, int16_t* out);

/* White balance, measured by Develix on a raw frame of 16-bit samples. */
BRELIC_API int32_t pcb_get_frame_wb(int32_t handle, const uint16_t* raw, int32_t gains[3]);
BRELIC_API int32_t pcb_get_frame_wb2(int32_t handle, const uint16_t* raw, int32_t gains[3]);
BRELIC_API int32_t pcb_get_area_wb(int32_t handle, const uint16_t* raw, int32_t x, int32_t y,
                                   int32_t w, int32_t h, int32_t gains[3]);

/* Fixed-pattern tables: maximum width x maximum height 16-bit values of the device type.
   flag 0 resets table 1 to 0 and table 2 to 512. */
BRELIC_API int32_t pcb_get_fpn(int32_t handle, int16_t* data);
BRELIC_API int32_t pcb_set_fpn(int32_t handle, int32_t flag, const int16_t* data);
BRELIC_API int32_t pcb_get_fpn2(int32_t handle, int16_t* data);
BRELIC_API int32_t pcb_set_fpn2(int32_t handle, int32_t flag, const int16_t* data);

/* Defects: entries in the coordinates of the list's reference frame (ref_width x ref_height,
   the frame in its middle), or of the frame itself when the list gives no reference size. The returned
   list is the handle's own copy. */
BRELIC_API int32_t pcb_set_defect(int32_t handle, const void* list);
BRELIC_API const sdp_defect_list* pcb_get_defect(int32_t handle);

/* Settings (ranges and units as in Develix). */
BRELIC_API int32_t pcb_get_lut(int32_t handle);
BRELIC_API int32_t pcb_get_width(int32_t handle);
BRELIC_API int32_t pcb_get_height(int32_t handle);
BRELIC_API int32_t pcb_set_fsize(int32_t handle, int32_t width, int32_t height);
BRELIC_API int32_t pcb_get_rgbgain(int32_t handle, int32_t gains[3]);
BRELIC_API int32_t pcb_set_rgbgain(int32_t handle, const int32_t gains[3]);
BRELIC_API int32_t pcb_get_enh(int32_t handle);
BRELIC_API int32_t pcb_set_enh(int32_t handle, int32_t step);
BRELIC_API int32_t pcb_get_chroma(int32_t handle);
BRELIC_API int32_t pcb_set_chroma(int32_t handle, int32_t chroma);
BRELIC_API int32_t pcb_get_hue(int32_t handle);
BRELIC_API int32_t pcb_set_hue(int32_t handle, int32_t hue);
BRELIC_API int32_t pcb_get_gain(int32_t handle);
BRELIC_API int32_t pcb_set_gain(int32_t handle, int32_t db);
BRELIC_API int32_t pcb_get_brightness(int32_t handle);
BRELIC_API int32_t pcb_set_brightness(int32_t handle, int32_t brightness);
BRELIC_API int32_t pcb_get_contrast(int32_t handle);
BRELIC_API int32_t pcb_set_contrast(int32_t handle, int32_t contrast);
BRELIC_API int32_t pcb_get_colorf(int32_t handle);
BRELIC_API int32_t pcb_set_colorf(int32_t handle, int32_t kind);
BRELIC_API int32_t pcb_get_lpf(int32_t handle);
BRELIC_API int32_t pcb_set_lpf(int32_t handle, int32_t lpf);
BRELIC_API int32_t pcb_rb2rgbgain(int32_t handle, const int32_t in[3], int32_t out[3]);
BRELIC_API int32_t pcb_rgb2rbgain(int32_t handle, const int32_t in[3], int32_t out[3]);
BRELIC_API int32_t pcb_get_gamma(int32_t handle);
BRELIC_API int32_t pcb_set_gamma(int32_t handle, int32_t index);
BRELIC_API int32_t pcb_get_knee(int32_t handle);
BRELIC_API int32_t pcb_set_knee(int32_t handle, int32_t knee);
BRELIC_API int32_t pcb_get_brect_x(int32_t handle);
BRELIC_API int32_t pcb_get_brect_y(int32_t handle);
BRELIC_API int32_t pcb_get_brect_w(int32_t handle);
BRELIC_API int32_t pcb_get_brect_h(int32_t handle);
BRELIC_API int32_t pcb_set_brect(int32_t handle, int32_t x, int32_t y, int32_t w, int32_t h);
BRELIC_API int32_t pcb_get_btype(int32_t handle);
BRELIC_API int32_t pcb_set_btype(int32_t handle, int32_t form);
BRELIC_API int32_t pcb_get_rgbmatrix(int32_t handle);
BRELIC_API int32_t pcb_set_rgbmatrix(int32_t handle, int32_t on);
BRELIC_API int32_t pcb_set_alignment(int32_t handle, int32_t alignment);
BRELIC_API int32_t pcb_get_alignment(int32_t handle);
BRELIC_API int32_t pcb_get_awblimit(int32_t handle, uint8_t limits[6]);
BRELIC_API int32_t pcb_set_awblimit(int32_t handle, const uint8_t limits[6]);

/* Version of the library. */
BRELIC_API const char* TormavexVersion(void);

#ifdef __cplusplus
}

/* An empty exported class kept for programs that construct it. */
class BRELIC_API CBrelic {
public:
    CBrelic();
    CBrelic& operator=(const CBrelic& other);
};
#endif

#endif
