// v5cam: a V5 (QV series) camera stand-in on this machine (v5cam --help). The same stand-in as
// v6cam, answering the QV search and as a "qv5 " camera.

#include "testpeers/v6cam/Program.h"

int main(int argc, char** argv) { return v6cam::RunProgram(argc, argv, v6cam::kV5Profile); }
