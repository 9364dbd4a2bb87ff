// Registry store texts: every value type, nested keys, escaped characters, an empty root.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("store",
               "TORMAVEX registry 1\nkey \"\"\nkey \"SOFTWARE\"\nkey \"SOFTWARE\\vey\\Quorvel\"\n"
               "  dword \"HumanErrorEnable\" 0x00000001\n  sz \"\" \"text with %22quotes%22 and %25\"\n"
               "  multi \"List\" \"first\" \"second\"\n  binary \"Blob\" 00ff10\n  hex(7) \"Odd\" 6100\n"
               "  qword \"Big\" 0x0123456789abcdef\n  expand \"Path\" \"%25HOME%25/x\"\n"
               "key \"CLSID\\{6B29FC40-CA47-1067-B31D-00DD010662DA}\"\n  sz \"\" \"/opt/lib.so\"\nend\n"),
      TextSeed("empty", "TORMAVEX registry 1\nkey \"\"\nend\n"),
  };
}
