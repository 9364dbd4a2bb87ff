// The conversion-parameter file: the bytes each layer writes, round trips, the read rules of the
// range keys, missing keys and values that do not fit their field, and refused writes.

#include <sys/stat.h>

#include <cfloat>

#include "pelmora/conversion/ConvParam.h"
#include "pelmora/conversion/tests/test_files.h"

namespace pelmora {
namespace {

using ConvParamFile = test::TempFolder;

// A parameter set with a value of its own in every field and a frame range for blocks 1 and 3.
void Fill(CConvParam& p) {
  p.bpc = 16;
  p.chCount = 1;
  p.imageType = "BW";
  p.aviConvType = 2;
  p.softMjpeg = 1;
  p.rangeFlag = 1;
  p.resizeSel = 2;
  p.cutSel = 1;
  p.crectX = 10;
  p.crectY = 20;
  p.crectBl0X = 30;
  p.crectBl0Y = 40;
  p.crectW = 640;
  p.crectH = 480;
  p.siType = 3;
  p.spi.values = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
  p.siRecComment = 1;
  p.siFrameType = 2;
  p.siFontsizeType = 1;
  p.fileType = "avi";
  p.videoCodec = "MJPEG";
  p.fccHandler = CConvParam::kFccMjpg;
  p.quality = 7500;
  p.compKeyfrm = 5;
  p.compBps = 3000;
  p.compState = "0A1B";
  p.segSel = 2;
  p.gainSel = "HIGH";
  p.gammaSel = 1;
  p.enhSel = 2;
  p.wbSel = 3;
  p.chroma = 4;
  p.knee = 5;
  p.lpfEnb = 1;
  p.chgainNum = 3;
  p.chgainDenom = 4;
  p.hue = -20;
  p.contrast = 7;
  p.brightness = -15;
  p.gammaCoeff = 0.45f;
  p.enhIdx = 6;
  p.lpfIdx = 7;
  p.convertType = 2;
  p.lutSel = "CUSTOM";
  p.customLutMin = 100;
  p.customLutMax = 3900;
  p.customLutGamma = 220;
  p.convertAngle = 90;
  p.tbRevers = 1;
  p.lrRevers = 0;
  p.wbRGain = 1.25;
  p.wbBGain = 0.875;
  p.wbYRGain = 1.5;
  p.wbYBGain = 2.0;
  p.wbYGGain = 0.0000001;
  p.SetBlockBeginFrame(1, -100);
  p.SetBlockEndFrame(1, 99);
  p.SetBlockEndFrame(3, 500);
  p.SetBlockBeginTime(1, -0.2);
  p.SetBlockEndTime(3, 1.5);
  p.aviFpsScale = 1000;
  p.aviFpsRate = 29970;
  p.inputBlackLevel = 64;
  p.rgbMatrix = 1;
  p.frameRate = 2000;
  p.t0Offset = 12;
  p.SetBlockT0Offset(0, 12);
  p.SetBlockT0Offset(2, -7);
}

// Every key of the base layer, in file order, for Fill's values.
constexpr const char* kFilledBase =
    "[CONV_PARAM]\n"
    "RESIZE_SEL=2\nCUT_SEL=1\nCRECT_X=10\nCRECT_Y=20\nCRECT_BL0_X=30\nCRECT_BL0_Y=40\n"
    "CRECT_H=480\nCRECT_W=640\nSI_TYPE=3\n"
    "SI_ID=1\nSI_SCENE=0\nSI_TRIGGER=1\nSI_TRIGGER_TIME=0\nSI_FRAME=1\nSI_NICKNAME=0\n"
    "SI_CID=1\nSI_REC_RATE=0\nSI_SHUTTER=1\nSI_DEV_TYPE=0\n"
    "SI_REC_COMMENT=1\nSI_FRAME_TYPE=2\nSI_FONTSIZE_TYPE=1\n"
    "BEGIN_FRAME2=-100\nEND_FRAME2=99\nEND_FRAME4=500\nBEGIN_TIME2=-0.200000\nEND_TIME4=+1.500000\n"
    "FILE_TYPE=avi\nVIDEO_CODEC=MJPEG\nFCC_HANDLER=1196444237\nQUALITY=7500\nCOMP_KEYFRM=5\n"
    "COMP_BPS=3000\nCOMP_STATE=0A1B\nSEG_SEL=2\nGAIN_SEL=HIGH\nGAMMA_SEL=1\nENH_SEL=2\nWB_SEL=3\n"
    "CHROMA=4\nKNEE=5\nLPF_ENB=1\nCHGAIN_NUM=3\nCHGAIN_DENOM=4\nHUE=-20\nCONTRAST=7\n"
    "BRIGHTNESS=-15\nGAMMA_COEFF=0.45\nENH_IDX=6\nLPF_IDX=7\nLUT_SEL=CUSTOM\nCUSTOM_LUT_MIN=100\n"
    "CUSTOM_LUT_MAX=3900\nCUSTOM_LUT_GAMMA=220\nCONVERT_TYPE=2\nCONVERT_ANGLE=90\nTB_REVERS=1\n"
    "LR_REVERS=0\nWB_RGAIN=1.2500000\nWB_BGAIN=0.8750000\nWB_YRGAIN=1.5000000\n"
    "WB_YBGAIN=2.0000000\nWB_YGGAIN=0.0000001\nSOFT_MJPEG=1\nAVI_FPS_SCALE=1000\n"
    "AVI_FPS_RATE=29970\nINPUT_BLACK_LEVEL=64\nRGB_MATRIX=1\nFRAME_RATE=2000\nT0_OFFSET=12\n"
    "T0_OFFSET1=12\nT0_OFFSET3=-7\nAVI_CONV_TYPE=2\nBPC=16\nCH_COUNT=1\nIMAGE_TYPE=BW\n";

TEST_F(ConvParamFile, EachLayerWritesItsKeysInFileOrder) {
  CConvParam base;
  Fill(base);
  ASSERT_TRUE(base.Write(Path("base.fcv")));
  EXPECT_EQ(ReadFile(Path("base.fcv")), kFilledBase);
  EXPECT_EQ(base.fileName, Path("base.fcv"));

  CTmpConvParam tmp;
  Fill(tmp);
  tmp.wbAutoRGain = 1.1;
  tmp.wbAutoYGGain = 0.9;
  ASSERT_TRUE(tmp.Write(Path("tmp.fcv")));
  EXPECT_EQ(ReadFile(Path("tmp.fcv")),
            std::string(kFilledBase) +
                "WB_AUTO_RGAIN=1.1000000\nWB_AUTO_BGAIN=-1.0000000\nWB_AUTO_YRGAIN=-1.0000000\n"
                "WB_AUTO_YBGAIN=-1.0000000\nWB_AUTO_YGGAIN=0.9000000\n");

  // The job's T0_OFFSET takes the place the base layer gave the key.
  CConvCarsParam cars;
  Fill(cars);
  cars.jpegSeqQuality = 8000;
  cars.awbFrameNo = 42;
  cars.nodeTitle = "Node 1";
  cars.nodeName = "camera-a";
  cars.jobT0Offset = 300;
  cars.frameTime = 1;
  cars.spiImgSet = 1;
  cars.spiImgFilename = "/data/logo.bmp";
  cars.spiImgSize = 2;
  cars.siCommentPos = 3;
  cars.irigLockEvent2 = 1;
  ASSERT_TRUE(cars.Write(Path("cars.fcv")));
  std::string expected = kFilledBase;
  expected.replace(expected.find("T0_OFFSET=12"), 12, "T0_OFFSET=300");
  expected +=
      "JPEGSEQ_QUALITY=80\nAWB_FRMNO=42\nNODE_TITLE=Node 1\nNODE_NAME=camera-a\nFRAME_TIME=1\n"
      "SPI_IMG_SET=1\nSPI_IMG_FILENAME=/data/logo.bmp\nSPI_IMG_SIZE=2\nSPI_IMG_S_WIDTH=78\n"
      "SPI_IMG_M_WIDTH=118\nSPI_IMG_L_WIDTH=176\nSPI_IMG_POSITION=4\nSPI_CORNOR_PT=4\n"
      "SI_COMMENT_POS=3\nIRIG_LOCK_EVENT2=1\nSPI_EVENT_DEBUG=0\n";
  EXPECT_EQ(ReadFile(Path("cars.fcv")), expected);
  KeepSample(Path("cars.fcv"), "conversion_parameters.fcv");
}

TEST_F(ConvParamFile, BatchDefaultsWithTheSingleRange) {
  CConvBatParam p;
  p.rangeFlag = 1;
  p.beginFrame = 10;
  p.endFrame = 250;
  p.SetBlockBeginTime(0, 0.01);
  p.SetBlockEndTime(0, 0.5);
  ASSERT_TRUE(p.Write(Path("job.fcv")));
  EXPECT_EQ(ReadFile(Path("job.fcv")),
            "[CONV_PARAM]\n"
            "RESIZE_SEL=0\nCUT_SEL=-1\nCRECT_X=-1\nCRECT_Y=-1\nCRECT_BL0_X=-1\nCRECT_BL0_Y=-1\n"
            "CRECT_H=-1\nCRECT_W=-1\nSI_TYPE=-1\nSI_REC_COMMENT=-1\nSI_FRAME_TYPE=-1\n"
            "SI_FONTSIZE_TYPE=-1\n"
            "BEGIN_FRAME=10\nEND_FRAME=250\nBEGIN_TIME=+0.010000\nEND_TIME=+0.500000\n"
            "FILE_TYPE=\nVIDEO_CODEC=\nFCC_HANDLER=0\nQUALITY=-1\nCOMP_KEYFRM=15\nCOMP_BPS=0\n"
            "COMP_STATE=\nSEG_SEL=-1\nGAIN_SEL=\nGAMMA_SEL=-1\nENH_SEL=-1\nWB_SEL=-1\nCHROMA=-1\n"
            "KNEE=-1\nLPF_ENB=-1\nCHGAIN_NUM=-1\nCHGAIN_DENOM=-1\nHUE=-9999\nCONTRAST=-1\n"
            "BRIGHTNESS=-9999\nGAMMA_COEFF=-1.00\nENH_IDX=-1\nLPF_IDX=-1\nLUT_SEL=\n"
            "CUSTOM_LUT_MIN=32767\nCUSTOM_LUT_MAX=-32768\nCUSTOM_LUT_GAMMA=-32768\nCONVERT_TYPE=1\n"
            "CONVERT_ANGLE=0\nTB_REVERS=0\nLR_REVERS=0\nWB_RGAIN=-1.0000000\nWB_BGAIN=-1.0000000\n"
            "WB_YRGAIN=-1.0000000\nWB_YBGAIN=-1.0000000\nWB_YGGAIN=-1.0000000\nSOFT_MJPEG=-1\n"
            "AVI_FPS_SCALE=-1\nAVI_FPS_RATE=-1\nINPUT_BLACK_LEVEL=-9999\nRGB_MATRIX=-1\n"
            "FRAME_RATE=0\nAVI_CONV_TYPE=1\nBPC=8\nCH_COUNT=3\nIMAGE_TYPE=RGB\n"
            "JPEGSEQ_QUALITY=0\nAWB_FRMNO=-2147483648\nNODE_TITLE= \nNODE_NAME= \nT0_OFFSET=0\n"
            "FRAME_TIME=-1\nSPI_IMG_SET=0\nSPI_IMG_FILENAME=\nSPI_IMG_SIZE=0\nSPI_IMG_S_WIDTH=78\n"
            "SPI_IMG_M_WIDTH=118\nSPI_IMG_L_WIDTH=176\nSPI_IMG_POSITION=4\nSPI_CORNOR_PT=4\n"
            "SI_COMMENT_POS=2\nIRIG_LOCK_EVENT2=0\nSPI_EVENT_DEBUG=0\n");
  KeepSample(Path("job.fcv"), "batch_job_parameters.fcv");
}

TEST_F(ConvParamFile, RoundTripKeepsEveryField) {
  CConvCarsParam out;
  Fill(out);
  out.jpegSeqQuality = 7500;
  out.nodeTitle = "title";
  out.spiImgFilename = "/img/a.bmp";
  ASSERT_TRUE(out.Write(Path("r.fcv")));

  CConvCarsParam in;
  ASSERT_TRUE(in.Read(Path("r.fcv")));
  EXPECT_TRUE(in.loaded);
  EXPECT_EQ(in.spi.values, out.spi.values);
  EXPECT_EQ(in.gainSel, "HIGH");
  EXPECT_EQ(in.fccHandler, CConvParam::kFccMjpg);
  EXPECT_FLOAT_EQ(in.gammaCoeff, 0.45f);
  EXPECT_DOUBLE_EQ(in.wbBGain, 0.875);
  EXPECT_DOUBLE_EQ(in.wbYGGain, 0.0000001);
  EXPECT_EQ(in.wbGGain, -1.0);
  EXPECT_EQ(in.blockBeginFrames, out.blockBeginFrames);
  EXPECT_EQ(in.blockEndFrames, out.blockEndFrames);
  EXPECT_DOUBLE_EQ(in.blockBeginTimes[1], -0.2);
  EXPECT_DOUBLE_EQ(in.blockEndTimes[3], 1.5);
  EXPECT_EQ(in.blockT0Offsets, out.blockT0Offsets);
  EXPECT_EQ(in.t0Offset, 12);  // block 1's offset
  EXPECT_EQ(in.rangeKind, CConvParam::kBlockFrames);
  EXPECT_EQ(in.convertType, 1);  // not read
  EXPECT_EQ(in.jpegSeqQuality, 7500);
  EXPECT_EQ(in.nodeTitle, "title");
  EXPECT_EQ(in.nodeName, " ");
  EXPECT_EQ(in.spiImgFilename, "/img/a.bmp");
  for (auto field : {&CConvParam::resizeSel, &CConvParam::cutSel, &CConvParam::siType,
                     &CConvParam::hue, &CConvParam::brightness, &CConvParam::customLutMax,
                     &CConvParam::convertAngle, &CConvParam::inputBlackLevel,
                     &CConvParam::aviConvType, &CConvParam::bpc, &CConvParam::chCount})
    EXPECT_EQ(in.*field, out.*field);
  for (auto field : {&CConvParam::crectX, &CConvParam::crectH, &CConvParam::quality,
                     &CConvParam::compKeyfrm, &CConvParam::compBps, &CConvParam::aviFpsScale,
                     &CConvParam::aviFpsRate, &CConvParam::frameRate, &CConvParam::softMjpeg})
    EXPECT_EQ(in.*field, out.*field);

  // Written again with the writer's own range flag and development type, the file is the same.
  in.rangeFlag = 1;
  in.convertType = 2;
  ASSERT_TRUE(in.Write(Path("r2.fcv")));
  EXPECT_EQ(ReadFile(Path("r2.fcv")), ReadFile(Path("r.fcv")));
}

// Reads of small files: the range keys and the read rules.
TEST_F(ConvParamFile, RangeKindsAndReadRulesByTable) {
  struct Case {
    const char* keys;
    int32_t kind;
  };
  const Case cases[] = {
      {"BEGIN_FRAME=10\nEND_FRAME=5\n", CConvParam::kNoRange},
      {"BEGIN_FRAME=5\nEND_FRAME=10\n", CConvParam::kBlockFrames},
      {"BEGIN_FRAME3=100\nEND_FRAME5=200\n", CConvParam::kFrameSpan},
      {"BEGIN_FRAME5=100\nEND_FRAME3=200\n", CConvParam::kNoRange},  // stays as it was
      {"BEGIN_FRAME5=100\nEND_FRAME3=200\nBEGIN_FRAME=1\n", CConvParam::kFrameSpan},
      {"BEGIN_FRAME2=1\nEND_FRAME2=9\n", CConvParam::kBlockFrames},
      {"BEGIN_FRAME2=1\n", CConvParam::kBlockFrames},
      {"BEGIN_FRAME1=1\nBEGIN_FRAME2=1\n", CConvParam::kBlockFrames},
      {"END_FRAME7=1\n", CConvParam::kBlockFrames},
      {"BEGIN_TIME2=0.5\n", CConvParam::kBlockTimes},
      {"END_TIME=2.5\n", CConvParam::kSingleTime},
      {"BEG_TIME=1\n", CConvParam::kSingleTime},
      {"QUALITY=5\n", CConvParam::kNoRange},
  };
  for (const Case& c : cases) {
    WriteFile(Path("k.fcv"), std::string("[CONV_PARAM]\n") + c.keys);
    CConvParam p;
    ASSERT_TRUE(p.Read(Path("k.fcv")));
    EXPECT_EQ(p.rangeKind, c.kind) << c.keys;
  }

  CConvParam p;
  WriteFile(Path("k.fcv"), "[CONV_PARAM]\nBEGIN_FRAME=5\nEND_FRAME=10\nEND_TIME=2.5\n");
  ASSERT_TRUE(p.Read(Path("k.fcv")));
  EXPECT_EQ(p.blockBeginFrames[0], 5);
  EXPECT_EQ(p.blockEndFrames[0], 10);
  double t = 0;
  EXPECT_TRUE(p.GetEndTime(t));
  EXPECT_EQ(t, 2.5);

  // CUT_SEL 0 turns the resize into 100; T0_OFFSET alone is no block offset; WB_SEL 5 of
  // development type 1 reads as 0; "---" reads as 0 seconds.
  WriteFile(Path("k.fcv"),
            "[CONV_PARAM]\nCUT_SEL=0\nRESIZE_SEL=1\nT0_OFFSET=5\nWB_SEL=5\nBEGIN_TIME3=---\n");
  ASSERT_TRUE(p.Read(Path("k.fcv")));
  EXPECT_EQ(p.resizeSel, 100);
  EXPECT_EQ(p.t0Offset, CConvParam::kUnsetOffset);
  EXPECT_EQ(p.wbSel, 0);
  EXPECT_EQ(p.blockBeginTimes[2], 0.0);

  // SI_TYPE other than 3 neither writes nor reads the ten switches.
  WriteFile(Path("k.fcv"), "[CONV_PARAM]\nSI_TYPE=2\nSI_ID=0\n");
  ASSERT_TRUE(p.Read(Path("k.fcv")));
  EXPECT_EQ(p.spi.values[0], 1);
  ASSERT_TRUE(p.Write(Path("w.fcv")));
  EXPECT_EQ(ReadFile(Path("w.fcv")).find("SI_ID"), std::string::npos);

  // JPEGSEQ_QUALITY 75 reads as 7500 and is written as 75 again; 101 stays as it is; -1 takes
  // QUALITY.
  CConvCarsParam cars;
  for (const auto& [text, held] : {std::pair{"75", 7500}, {"101", 101}, {"-1", 300}}) {
    WriteFile(Path("q.fcv"), std::string("[CONV_PARAM]\nQUALITY=3\nJPEGSEQ_QUALITY=") + text + "\n");
    ASSERT_TRUE(cars.Read(Path("q.fcv")));
    EXPECT_EQ(cars.jpegSeqQuality, held) << text;
  }
  cars.jpegSeqQuality = 7500;
  ASSERT_TRUE(cars.Write(Path("q.fcv")));
  EXPECT_NE(ReadFile(Path("q.fcv")).find("JPEGSEQ_QUALITY=75\n"), std::string::npos);
}

TEST_F(ConvParamFile, MissingKeysAndValuesThatDoNotFitTakeTheDefaults) {
  CConvCarsParam p;
  Fill(p);
  p.siCommentPos = 3;
  WriteFile(Path("e.fcv"), "[CONV_PARAM]\n");
  ASSERT_TRUE(p.Read(Path("e.fcv")));
  CConvCarsParam fresh;
  EXPECT_EQ(p.resizeSel, -1);
  EXPECT_EQ(p.hue, -9999);
  EXPECT_EQ(p.convertAngle, 0);  // absent rotation and flips read as 0
  EXPECT_EQ(p.tbRevers, 0);
  EXPECT_EQ(p.imageType, "RGB");
  EXPECT_EQ(p.aviFpsRate, -1);
  EXPECT_EQ(p.wbRGain, -1.0);
  EXPECT_EQ(p.blockBeginFrames, fresh.blockBeginFrames);
  EXPECT_DOUBLE_EQ(p.blockBeginTimes[1], -0.2);  // times are kept when absent
  EXPECT_EQ(p.frameRate, 2000);                  // these keep the value held
  EXPECT_EQ(p.compKeyfrm, 5);
  EXPECT_EQ(p.siCommentPos, 3);
  EXPECT_EQ(p.nodeTitle, " ");

  // Values beyond their field read as if missing.
  WriteFile(Path("o.fcv"),
            "[CONV_PARAM]\nHUE=40000\nRESIZE_SEL=-32769\nCUT_SEL=70000\nCRECT_X=99999999999\n"
            "FCC_HANDLER=4294967295\nBPC=65544\nGAMMA_COEFF=1e39\nWB_RGAIN=1e999\nWB_BGAIN=nan\n"
            "AVI_FPS_RATE=\nCONTRAST=12abc\nKNEE=abc\nBEGIN_FRAME2=9999999999\n"
            "CUSTOM_LUT_MIN=-32768\n");
  ASSERT_TRUE(p.Read(Path("o.fcv")));
  EXPECT_EQ(p.hue, -9999);
  EXPECT_EQ(p.resizeSel, -1);
  EXPECT_EQ(p.cutSel, -1);
  EXPECT_EQ(p.crectX, -1);
  EXPECT_EQ(p.fccHandler, 0xFFFFFFFFu);
  EXPECT_EQ(p.bpc, 8);
  EXPECT_EQ(p.gammaCoeff, -1.0f);
  EXPECT_EQ(p.wbRGain, -1.0);
  EXPECT_EQ(p.wbBGain, -1.0);
  EXPECT_EQ(p.aviFpsRate, -1);
  EXPECT_EQ(p.contrast, 12);  // the number a value begins with
  EXPECT_EQ(p.knee, 0);
  EXPECT_EQ(p.blockBeginFrames[1], CConvParam::kUnsetBeginFrame);
  EXPECT_EQ(p.rangeKind, CConvParam::kNoRange);
  EXPECT_EQ(p.customLutMin, -32768);

  // A key present with an empty value reads as a missing one: an empty CUT_SEL is no cut-out
  // of 0, so the resize stays.
  CConvCarsParam e;
  e.compKeyfrm = 7;
  e.frameRate = 500;
  e.spi.values[0] = 0;
  WriteFile(Path("e.fcv"),
            "[CONV_PARAM]\nRESIZE_SEL=1\nCUT_SEL=\nCRECT_W=\nSI_TYPE=3\nSI_ID=\nCHROMA=\nHUE=\n"
            "CONVERT_ANGLE=\nQUALITY=\nCOMP_KEYFRM=\nFRAME_RATE=\nCUSTOM_LUT_MAX=\nBPC=\nCH_COUNT=\n"
            "IMAGE_TYPE=\nAVI_CONV_TYPE=\nBEGIN_FRAME=\nEND_FRAME1=\nT0_OFFSET1=\nJPEGSEQ_QUALITY=\n"
            "AWB_FRMNO=\nNODE_NAME=\nSPI_IMG_S_WIDTH=\n");
  ASSERT_TRUE(e.Read(Path("e.fcv")));
  EXPECT_EQ(e.resizeSel, 1);
  EXPECT_EQ(e.cutSel, -1);
  EXPECT_EQ(e.crectW, -1);
  EXPECT_EQ(e.spi.values[0], 0);  // the switch keeps its value
  EXPECT_EQ(e.chroma, -1);
  EXPECT_EQ(e.hue, -9999);
  EXPECT_EQ(e.convertAngle, 0);
  EXPECT_EQ(e.quality, -1);
  EXPECT_EQ(e.compKeyfrm, 7);
  EXPECT_EQ(e.frameRate, 500);
  EXPECT_EQ(e.customLutMax, -32768);
  EXPECT_EQ(e.bpc, 8);
  EXPECT_EQ(e.chCount, 3);
  EXPECT_EQ(e.imageType, "RGB");
  EXPECT_EQ(e.aviConvType, 1);
  EXPECT_EQ(e.beginFrame, CConvParam::kUnsetBeginFrame);
  EXPECT_EQ(e.blockEndFrames[0], CConvParam::kUnsetEndFrame);
  EXPECT_EQ(e.rangeKind, CConvParam::kNoRange);
  EXPECT_EQ(e.t0Offset, CConvParam::kUnsetOffset);
  EXPECT_EQ(e.jpegSeqQuality, -1);  // QUALITY's -1, held as it is
  EXPECT_EQ(e.awbFrameNo, INT32_MIN);
  EXPECT_EQ(e.nodeName, " ");
  EXPECT_EQ(e.spiImgSWidth, 78);
}

TEST_F(ConvParamFile, RefusedWritesLeaveTheFileAsItWas) {
  CConvParam p;
  EXPECT_FALSE(p.Write(""));
  EXPECT_FALSE(p.Write(Path("no/such/folder/x.fcv")));
  EXPECT_FALSE(std::filesystem::exists(Path("no")));

  WriteFile(Path("ro.fcv"), "[CONV_PARAM]\nQUALITY=1\n");
  ::chmod(Path("ro.fcv").c_str(), 0444);
  EXPECT_FALSE(p.Write(Path("ro.fcv")));
  EXPECT_EQ(ReadFile(Path("ro.fcv")), "[CONV_PARAM]\nQUALITY=1\n");

  // A value that would break the file's lines fails the write and leaves the old file.
  WriteFile(Path("old.fcv"), "[CONV_PARAM]\nQUALITY=2\n");
  p.videoCodec = "two\nlines";
  EXPECT_FALSE(p.Write(Path("old.fcv")));
  EXPECT_EQ(ReadFile(Path("old.fcv")), "[CONV_PARAM]\nQUALITY=2\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()),
                          std::filesystem::directory_iterator()),
            2);  // no temporary file left behind

