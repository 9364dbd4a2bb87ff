// Develix.so loads by absolute path and answers every export by name.
#include <gtest/gtest.h>

#include <vector>

#include "develix/Develix.h"
#include "develix/tests/DevelixTestSupport.h"
#include "platform/dynlib/dynlib.h"

namespace {

using platform::dynlib::Library;

TEST(DevelixLibrary, LoadsByPathWithVersionAndExports) {
    Library lib = Library::load(DEVELIX_SO_PATH);
    ASSERT_TRUE(lib.isLoaded());
    ASSERT_TRUE(lib.version().has_value());
    EXPECT_EQ(*lib.version(), "1.3.2.0");
    EXPECT_TRUE(platform::dynlib::versionAtLeast(*lib.version(), "1.3.2.0"));

    // The names programs bind; "sdp_cs" is not among the exports.
    const char* names[] = {
        "sdc_init", "sdc_term", "sdp_open", "sdp_close", "sdp_sd2dib", "sdp_get_frame_wb", "sdp_get_area_wb",
        "sdp_get_ydata", "sdp_get_width", "sdp_get_height", "sdp_set_fsize", "sdp_rb2rgbgain", "sdp_get_rgbgain",
        "sdp_set_rgbgain", "sdp_get_enh", "sdp_set_enh", "sdp_get_chroma", "sdp_set_chroma", "sdp_get_hue",
        "sdp_set_hue", "sdp_get_gain", "sdp_set_gain", "sdp_get_brightness", "sdp_set_brightness",
        "sdp_get_contrast", "sdp_set_contrast", "sdp_get_colorf", "sdp_set_colorf", "sdp_get_filter_ptn",
        "sdp_set_filter_ptn", "sdp_get_lpf", "sdp_set_lpf", "sdp_get_gamma", "sdp_set_gamma", "sdp_get_knee",
        "sdp_set_knee", "sdp_get_brect_x", "sdp_get_brect_y", "sdp_get_brect_w", "sdp_get_brect_h",
        "sdp_set_brect", "sdp_get_btype", "sdp_set_btype", "sdp_rgb2rbgain", "sdp_set_defect", "sdp_get_defect",
        "sdp_set_dsp_param", "sdp_get_dsp_param", "sdp_get_rgbmatrix", "sdp_set_rgbmatrix", "sdp_get_rgbmatdat",
        "sdp_set_rgbmatdat", "sdp_get_awblimit", "sdp_set_awblimit", "sdp_get_awblimit2", "sdp_set_awblimit2",
        "sdp_get_frame_wb2", "sdp_get_dres", "sdp_set_dres", "sdp_set_lut", "sdp_get_lut", "sdp_get_depth",
        "sdp_set_depth", "sdp_get_custom_dmin", "sdp_get_custom_dmax", "sdp_get_custom_gamma",
        "sdp_set_custom_lut", "sdp_sd2rgb", "sdp_set_lutdat", "sdp_get_lutdat", "sdp_get_dres_custom",
        "sdp_set_dres_custom", "sdp_get_interpolate_type", "sdp_set_interpolate_type", "sdp_set_binning_type",
        "sdp_get_binning_type", "sdp_get_linearprm", "sdp_set_linearprm", "sdp_get_h_lpf_sw", "sdp_set_h_lpf_sw",
        "sdp_get_rgbmatdat_sf", "sdp_set_rgbmatdat_sf", "sdc_cs", "sdc_ref"};
    for (const char* name : names) EXPECT_NE(lib.symbol(name), nullptr) << name;
    EXPECT_EQ(lib.symbol("sdp_cs"), nullptr);
    EXPECT_EQ(lib.symbol("_ZN7develix10findHandleEi"), nullptr);  // internals stay hidden

    // Develop one small frame through the bound functions.
    auto init = lib.function<decltype(&sdc_init)>("sdc_init");
    auto open = lib.function<decltype(&sdp_open)>("sdp_open");
    auto fsize = lib.function<decltype(&sdp_set_fsize)>("sdp_set_fsize");
    auto brect = lib.function<decltype(&sdp_set_brect)>("sdp_set_brect");
    auto dib = lib.function<decltype(&sdp_sd2dib)>("sdp_sd2dib");
    auto term = lib.function<decltype(&sdc_term)>("sdc_term");
    static const int table = 1;
    const int32_t ctx = init(16, &table, nullptr);
    ASSERT_GT(ctx, 0);
    const int32_t h = open(ctx, 9);
    ASSERT_GT(h, 0);
    ASSERT_EQ(fsize(h, 16, 16), 0);
    ASSERT_EQ(brect(h, 0, 0, 16, 16), 0);
    const std::vector<uint16_t> raw(16 * 16, 300);
    const auto hdr = develix_test::bitmapHeader(16, 16);
    std::vector<uint8_t> bits(develix_test::dibStride(16) * 16);
    EXPECT_EQ(dib(h, raw.data(), hdr.data(), bits.data()), 0);
    EXPECT_EQ(bits[8 * 48 + 3 * 8], 164);  // level 300 on the default curve
    EXPECT_EQ(term(ctx), 0);
}

}  // namespace
