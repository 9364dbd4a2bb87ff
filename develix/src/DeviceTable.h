// The built-in table of device types and the parameter set each one hands to its handles.
#pragma once

#include <cstdint>

namespace develix {

// Development parameters copied into every handle opened for a device type; a handle may change
// its own copy without touching the table.
struct DeviceParams {
    int borderX = 8;
    int borderY = 8;
    int filterPtn = 3;     // mosaic phase 1..4
    int colorf = 1;        // 1 primary mosaic, 2 four-colour mosaic, 3 monochrome
    int blackOffset = 0;   // in 10-bit units
    int histTop = 1023;    // white-balance histograms have histTop + 1 bins
    int rgbmatrix = 1;
    int32_t rgbmat[9] = {128, 0, 0, 0, 128, 0, 0, 0, 128};
    int32_t rgbmatSf = 128;
    uint16_t awblimit[6] = {};
    int rgbGain[3] = {128, 128, 128};  // x128
    int enhGainH = 256, enhCoringH = 4, enhType = 2, enhGainV = 256, enhCoringV = 4;
    int lpf = 1;
    int chroma = 128;
    int hue = 0;
    int thrFlat = 16, thrDark = 16;     // default interpolation
    int thrRatio1 = 32, thrRatio2 = 32; // four-colour interpolation
    int fourOffs[3] = {-128, -128, -64};
    int fourMat[12] = {0, 85, -170, 170, -42, 128, 128, -42, 170, -85, 85, 0};
};

// One entry of the device table; the table ends with an entry whose code is -1.
struct sdp_device_type {
    int32_t code;
    int32_t maxWidth, maxHeight;
    int32_t rectX, rectY, rectW, rectH;  // default development rectangle
    DeviceParams params;
};

// The table in search order (code 4 stands before code 3).
const sdp_device_type* deviceTable();
const sdp_device_type* findDeviceType(int32_t code);

}  // namespace develix