  CConvParam r;
  EXPECT_FALSE(r.Read(""));
  EXPECT_FALSE(r.Read(Path("missing.fcv")));
  EXPECT_FALSE(r.loaded);
}

TEST(ConvParamValues, AccessorsLutAndGainTexts) {
  CConvParam p;
  int16_t s = 0;
  int32_t i = 0, j = 0;
  EXPECT_FALSE(p.GetAviConvType(s));
  EXPECT_FALSE(p.GetCompKeyfrm(i));
  EXPECT_FALSE(p.GetHue(s));
  EXPECT_FALSE(p.GetBeginFrame(i));
  p.crectX = 5;
  EXPECT_FALSE(p.GetCutRectPos(i, j));  // needs both
  p.crectY = 6;
  EXPECT_TRUE(p.GetCutRectPos(i, j));
  EXPECT_EQ(j, 6);
  p.beginFrame = 9;
  p.endFrame = 3;
  EXPECT_FALSE(p.GetBeginFrame(i));  // begin after end
  p.SetBlockBeginFrame(2, 50);
  EXPECT_TRUE(p.GetBlockBeginFrame(2, i));
  p.SetBlockEndFrame(2, 40);
  EXPECT_FALSE(p.GetBlockBeginFrame(2, i));
  p.SetBlockBeginFrame(16, 1);  // ignored
  std::vector<BlockFrameRange> ranges;
  p.GetBlockFrameRanges(ranges);
  ASSERT_EQ(ranges.size(), 16u);
  EXPECT_EQ(ranges[2], (BlockFrameRange{2, 50, 40}));

  int code = 9;
  EXPECT_FALSE(p.GetLutSel(code));
  p.SetLutSel(3);
  EXPECT_EQ(p.lutSel, "TABLE");
  EXPECT_TRUE(p.GetLutSel(code));
  EXPECT_EQ(code, 3);
  p.SetLutSel(7);  // unknown code: unchanged
  EXPECT_EQ(p.lutSel, "TABLE");
  p.lutSel = "ODD";
  EXPECT_FALSE(p.GetLutSel(code));
  EXPECT_EQ(code, -1);

  struct Gain {
    const char* type;
    int db;
    const char* text;
  };
  for (const Gain& g : {Gain{"jd9000", 18, "18"}, Gain{"qv5 ", 6, "NORMAL"},
                        Gain{"voka", 12, "+12db"}, Gain{"qv8", 0, "LOW"}}) {
    CConvParam q;
    q.SetGainSel(g.db, g.type);
    EXPECT_EQ(q.gainSel, g.text);
    int back = -5;
    EXPECT_TRUE(q.GetGainSel(g.type, back));
    EXPECT_EQ(back, g.db);
  }
  CConvParam q;
  q.SetGainSel(3, "qv5");  // not a step of the family
  EXPECT_EQ(q.gainSel, "");
  q.gainSel = "x";
  int back = 77;
  EXPECT_FALSE(q.GetGainSel("jd", back));
  EXPECT_TRUE(q.GetGainSel("other", back));  // no family: set, unchanged
  EXPECT_EQ(back, 77);
  q.gainSel = "0";
  EXPECT_TRUE(q.GetGainSel("jd", back));
  EXPECT_EQ(back, 0);
}

TEST(ConvParamValues, TimeTexts) {
  EXPECT_EQ(FormatTimeOrDash(1.5), "+1.500000");
  EXPECT_EQ(FormatTimeOrDash(-0.25), "-0.250000");
  EXPECT_EQ(FormatTimeOrDash(-1073.741824), "---");
  EXPECT_EQ(FormatTimeOrDash(1073.7418235), "---");
  EXPECT_EQ(FormatTimeOrDash(12345.000123), "+12345.000123");
}

TEST(ConvParamValues, ResetKeepsTheRangeFlagAndLayersResetTheirOwn) {
  CConvCarsParam p;
  Fill(p);
  p.siCommentPos = 3;
  p.nodeName = "n";
  p.CConvParam::Reset();
  EXPECT_EQ(p.rangeFlag, 1);
  EXPECT_EQ(p.quality, -1);
  EXPECT_EQ(p.nodeName, "n");  // the base reset leaves this layer's fields
  p.quality = 5;
  p.Reset();
  EXPECT_EQ(p.nodeName, " ");
  EXPECT_EQ(p.siCommentPos, 3);
  EXPECT_EQ(p.quality, 5);
  EXPECT_EQ(p.blockT0Offsets[0], CConvParam::kUnsetOffset);
}

}  // namespace
}  // namespace pelmora
