// The editor of one source ("/sources/:id/edit"): its custom name, tags and address,
// all sent in one update once "Salva" is pressed. The name field holds the name in use
// (the custom one, else the feed's own, which counts as no custom name). It edits the
// copy the sources list holds when it opens; without one it says "Fonte non trovata". A changed address is
// announced before saving, since the service then replaces the source. The service's
// messages for "custom_title", "tags" and "url" show under their fields, any other in
// the banner. After a save it goes back and tells "Fonte aggiornata".
//
// Keyboard: Enter in the name or address field saves when "Salva" is enabled; going
// back is the router's (the back button, Alt+Left, Escape).
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/models/source.h"
#include "core/ui/banners.h"
#include "core/ui/screen_top_bar.h"
#include "core/ui/width_clamp.h"
#include "features/auth/auth_form.h"
#include "features/sources/tag_input.h"

namespace orvane {

class Router;
class ServiceContainer;
class UserTags;

class SourceEditScreen : public Gtk::Box {
 public:
  static constexpr int kMaxWidth = 640;

  SourceEditScreen(ServiceContainer& services, std::int64_t id);
  ~SourceEditScreen() override;

  bool canSave() const;

 private:
  std::optional<std::string> customName() const;
  bool urlChanged() const;
  // Brings "Salva", the note and the busy state in line with the fields.
  void update();
  void onUserTagsChanged();
  void onTitleInsert(const Glib::ustring& text, int* position);
  void save();
  Task<void> _save(std::optional<std::string> name, std::vector<std::string> tags,
                   std::optional<std::string> url, LifetimeToken alive);
  void showFieldMessages(const std::optional<std::string>& title,
                         const std::optional<std::string>& tags,
                         const std::optional<std::string>& url);
  void setError(std::optional<std::string> error);

  ServiceContainer& services_;
  Router& router_;
  UserTags& userTags_;
  Lifetime lifetime_;
  sigc::connection userTagsChanged_;
  std::optional<Source> source_;
  std::vector<std::string> tags_;
  bool saving_ = false;

  ScreenTopBar topBar_;
  SubmitButton save_;
  Gtk::Label notFound_{"Fonte non trovata"};
  Gtk::ScrolledWindow scroller_;
  WidthClamp clamp_{kMaxWidth};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 12};
  FormField title_;
  Gtk::Box titleRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label titleCounter_;
  Gtk::Button resetTitle_{"Usa il nome originale"};
  TagInput tagInput_;
  Gtk::Label tagsError_;
  FormField url_;
  Gtk::Box urlNote_{Gtk::ORIENTATION_HORIZONTAL, 8};
  ErrorBanner errorBanner_{""};
};

}  // namespace orvane
