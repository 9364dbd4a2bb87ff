// The camera-model kernel modules built for a graphics card: the same kernel sources as the
// emulated device runs.
#include "gpulib/kernels/DeviceKernel.h"
#include "gpulib/kernels/JdKernels.h"
#include "gpulib/kernels/QvKernels.h"
#include "gpulib/kernels/WkKernels.h"

using namespace gpulib::kernels;

TVX_DEVICE_KERNEL(cuda_qv1_blockBA_8bit_, QvUnpack<8>)
TVX_DEVICE_KERNEL(cuda_qv1_blockBA_10bit_, QvUnpack<10>)
TVX_DEVICE_KERNEL(cuda_qv1_blockBA_12bit_, QvUnpack<12>)
TVX_DEVICE_KERNEL(cuda_qv1_blockBA2_R_, QvReorder<false>)
TVX_DEVICE_KERNEL(cuda_qv1_blockBA2_L_, QvReorder<true>)
TVX_DEVICE_KERNEL(cuda_qv1_blockBB_, QvCorrect)
TVX_DEVICE_KERNEL(cuda_qv5B1S4_blockBA2_LU_, QvQuadrant<0>)
TVX_DEVICE_KERNEL(cuda_qv5B1S4_blockBA2_RU_, QvQuadrant<1>)
TVX_DEVICE_KERNEL(cuda_qv5B1S4_blockBA2_LD_, QvQuadrant<2>)
TVX_DEVICE_KERNEL(cuda_qv5B1S4_blockBA2_RD_, QvQuadrant<3>)
TVX_DEVICE_KERNEL(cuda_wk1_OB_, WkRowBlack)
TVX_DEVICE_KERNEL(cuda_correct_4line_def_, WkDefects)
TVX_DEVICE_KERNEL(cuda_correct_4line_cor_, WkLines)
TVX_DEVICE_KERNEL(cuda_correct_4line_ob_, WkBlack)
TVX_DEVICE_KERNEL(cuda_cut_, Cut)
TVX_DEVICE_KERNEL(cuda_jdT3_blockBA_10bit_, JdUnpack)
TVX_DEVICE_KERNEL(cuda_jdT4_blockBA_10bit_, JdUnpack)
TVX_DEVICE_KERNEL(cuda_jdT3_blockBB_, JdOffset<false>)
TVX_DEVICE_KERNEL(cuda_jdZR5QN3_blockBB_, JdOffset<true>)
TVX_DEVICE_KERNEL(cuda_jdT4_blockBB_, JdT4Correct)
TVX_DEVICE_KERNEL(cuda_jdZR5QN3_blockBC1_, JdFirstColumn)
TVX_DEVICE_KERNEL(cuda_jdT4_blockBA2_LU_, JdT4Quadrant<0>)
TVX_DEVICE_KERNEL(cuda_jdT4_blockBA2_RU_, JdT4Quadrant<1>)
TVX_DEVICE_KERNEL(cuda_jdT4_blockBA2_LD_, JdT4Quadrant<2>)
TVX_DEVICE_KERNEL(cuda_jdT4_blockBA2_RD_, JdT4Quadrant<3>)
