// Batch job files: the bytes of a job, reading with state rules, scanning a batch folder, job and
// destination names, and making a job from a file document.

#include <sys/stat.h>

#include "pelmora/conversion/ConvParam.h"
#include "pelmora/conversion/ConvoyaJob.h"
#include "pelmora/conversion/OutputTypes.h"
#include "pelmora/conversion/tests/test_files.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using ConvoyaJobs = test::TempFolder;

ulvo::LocalTime At(int second) {
  ulvo::LocalTime t;
  t.year = 2024;
  t.month = 1;
  t.day = 2;
  t.hour = 12;
  t.minute = 0;
  t.second = second;
  return t;
}

TEST_F(ConvoyaJobs, JobFileBytesAndStates) {
  CConvoyaData job;
  job.source = "/data/rec.pkv";
  job.destination = "/out/rec.avi";
  job.fcvPath = "/data/rec.fcv";
  job.baseName = "rec";
  ASSERT_TRUE(job.Write(Path("Convoya_20240102120000_0001.ini")));
  EXPECT_EQ(ReadFile(Path("Convoya_20240102120000_0001.ini")),
            "[GENERAL]\nSRC_FNAME=/data/rec.pkv\nDST_FNAME=/out/rec.avi\nSRC_FTYPE=11\n"
            "DST_FTYPE=12\nFCV_FNAME=/data/rec.fcv\nBASE_NAME=rec\nSTATE=0\n");
  KeepSample(Path("Convoya_20240102120000_0001.ini"), "Convoya_20240102120000_0001.ini");

  struct Case {
    const char* state;
    int32_t read;
  };
  for (const Case& c : {Case{"-2", 0}, {"1", 1}, {"2", 2}, {"-1", -1}, {"7", 0}, {"x", 0},
                        {"99999999999", 2}}) {
    WriteFile(Path("j.ini"), std::string("[GENERAL]\nSTATE=") + c.state + "\nSRC_FTYPE=15\n");
    CConvoyaData r;
    r.state = 2;  // a number that does not fit keeps this
    r.baseName = "kept";
    ASSERT_TRUE(r.Read(Path("j.ini")));
    EXPECT_EQ(NormalizeState(r.state), c.read) << c.state;
    EXPECT_EQ(r.sourceType, 15);
    EXPECT_EQ(r.destinationType, 12);
    EXPECT_EQ(r.baseName, "kept");
    EXPECT_EQ(r.jobPath, Path("j.ini"));
  }
  CConvoyaData none;
  EXPECT_FALSE(none.Read(Path("missing.ini")));
  EXPECT_FALSE(none.Read(""));

  // A read-only job file is not overwritten.
  ::chmod(Path("j.ini").c_str(), 0444);
  const std::string before = ReadFile(Path("j.ini"));
  EXPECT_FALSE(job.Write(Path("j.ini")));
  EXPECT_EQ(ReadFile(Path("j.ini")), before);
  EXPECT_FALSE(job.Write(""));
}

TEST_F(ConvoyaJobs, ScanKeepsTheJobsThatCanRun) {
  WriteFile(Path("src.pkv"), "x");
  WriteFile(Path("src.fcv"), "[CONV_PARAM]\n");
  fs::create_directories(Path("seq"));
  auto job = [&](const std::string& file, const std::string& source, const std::string& fcv,
                 int state) {
    CConvoyaData j;
    j.source = source;
    j.fcvPath = fcv;
    j.state = state;
    j.baseName = file;
    ASSERT_TRUE(j.Write(Path(file)));
  };
  job("Convoya_20240102120000_0001.ini", Path("src.pkv"), Path("src.fcv"), 0);
  job("Convoya_20240102120000_0002.ini", Path("gone.pkv"), Path("src.fcv"), 0);  // no source
  job("Convoya_20240102120000_0003.ini", Path("src.pkv"), Path("gone.fcv"), 0);  // no parameters
  job("Convoya_20240102120000_0004.ini", Path("src.pkv"), Path("src.fcv"), 2);   // running
  job("Convoya_20240102120000_0005.ini", Path("seq"), Path("src.fcv"), -2);      // a sequence folder
  job("Other_0001.ini", Path("src.pkv"), Path("src.fcv"), 0);                    // not a job name

  CConvoyaList list;
  ASSERT_TRUE(list.Scan(Folder()));
  ASSERT_EQ(list.jobs.size(), 2u);
  EXPECT_EQ(list.jobs[0].baseName, "Convoya_20240102120000_0001.ini");
  EXPECT_EQ(list.jobs[1].source, Path("seq"));
  EXPECT_EQ(list.jobs[1].state, 0);

  // Scanning again replaces the values of the jobs already listed.
  job("Convoya_20240102120000_0001.ini", Path("src.pkv"), Path("src.fcv"), 1);
  ASSERT_TRUE(list.Scan(Folder()));
  ASSERT_EQ(list.jobs.size(), 2u);
  EXPECT_EQ(list.jobs[0].state, 1);
  EXPECT_EQ(list.Find(list.jobs[1]), 1);
  CConvoyaData stranger;
  stranger.jobPath = Path("x.ini");
  EXPECT_EQ(list.Find(stranger), -1);

  EXPECT_FALSE(list.Scan(""));
  EXPECT_FALSE(list.Scan(Path("src.pkv")));
  EXPECT_TRUE(list.Scan(Path("nothing-here")));
  EXPECT_FALSE(list.WriteAll(Path("src.pkv")));
  EXPECT_TRUE(list.WriteAll(Folder()));
}

