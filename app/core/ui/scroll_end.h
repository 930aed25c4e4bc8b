// Where a scrolled list stands against its end: the lists that page load their next page
// when less than kLoadMoreDistance pixels remain below the visible part.
#pragma once

#include <gtkmm/adjustment.h>

#include <algorithm>

namespace orvane {

inline constexpr int kLoadMoreDistance = 600;

inline bool nearTheEnd(const Glib::RefPtr<Gtk::Adjustment>& position) {
  const double left =
      std::max(0.0, position->get_upper() - position->get_page_size() - position->get_value());
  return left < kLoadMoreDistance;
}

}  // namespace orvane
