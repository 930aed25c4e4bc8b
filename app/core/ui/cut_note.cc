/*
 * Builds an Italian sentence from two counts and shows it just while some items are omitted.
 */
#include "core/ui/cut_note.h"

#include <utility>

namespace orvane {

CutNote::CutNote(const char* key, std::string items, Gender gender)
    : items_(std::move(items)), gender_(gender) {
  set_name(key);
  set_xalign(0);
  set_line_wrap(true);
  get_style_context()->add_class("dim-label");
  // A parent's show_all() would otherwise reveal the label, still empty, before update has run.
  set_no_show_all(true);
}

void CutNote::update(std::size_t shown, std::size_t omitted) {
  set_visible(omitted > 0);
  if (omitted == 0) return;
  const bool feminine = gender_ == Gender::feminine;
  set_text(std::string(feminine ? "Sono mostrate le prime " : "Sono mostrati i primi ") +
           std::to_string(shown) + " " + items_ + " su " + std::to_string(shown + omitted) + ".");
}

}  // namespace orvane
