#pragma once
// Section views that a converter owns. The factory builds the views a family's converter reads
// (FcPlay, FcFsz, FcDefect and the family's own) from the reader's section objects; the
// converter keeps them for its lifetime. WithViews<Fc> constructs the views before the
// converter's own bases, so the converter may read them from its constructor on.

#include <memory>
#include <utility>
#include <vector>

#include "jd_pkvd_fc/fc/FcSections.h"

namespace jd_pkvd_fc {

struct FcViewSet {
  FcSections sections;
  std::vector<std::shared_ptr<const void>> owned;

  template <class View>
  const View* Keep(std::unique_ptr<View> view) {
    const View* raw = view.get();
    owned.push_back(std::shared_ptr<const View>(std::move(view)));
    return raw;
  }
};

namespace detail {
struct ViewHolder {
  explicit ViewHolder(FcViewSet v) : views(std::move(v)) {}
  FcViewSet views;
};
}  // namespace detail

template <class Fc>
class WithViews final : private detail::ViewHolder, public Fc {
 public:
  template <class... Args>
  explicit WithViews(FcViewSet views, Args&&... args)
      : detail::ViewHolder(std::move(views)),
        Fc(detail::ViewHolder::views.sections, std::forward<Args>(args)...) {}
};

}  // namespace jd_pkvd_fc
