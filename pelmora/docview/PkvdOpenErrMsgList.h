#pragma once
// The messages recorded-file documents collect while opening: shown together, under a heading
// that names the conversion method, when the outermost open ends.

#include <string>
#include <vector>

class QWidget;

namespace pelmora {

class CPkvdOpenErrMsgList {
 public:
  // An empty text is not kept.
  void Add(const std::string& text) {
    if (!text.empty()) texts_.push_back(text);
  }
  // The heading followed, for each text in order, by "\n" and the text.
  std::string Join(const std::string& heading) const {
    std::string message = heading;
    for (const std::string& text : texts_) message += "\n" + text;
    return message;
  }
  void BuildMessage(const std::string& heading, std::string& text) const { text = Join(heading); }
  // The joined text in one OK box (warning icon, the caption given) owned by `owner`.
  void Show(QWidget* owner, const std::string& heading, const std::string& caption) const;

  bool empty() const { return texts_.empty(); }
  void clear() { texts_.clear(); }
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
};

}  // namespace pelmora
