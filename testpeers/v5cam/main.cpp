// v5cam: a V5 (QV series) camera stand-in on this machine (v5cam --help). The same stand-in as
// v6cam, answering the QV search and as a "qv5 " camera, recording QV recordings.

#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/Program.h"

int main(int argc, char** argv) {
  v6cam::Profile profile = v6cam::kV5Profile;
  profile.recording = v5cam::BuildQvFile;
  return v6cam::RunProgram(argc, argv, profile);
}
