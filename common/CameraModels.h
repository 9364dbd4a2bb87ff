#pragma once
// The vocabulary of camera device-type codes: the code-to-model-name table and the display
// texts of a model. A code's first two letters name the series ("jd"/"jh" JD, "qv" QV,
// "wk" WK), its third the model letter and its fourth the generation digit; some codes carry
// a trailing blank ("qv1 ").

#include <string>

namespace pelmora {

// The model tables: the main program's, and the smaller one of the download diagnostician,
// which writes the ZR models with their long codes ("jdzr3" for ZR-3) and knows neither the
// short ZR codes nor the later QV, head and WK models.
enum class CameraModelSet { kMain, kDiagnostician };

struct CameraModelRow {
  const char* code;               // the main program's code
  const char* modelName;
  const char* diagnosticianCode;  // the diagnostician's code; null when it lacks the model
};

// The model code table in search order, ended by a row of empty texts.
const CameraModelRow* CameraModelTable();

// Model name of the first row whose code, trimmed, equals the trimmed text; else the trimmed
// text.
std::string ModelNameFromCode(const std::string& code, CameraModelSet set = CameraModelSet::kMain);
// Code (untrimmed, "qv1 " keeps its blank) of the first row whose model name equals the
// trimmed text; else the trimmed text.
std::string CodeFromModelName(const std::string& modelName,
                              CameraModelSet set = CameraModelSet::kMain);
// Fourth character "5" and third "u", "p" or "q".
bool IsZr5UnitCode(const std::string& code);
// IsZr5UnitCode, or third character "r".
bool IsZrCode(const std::string& code);
// Display texts of a model: for document titles and properties, and for texts drawn on
// frames. A code that matches no rule comes back unchanged.
std::string GetCameraModelText(const std::string& code);
std::string GetCameraModelTextHyphen(const std::string& code);

// The same look-ups under the names the program's parts call them by.
inline std::string ModelNameOfCode(const std::string& code, CameraModelSet set = CameraModelSet::kMain) {
  return ModelNameFromCode(code, set);
}
inline std::string DeviceCodeToModelName(const std::string& code) { return ModelNameFromCode(code); }
inline std::string GetModelNameOfCode(const std::string& code) { return ModelNameFromCode(code); }
inline std::string HeadTypeDisplayName(const std::string& code) { return ModelNameFromCode(code); }
inline std::string CodeOfModelName(const std::string& name, CameraModelSet set = CameraModelSet::kMain) {
  return CodeFromModelName(name, set);
}
inline std::string ModelNameToDeviceCode(const std::string& name) { return CodeFromModelName(name); }
inline std::string GetCodeOfModelName(const std::string& name) { return CodeFromModelName(name); }
inline bool IsJdUnitCode(const std::string& code) { return IsZr5UnitCode(code); }
inline bool IsJdUnitOrZrCode(const std::string& code) { return IsZrCode(code); }

// Copy without white space at either end.
std::string TrimText(const std::string& text);

}  // namespace pelmora
