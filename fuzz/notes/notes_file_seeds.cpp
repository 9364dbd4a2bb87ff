// Motion JPEG AVI files of the movie library's writer: one whose stream list carries a status
// chunk and a note chunk before a frame, and one without them.

#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "movie/Avi.h"
#include "movie/CstNote.h"
#include "platform/vfw/riff.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  namespace vfw = platform::vfw;
  movie::CstNote::Note note;
  note.ResetDefault();
  note.SetYear(2004);
  const movie::CstNote::Bytes n = note.Serialize();
  const movie::CstNote::Bytes status(movie::CstNote::kCstHeadSize + 12, 1);
  std::vector<uint8_t> block;
  vfw::AppendChunk(block, vfw::mmioFOURCC('C', 'S', 'T', 'S'), status.data(), static_cast<uint32_t>(status.size()));
  vfw::AppendChunk(block, vfw::mmioFOURCC('N', 'O', 'T', 'E'), n.data(), static_cast<uint32_t>(n.size()));
  std::vector<uint8_t> frame(16 * 8 * 3);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 3);
  std::vector<Seed> seeds;
  const std::string withNotes = fuzz::TempFolder() + "/seed-notes.avi";
  const std::string plain = fuzz::TempFolder() + "/seed-plain.avi";
  try {
    {
      movie::CMjpegAvi avi;
      if (avi.Create(withNotes, 0, 16, 8, 30, 7500, 1) == vfw::AVIERR_OK &&
          avi.WriteStreamData(vfw::kFccStrd, block.data(), static_cast<int32_t>(block.size())) == vfw::AVIERR_OK)
        avi.WriteDib(0, frame.data(), nullptr);
    }
    seeds.push_back({"notes.avi", fuzz::FileBytes(withNotes)});
    {
      movie::CMjpegAvi avi;
      avi.Create(plain, 0, 16, 8, 30, 7500, 1);
    }
    seeds.push_back({"plain.avi", fuzz::FileBytes(plain)});
  } catch (...) {
  }
  std::erase_if(seeds, [](const Seed& s) { return s.bytes.empty(); });
  return seeds;
}
