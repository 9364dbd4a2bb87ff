// Develix: develops one raw sensor frame into a displayable picture.
//
// Plain C interface. Every function returns a 32-bit value: 0 or a value on success, a negative
// code from -0xffff upward on failure. Contexts (sdc_init) and handles (sdp_open) are positive
// 32-bit values; as unsigned numbers they stay below 0xffff0000, which tells them apart from the
// error codes. Programs bind these functions by name.
#ifndef DEVELIX_DEVELIX_H
#define DEVELIX_DEVELIX_H

#include <stdint.h>

#if defined(DEVELIX_BUILD)
#define DEVELIX_API __attribute__((visibility("default")))
#else
#define DEVELIX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. */
#define SDP_ERR_ARG (-0xffff)      /* null context/handle/argument, or a value out of range */
#define SDP_ERR_MEMORY (-0xfffe)   /* memory short, or the work area cannot hold the planes */
#define SDP_ERR_NO_SLOT (-0xfffc)  /* no free handle slot in the context */
#define SDP_ERR_DEVICE (-0xfffb)   /* device code not in the table */
#define SDP_ERR_NOT_HELD (-0xfffa) /* sdp_close of a handle its context does not hold */
#define SDP_ERR_RANGE (-0xfff9)    /* size or range out of bounds */
#define SDP_ERR_VALUE (-0xfff8)    /* value not one of the accepted values */
#define SDP_ERR_BITMAP (-0xfff7)   /* bitmap size does not match the rectangle */

/* Defect list: a 16-byte header followed by 4-byte entries (x, y), host byte order.
   The entries start at first_offset bytes from the start of the list. */
typedef struct sdp_defect_list {
    uint16_t reserved[3];  /* kept unchanged */
    uint16_t capacity;     /* bytes of the entry area (the library's own copy) */
    uint16_t count;        /* number of entries */
    uint16_t ref_width;    /* reference frame the coordinates refer to */
    uint16_t ref_height;
    uint16_t first_offset; /* byte offset of the first entry */
} sdp_defect_list;

/* Library context and handles. */
DEVELIX_API int32_t sdc_init(int32_t slots, const void* caller_data, const void* caller_value);
DEVELIX_API int32_t sdc_term(int32_t context);
DEVELIX_API int32_t sdp_open(int32_t context, int32_t device_code);
DEVELIX_API int32_t sdp_close(int32_t handle);
DEVELIX_API int32_t sdc_cs(void);
DEVELIX_API int32_t sdc_ref(int32_t value);

/* Development. bitmap_header is a 40-byte BITMAPINFOHEADER (biWidth at byte 4, biHeight at 8). */
DEVELIX_API int32_t sdp_sd2dib(int32_t handle, const uint16_t* raw, const void* bitmap_header,
                               void* bits);
DEVELIX_API int32_t sdp_sd2rgb(int32_t handle, const uint16_t* raw, void* out);

/* White balance and luminance. */
DEVELIX_API int32_t sdp_get_frame_wb(int32_t handle, const uint16_t* raw, int32_t gains[3]);
DEVELIX_API int32_t sdp_get_frame_wb2(int32_t handle, const uint16_t* raw, int32_t gains[3]);
DEVELIX_API int32_t sdp_get_area_wb(int32_t handle, const uint16_t* raw, int32_t x, int32_t y,
                                    int32_t w, int32_t h, int32_t gains[3]);
DEVELIX_API int32_t sdp_get_ydata(int32_t handle, int32_t width, int32_t height, int16_t* out);

/* Gain notation (16.16 fixed point, R, G, B). The handle is not used. */
DEVELIX_API int32_t sdp_rb2rgbgain(int32_t handle, const int32_t in[3], int32_t out[3]);
DEVELIX_API int32_t sdp_rgb2rbgain(int32_t handle, const int32_t in[3], int32_t out[3]);

