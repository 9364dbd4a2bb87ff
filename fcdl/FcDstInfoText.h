#pragma once
// How an output writer gets its information-text builder without knowing the text classes:
// the conversion layer installs a provider that makes the builder of a form (plain, AVI or
// JPEG), and the writer owns what it makes. The builder binds whatever its text needs
// (recording header, parameter set, output information) when the provider makes it; the
// writer only asks it for the text of its own output.

#include <functional>
#include <memory>
#include <string>

namespace fcdl {

// Which builder a writer carries: AVI writers the AVI form, the JPEG writer the JPEG form,
// the other sequence writers the plain form.
enum class InfoTextForm { kPlain, kAvi, kJpeg };

class FcDstInfoTextBuilder {
 public:
  virtual ~FcDstInfoTextBuilder() = default;
  // The whole information text of an output with this extension ("avi", "tif", "bmp", "jpg").
  virtual std::string CreateText(const std::string& extension) = 0;
};

// Null (or an empty provider) means the writer carries no builder.
using FcDstInfoTextProvider = std::function<std::unique_ptr<FcDstInfoTextBuilder>(InfoTextForm)>;

}  // namespace fcdl
