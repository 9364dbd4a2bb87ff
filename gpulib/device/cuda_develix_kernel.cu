// The development kernel module built for a graphics card: the same kernel sources as the
// emulated device runs.
#include "gpulib/kernels/Colour.h"
#include "gpulib/kernels/Defects.h"
#include "gpulib/kernels/DeviceKernel.h"
#include "gpulib/kernels/Interpolation.h"
#include "gpulib/kernels/Mosaic.h"
#include "gpulib/kernels/Output.h"

using namespace gpulib::kernels;

TVX_DEVICE_KERNEL(cuda_sdc_blockA0_, BlockA0)
TVX_DEVICE_KERNEL(cuda_sdc_blockA1_, BlockA1)
TVX_DEVICE_KERNEL(cuda_sdc_blockA2_, BlockA2)
TVX_DEVICE_KERNEL(cuda_sdc_blockB_, BlockB)
TVX_DEVICE_KERNEL(cuda_sdc_blockC_, BlockC)
TVX_DEVICE_KERNEL(cuda_sdc_copy_tmp_, CopyTmp)
TVX_DEVICE_KERNEL(cuda_sdc_blockD1_, BlockD1)
TVX_DEVICE_KERNEL(cuda_sdc_blockD3_, BlockD3)
TVX_DEVICE_KERNEL(cuda_sdc_blockD3_Type2_, BlockD3Type2)
TVX_DEVICE_KERNEL(cuda_sdc_blockMonoD_, BlockMonoD)
TVX_DEVICE_KERNEL(cuda_sdc_blockD2_, BlockD2)
TVX_DEVICE_KERNEL(cuda_sdc_blockD4_, BlockD4)
TVX_DEVICE_KERNEL(cuda_sdc_g_lpf2_, GLpf2)
TVX_DEVICE_KERNEL(cuda_sdc_blockD6R_, BlockD6R)
TVX_DEVICE_KERNEL(cuda_sdc_blockD6B_, BlockD6B)
TVX_DEVICE_KERNEL(cuda_sdc_blockD7_, BlockD7)
TVX_DEVICE_KERNEL(cuda_sdc_blockD2_preFilter_, BlockD2PreFilter)
TVX_DEVICE_KERNEL(cuda_sdc_blockD2_ALEXA_, BlockD2Alexa)
TVX_DEVICE_KERNEL(cuda_sdc_blockD6R_ALEXA_, BlockD6RAlexa)
TVX_DEVICE_KERNEL(cuda_sdc_blockD6B_ALEXA_, BlockD6BAlexa)
TVX_DEVICE_KERNEL(cuda_sdc_blockD2_LDI_, BlockD2Ldi)
TVX_DEVICE_KERNEL(cuda_sdc_blockD6RB1_LDI_, BlockD6RB1Ldi)
TVX_DEVICE_KERNEL(cuda_sdc_blockD6RB2_LDI_, BlockD6RB2Ldi)
TVX_DEVICE_KERNEL(cuda_sdc_blockE_, BlockE)
TVX_DEVICE_KERNEL(cuda_sdc_blockP_, BlockP)
TVX_DEVICE_KERNEL(cuda_sdc_blockEP_, BlockEP)
TVX_DEVICE_KERNEL(cuda_sdc_blockH1_, BlockH1)
TVX_DEVICE_KERNEL(cuda_sdc_blockH2_, BlockH2)
TVX_DEVICE_KERNEL(cuda_sdc_blockG_, BlockG)
TVX_DEVICE_KERNEL(cuda_sdc_blockQXRSTUV_, BlockQXRSTUV)
TVX_DEVICE_KERNEL(cuda_sdc_blockMonoQ_, BlockMonoQ)
TVX_DEVICE_KERNEL(cuda_sdc_blockXRWV_, BlockXRWV)
TVX_DEVICE_KERNEL(cuda_sdc_blockK_mono8_, BlockK<OutputKind::Mono8>)
TVX_DEVICE_KERNEL(cuda_sdc_blockK_mono16_, BlockK<OutputKind::Mono16>)
TVX_DEVICE_KERNEL(cuda_sdc_blockK_rgb24_, BlockK<OutputKind::Rgb24>)
TVX_DEVICE_KERNEL(cuda_sdc_blockK_rgb48_, BlockK<OutputKind::Rgb48>)
TVX_DEVICE_KERNEL(cuda_sdc_blockK_dib24_, BlockK<OutputKind::Dib24>)