/* Settings. */
DEVELIX_API int32_t sdp_get_width(int32_t handle);
DEVELIX_API int32_t sdp_get_height(int32_t handle);
DEVELIX_API int32_t sdp_set_fsize(int32_t handle, int32_t width, int32_t height);
DEVELIX_API int32_t sdp_get_depth(int32_t handle);
DEVELIX_API int32_t sdp_set_depth(int32_t handle, int32_t depth);
DEVELIX_API int32_t sdp_get_rgbgain(int32_t handle, int32_t gains[3]);
DEVELIX_API int32_t sdp_set_rgbgain(int32_t handle, const int32_t gains[3]);
DEVELIX_API int32_t sdp_get_enh(int32_t handle);
DEVELIX_API int32_t sdp_set_enh(int32_t handle, int32_t step);
DEVELIX_API int32_t sdp_get_chroma(int32_t handle);
DEVELIX_API int32_t sdp_set_chroma(int32_t handle, int32_t chroma);
DEVELIX_API int32_t sdp_get_hue(int32_t handle);
DEVELIX_API int32_t sdp_set_hue(int32_t handle, int32_t hue);
DEVELIX_API int32_t sdp_get_gain(int32_t handle);
DEVELIX_API int32_t sdp_set_gain(int32_t handle, int32_t db);
DEVELIX_API int32_t sdp_get_brightness(int32_t handle);
DEVELIX_API int32_t sdp_set_brightness(int32_t handle, int32_t brightness);
DEVELIX_API int32_t sdp_get_contrast(int32_t handle);
DEVELIX_API int32_t sdp_set_contrast(int32_t handle, int32_t contrast);
DEVELIX_API int32_t sdp_get_colorf(int32_t handle);
DEVELIX_API int32_t sdp_set_colorf(int32_t handle, int32_t kind);
DEVELIX_API int32_t sdp_get_gamma(int32_t handle);
DEVELIX_API int32_t sdp_set_gamma(int32_t handle, int32_t index);
DEVELIX_API int32_t sdp_get_knee(int32_t handle);
DEVELIX_API int32_t sdp_set_knee(int32_t handle, int32_t knee);
DEVELIX_API int32_t sdp_get_brect_x(int32_t handle);
DEVELIX_API int32_t sdp_get_brect_y(int32_t handle);
DEVELIX_API int32_t sdp_get_brect_w(int32_t handle);
DEVELIX_API int32_t sdp_get_brect_h(int32_t handle);
DEVELIX_API int32_t sdp_set_brect(int32_t handle, int32_t x, int32_t y, int32_t w, int32_t h);
DEVELIX_API int32_t sdp_get_btype(int32_t handle);
DEVELIX_API int32_t sdp_set_btype(int32_t handle, int32_t form);
DEVELIX_API int32_t sdp_get_filter_ptn(int32_t handle);
DEVELIX_API int32_t sdp_set_filter_ptn(int32_t handle, int32_t pattern);
DEVELIX_API int32_t sdp_get_lpf(int32_t handle);
DEVELIX_API int32_t sdp_set_lpf(int32_t handle, int32_t lpf);
/* Returns the handle's own copy of the list (null for an unknown handle). */
DEVELIX_API const sdp_defect_list* sdp_get_defect(int32_t handle);
DEVELIX_API int32_t sdp_set_defect(int32_t handle, const void* list);
DEVELIX_API int32_t sdp_get_dsp_param(int32_t handle, void* param512);
DEVELIX_API int32_t sdp_set_dsp_param(int32_t handle, const void* param512);
DEVELIX_API int32_t sdp_get_rgbmatrix(int32_t handle);
DEVELIX_API int32_t sdp_set_rgbmatrix(int32_t handle, int32_t on);
DEVELIX_API int32_t sdp_get_rgbmatdat(int32_t handle, int32_t matrix[9]);
DEVELIX_API int32_t sdp_set_rgbmatdat(int32_t handle, const int32_t matrix[9]);
DEVELIX_API int32_t sdp_get_rgbmatdat_sf(int32_t handle, int32_t matrix[9], int32_t* scale);
DEVELIX_API int32_t sdp_set_rgbmatdat_sf(int32_t handle, const int32_t matrix[9], int32_t scale);
DEVELIX_API int32_t sdp_get_awblimit(int32_t handle, uint8_t limits[6]);
DEVELIX_API int32_t sdp_set_awblimit(int32_t handle, const uint8_t limits[6]);
DEVELIX_API int32_t sdp_get_awblimit2(int32_t handle, int16_t limits[6]);
DEVELIX_API int32_t sdp_set_awblimit2(int32_t handle, const int16_t limits[6]);
DEVELIX_API int32_t sdp_get_dres(int32_t handle);
DEVELIX_API int32_t sdp_set_dres(int32_t handle, int32_t mode);
DEVELIX_API int32_t sdp_set_lut(int32_t handle, int32_t kind);
DEVELIX_API int32_t sdp_get_lut(int32_t handle);
DEVELIX_API int32_t sdp_get_custom_dmin(int32_t handle);
DEVELIX_API int32_t sdp_get_custom_dmax(int32_t handle);
DEVELIX_API int32_t sdp_get_custom_gamma(int32_t handle);
DEVELIX_API int32_t sdp_set_custom_lut(int32_t handle, int32_t dmin, int32_t dmax, int32_t gamma);
DEVELIX_API int32_t sdp_get_linearprm(int32_t handle, void* param788);
DEVELIX_API int32_t sdp_set_linearprm(int32_t handle, const void* param788);
DEVELIX_API int32_t sdp_get_h_lpf_sw(int32_t handle);
DEVELIX_API int32_t sdp_set_h_lpf_sw(int32_t handle, int32_t clear_mask, int32_t set_bits);
DEVELIX_API int32_t sdp_get_lutdat(int32_t handle, int32_t* count, uint16_t* table);
DEVELIX_API int32_t sdp_set_lutdat(int32_t handle, int32_t count, const uint16_t* table);
DEVELIX_API int32_t sdp_get_dres_custom(int32_t handle, int32_t* a, int32_t* b, int32_t* c);
DEVELIX_API int32_t sdp_set_dres_custom(int32_t handle, int32_t a, int32_t b, int32_t c);
DEVELIX_API int32_t sdp_get_interpolate_type(int32_t handle);
DEVELIX_API int32_t sdp_set_interpolate_type(int32_t handle, int32_t type);
DEVELIX_API int32_t sdp_get_binning_type(int32_t handle);
DEVELIX_API int32_t sdp_set_binning_type(int32_t handle, int32_t type);

/* Version of the library, "1.3.2.0". */
DEVELIX_API const char* TormavexVersion(void);

#ifdef __cplusplus
}

/* An empty exported class kept for programs that construct it. */
class DEVELIX_API CDevelix {
public:
    CDevelix();
    CDevelix& operator=(const CDevelix& other);
};
#endif

#endif
