// A label showing a moment as a text that ages with time ("5 min fa" by default), kept
// up to date by its window's minute tick while the label is mapped.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

#include "core/models/iso_time.h"

namespace orvane {

class MinuteTick;

class RelativeTimeLabel : public Gtk::Label {
 public:
  using Format = std::function<std::string(DateTime)>;

  // `format` gives the text of a moment at the current time.
  explicit RelativeTimeLabel(Format format = {});
  ~RelativeTimeLabel() override;

  // No moment: an empty text.
  void setMoment(std::optional<DateTime> moment);

 protected:
  void on_map() override;
  void on_unmap() override;

 private:
  void refresh();

  Format format_;
  std::optional<DateTime> moment_;
  MinuteTick* tick_ = nullptr;
};

}  // namespace orvane