TEST_F(ConvoyaJobs, JobAndDestinationNames) {
  EXPECT_EQ(MakeJobName(At(7)), "Convoya_20240102120007_");
  const std::string first = MakeJobFilePath(Folder(), At(7));
  EXPECT_EQ(first, Path("Convoya_20240102120007_0001.ini"));
  WriteFile(first, "");
  EXPECT_EQ(MakeJobFilePath(Folder(), At(7)), Path("Convoya_20240102120007_0002.ini"));
  EXPECT_EQ(MakeJobFilePath(Folder(), At(8)), Path("Convoya_20240102120008_0001.ini"));

  EXPECT_EQ(MakeFreeOutputName(Folder(), "clip", ".avi"), "clip");
  WriteFile(Path("clip.avi"), "");
  WriteFile(Path("clip-N002.avi"), "");
  WriteFile(Path("clip-N004.avi"), "");
  WriteFile(Path("clip-N009.bmp"), "");  // another extension does not count
  EXPECT_EQ(MakeFreeOutputName(Folder(), "clip", ".avi"), "clip-N005");
  EXPECT_EQ(MakeFreeOutputName(Folder(), "clip-N004", ".avi"), "clip-N005");
  EXPECT_EQ(MakeFreeOutputName(Folder(), "clip-N007", ".avi"), "clip-N007");  // free as it is
  fs::create_directories(Path("run"));
  fs::create_directories(Path("run-N010"));
  EXPECT_EQ(MakeFreeOutputName(Folder(), "run", ""), "run-N011");
}

// A file document for the job maker.
class FakeDocument : public BatchJobSource {
 public:
  bool FirstBatchCheck(int& e) override { return Check(firstError, e); }
  bool SecondBatchCheck(int& e) override { return Check(secondError, e); }
  std::string DefaultOutputBaseName() const override { return "clip"; }
  int FrameRate() const override { return rate; }
  FramePos RangeBegin() const override { return {0, 100}; }
  FramePos RangeEnd() const override { return {0, 599}; }
  int32_t FrameOffset() const override { return 10; }
  bool IsImageSequence() const override { return sequence; }
  std::string FilePath() const override { return path; }
  std::string BaseName() const override { return "clip"; }

  int firstError = 0, secondError = 0, rate = 500;
  bool sequence = false;
  std::string path;

 private:
  static bool Check(int code, int& e) {
    if (code == 0) return true;
    e = code;
    return false;
  }
};

class BatchJobMaking : public test::TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    fs::create_directories(Path("batch"));
    ::chmod(Path("batch").c_str(), 0700);
    fs::create_directories(Path("out"));
    fs::create_directories(Path("src/seq"));
    settings_.batchFolder = Path("batch");
    settings_.outputFolder = Path("out");
    settings_.conversion.defConvType = 1;
    settings_.conversion.fcc = static_cast<int>(CConvParam::kFccMjpg);
    settings_.conversion.applyAvi2 = 0;
    settings_.conversion.convPps = 250;
  }
  BatchJobSettings settings_;
};

