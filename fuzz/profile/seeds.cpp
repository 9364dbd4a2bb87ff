// Ini texts in the shapes the suite's files take: sections of keys, comments, quoted and blank
// values, a repeated section and key, line ends of either kind, text before the first section.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("options.ini",
               "[General]\nLanguage=1041\nDataFolder=\"/home/user/Tormavex Data\"\n\n"
               "[View]\nZoom=100\nColor=0x0000FF\n; comment\n"),
      TextSeed("crlf.ini", "[Camera 1]\r\nIP=192.168.0.10\r\nName=  front  \r\n\r\n[Camera 2]\r\nIP=\r\n"),
      TextSeed("repeated.ini", "lead=1\n[A]\nk=1\nk=2\n[a]\nk=3\n[B]\n=empty key\nnovalue\n  [ C ]  \n x = y \n"),
      TextSeed("mixed.ini", "\xEF\xBB\xBF[Unicode]\nname=\xE6\x97\xA5\xE6\x9C\xAC\r\n[Open\nk=v\r[Next]\n"),
  };
}
