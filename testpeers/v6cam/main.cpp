// v6cam: a V6 camera stand-in on this machine (v6cam --help).

#include "testpeers/v6cam/Program.h"

int main(int argc, char** argv) { return v6cam::RunProgram(argc, argv, v6cam::kV6Profile); }