TEST_F(BatchJobMaking, AnAviFileBecomesAJobWithItsParameterFile) {
  FakeDocument doc;
  doc.path = Path("src/clip.avi");
  int error = 0;
  ASSERT_EQ(ConvyFileMaker().MakeJob(doc, settings_, At(30), error), 1);
  const std::string jobFile = Path("batch/Convoya_20240102120030_0001.ini");
  EXPECT_EQ(ReadFile(jobFile),
            "[GENERAL]\nSRC_FNAME=" + Path("src/clip.avi") + "\nDST_FNAME=" + Path("out/clip.avi") +
                "\nSRC_FTYPE=12\nDST_FTYPE=12\nFCV_FNAME=" + Path("src/clip.fcv") +
                "\nBASE_NAME=clip\nSTATE=0\n");

  CConvBatParam fcv;
  ASSERT_TRUE(fcv.Read(Path("src/clip.fcv")));
  EXPECT_EQ(fcv.beginFrame, 110);  // range ends plus the frame offset
  EXPECT_EQ(fcv.endFrame, 609);
  EXPECT_DOUBLE_EQ(fcv.blockBeginTimes[0], 0.2);  // without the offset, at 500 frames/s
  EXPECT_DOUBLE_EQ(fcv.blockEndTimes[0], 1.198);
  EXPECT_EQ(fcv.fileType, "avi");
  EXPECT_EQ(fcv.bpc, 24);
  EXPECT_EQ(fcv.frameRate, 250);
  EXPECT_EQ(fcv.videoCodec, "Motion JPEG");
  EXPECT_EQ(fcv.aviConvType, 1);
  EXPECT_EQ(fcv.jpegSeqQuality, 7500);
  EXPECT_EQ(fcv.compKeyfrm, 15);

  // A second job in the same second, with the destination taken, gets the next names.
  WriteFile(Path("out/clip.avi"), "");
  ASSERT_EQ(ConvyFileMaker().MakeJob(doc, settings_, At(30), error), 1);
  CConvoyaData second;
  ASSERT_TRUE(second.Read(Path("batch/Convoya_20240102120030_0002.ini")));
  EXPECT_EQ(second.destination, Path("out/clip-N001.avi"));
  EXPECT_EQ(second.fcvPath, Path("src/clip-N001.fcv"));

  // The same file as TIFF files: the folder "out/clip" is free, the parameter file is not, and
  // the AVI jobs keep theirs.
  settings_.conversion.defConvType = kOutTiff24;
  ASSERT_EQ(ConvyFileMaker().MakeJob(doc, settings_, At(30), error), 1);
  CConvoyaData third;
  ASSERT_TRUE(third.Read(Path("batch/Convoya_20240102120030_0003.ini")));
  EXPECT_EQ(third.destination, Path("out/clip"));
  EXPECT_EQ(third.fcvPath, Path("src/clip-N002.fcv"));
  ASSERT_TRUE(fcv.Read(Path("src/clip.fcv")));
  EXPECT_EQ(fcv.fileType, "avi");
  ASSERT_TRUE(fcv.Read(third.fcvPath));
  EXPECT_EQ(fcv.fileType, "tif");
}

TEST_F(BatchJobMaking, AStillImageSequenceIsAFolderWithItsParametersAbove) {
  FakeDocument doc;
  doc.path = Path("src/seq/clip_00000001.bmp");
  doc.sequence = true;
  doc.rate = 0;  // no frame rate: no times
  settings_.conversion.defConvType = 6;  // BMP monochrome: the destination is a folder
  int error = 0;
  ASSERT_EQ(ConvyFileMaker().MakeJob(doc, settings_, At(1), error), 1);
  CConvoyaData job;
  ASSERT_TRUE(job.Read(Path("batch/Convoya_20240102120001_0001.ini")));
  EXPECT_EQ(job.source, Path("src/seq"));
  EXPECT_EQ(job.sourceType, kBatchBmp);
  EXPECT_EQ(job.destination, Path("out/clip"));
  EXPECT_EQ(job.destinationType, kBatchBmp);
  EXPECT_EQ(job.fcvPath, Path("src/clip.fcv"));
  CConvBatParam fcv;
  ASSERT_TRUE(fcv.Read(job.fcvPath));
  EXPECT_EQ(fcv.imageType, "BW");
  EXPECT_EQ(fcv.bpc, 8);
  EXPECT_EQ(fcv.blockBeginTimes[0], CConvParam::kNoBeginTime);
}

TEST_F(BatchJobMaking, RefusalsLeaveNoFiles) {
  FakeDocument doc;
  doc.path = Path("src/clip.avi");
  int error = 0;
  doc.firstError = 77;
  EXPECT_EQ(ConvyFileMaker().MakeJob(doc, settings_, At(1), error), 0);
  EXPECT_EQ(error, 77);
  doc.firstError = 0;
  doc.secondError = 78;
  EXPECT_EQ(ConvyFileMaker().MakeJob(doc, settings_, At(1), error), 0);
  EXPECT_EQ(error, 78);
  doc.secondError = 0;

  // No batch folder, or one that others may write into.
  settings_.batchFolder = Path("missing");
  EXPECT_EQ(ConvyFileMaker().MakeJob(doc, settings_, At(1), error), 0);
  EXPECT_EQ(error, kErrNoBatchFolder);
  settings_.batchFolder = Path("batch");
  ::chmod(Path("batch").c_str(), 0777);
  EXPECT_EQ(ConvyFileMaker().MakeJob(doc, settings_, At(1), error), 0);
  EXPECT_EQ(error, kErrNoBatchFolder);
  ::chmod(Path("batch").c_str(), 0700);

  // A parameter file that cannot be written (a folder holds its name) fails the job.
  fs::create_directories(Path("src/clip.fcv"));
  EXPECT_EQ(ConvyFileMaker().MakeJob(doc, settings_, At(1), error), 0);
  EXPECT_EQ(error, kErrJobNotWritten);
  EXPECT_TRUE(fs::is_empty(Path("batch")));
  EXPECT_FALSE(fs::exists(Path("out/clip.avi")));
}

}  // namespace
}  // namespace pelmora
