#pragma once
// The file names of downloaded scenes: the one rule every download target is named by, the
// "-N" sequence numbers found in the target folder, and duplicate marks within one plan.
// Paths use '/'. Searches for '_', '.' and '/' work on bytes; every byte of a multibyte
// character is at least 0x80, so they never match inside one.

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// The largest "-N" number; a download reaching it has used every number up.
inline constexpr int64_t kMaxSequenceNumber = 2147483647;

// Output type codes that decide the extension: the recorded file and the two AVI forms.
inline constexpr int kTypeRecordedFile = 5;
inline constexpr int kTypeAvi = 1;
inline constexpr int kTypeAviAlt = 11;

// Whether a type is written as a folder of images (every type but 1, 5 and 11).
bool IsImageSequenceType(int type);
// Appends ".avi" for types 1 and 11 and ".pkv" for type 5 to text; nothing otherwise.
void GetExtensionForType(int type, std::string& text);
std::string ExtensionForType(int type);

// The name without extension, without a final "-A" and, when it carries a non-zero number
// after its last "-N" (not at the start), without that "-N" part. CamA-N004-A.pkv -> CamA.
std::string NormalizeFileName(const std::string& name);
// A shown name turned back into a base: a three-character extension cut, a final "-A"
// removed, and a last "-N" followed by digits only (or nothing) cut.
std::string TrimFileNameSuffixes(const std::string& name);
// Removes only a "-A" right before the extension (or at the end without one).
std::string StripAutoSuffix(const std::string& name);
// prefix + "_" (when not empty) + the part after the name's first '_' (the whole name
// without one); oldPrefix gets the part before the first '_' (empty without one).
std::string ReplaceNamePrefix(const std::string& name, const std::string& prefix, std::string& oldPrefix);
// A drive named alone ("D:") becomes its root folder ("D:/"); any other folder stays as it is.
std::string NormalizeDriveFolder(const std::string& folder);
// The path with its extension replaced by (or, without one, extended with) "." + extension.
std::string ReplaceExtension(const std::string& path, const std::string& extension);
// folder + "/" + name + "." + extension.
std::string MakeFilePath(const std::string& folder, const std::string& name, const std::string& extension);
// Whether the regular file folder/name.extension exists.
bool FileExistsIn(const std::string& folder, const std::string& name, const std::string& extension);
// A name marked as a duplicate, keeping the prefix before the first '_':
// P_CamA.pkv -> P_(Dup)CamA.pkv -> P_(Dup2)CamA.pkv; CamA.pkv -> (Dup)CamA.pkv.
std::string MakeDuplicateName(const std::string& name);

// The numbers after stem of the regular files in the pattern's folder whose names match the
// pattern's last component ('*' for any text, letters compared without case). A name that
// contains exact (its '*' and a final "-A" removed) collects 0; otherwise the digits that
// follow the stem (upper-cased) up to the last '.' are collected, limited to
// kMaxSequenceNumber. A missing folder collects nothing.
void CollectFileNumbers(const std::string& pattern, const std::string& exact, const std::string& stem,
                        std::vector<int64_t>& numbers);
// The same over sub-folders; when nothing was collected, 0 for every matching sub-folder
// whose name contains exact.
void CollectFolderNumbers(const std::string& pattern, const std::string& exact, const std::string& stem,
                          std::vector<int64_t>& numbers);
// The name with its trailing digits replaced by the number after the largest found for that
// stem in folder ("%s%03ld"); the name unchanged when no such file exists.
// Scene005 with Scene005.pkv and Scene006.pkv present -> Scene007.
std::string NextNumberedName(const std::string& folder, const std::string& name, const std::string& extension);
// NextNumberedName when name and extension are both given, else empty.
std::string MakeUniqueFileName(const std::string& folder, const std::string& name, const std::string& extension);

// What a scene's file name is made of.
struct SceneNameFields {
  std::string sceneName;     // the camera's title; first part of every name
  int cameraNumber = 0;      // "-C%02d" when above 0
  int segment = 1;           // "-M%03d" when the camera has more than one segment
  int segmentCount = 1;
  bool automatic = false;    // names end in "-A"
  std::string fileName;      // the current file name (with extension for file types)
  std::string targetFolder;  // without a trailing '/'
};

// The scene name made safe as one path component: '/', '\' and control characters become
// '-', and a name of dots only has its dots replaced, so a name never leaves its folder.
std::string SafeNameComponent(const std::string& name);
// prefix + "_" (when not empty) + scene name + "-C%02d" + "-M%03d". P_CamA-C03-M002.
std::string MakeBaseName(const SceneNameFields& scene, const std::string& prefix);
// The current file name normalised, with prefix + "_" in front when the prefix is not empty.
std::string BaseNameFromFileName(const SceneNameFields& scene, const std::string& prefix);
// MakeBaseName when regenerate is set or the file name is empty, else BaseNameFromFileName.
std::string GetBaseName(const SceneNameFields& scene, const std::string& prefix, bool regenerate);
// base + "-N%03ld" (just "-N" for kMaxSequenceNumber, nothing for 0 or less) + "-A" for an
// automatic scene + the type's extension. P_CamA-C03-M002-N004-A.pkv.
std::string MakeFileName(const SceneNameFields& scene, int type, const std::string& prefix, int64_t sequence,
                         bool regenerate);
// The next "-N" number for the scene in its target folder: 0 when no earlier file, else the
// largest found + 1, kMaxSequenceNumber when that is used up.
int64_t NextSequenceNumber(const SceneNameFields& scene, int type, const std::string& prefix, bool regenerate);

struct DownloadTarget {
  std::string fileName;
  std::string filePath;  // folder/name, and folder/name/name for an image sequence
};
// The name (MakeFileName when renew is set or the file name is empty, else the current
// one) and path of a download. When the numbers are used up the digit-less "-N" name is
// marked as a duplicate until no file or folder of that name is in the folder, so the
// download never writes over the last one.
DownloadTarget MakeDownloadTarget(const SceneNameFields& scene, int type, const std::string& prefix,
                                  int64_t sequence, bool regenerate, bool renew);
// The first image of an image-sequence target: path + "_00000000" + extension.
std::string FirstImagePath(const std::string& sequencePath, const std::string& imageExtension);

}  // namespace pelmora
