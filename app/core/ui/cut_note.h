// The line that says a list shows only its first items ("Sono mostrate le prime 1000 fonti
// su 100000."): muted and wrapping, read by screen readers like any other text, and hidden
// while nothing is left out.
#pragma once

#include <gtkmm.h>

#include <cstddef>
#include <string>

namespace orvane {

class CutNote : public Gtk::Label {
 public:
  enum class Gender { masculine, feminine };

  // `items` is the plural noun with any qualifier ("fonti", "argomenti di tendenza").
  CutNote(const char* key, std::string items, Gender gender);

  // `shown` items on display, `omitted` more that the list has.
  void update(std::size_t shown, std::size_t omitted);

 private:
  std::string items_;
  Gender gender_;
};

}  // namespace orvane
