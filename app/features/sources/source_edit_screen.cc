/*
 * Edits one source as a draft held in the fields and in tags_, compared against source_, the copy
 * taken at construction. Edits run update(), which asks canSave() whether anything differs and
 * sets the controls to match. save() checks the draft, marks the screen busy and starts _save(),
 * which sends it and then either goes back or shows what failed. Without a source the fields are
 * never packed and saving stays off. The destructor ends the lifetime whose token _save() tests
 * after its wait.
 */
#include "features/sources/source_edit_screen.h"

#include <algorithm>

#include "core/api/api_exception.h"
#include "core/async/spawn.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/ui/transient_messages.h"
#include "features/auth/auth_screen.h"
#include "features/sources/sources_controller.h"
#include "features/sources/user_tags.h"
#include "text/field_limits.h"
#include "text/unicode_text.h"

namespace orvane {

namespace {

// Returns a copy, so later changes of the list do not reach the editor. None means the list has no
// value at the moment or holds no such id.
std::optional<Source> findSource(SourcesController& sources, std::int64_t id) {
  const std::vector<Source>* list = sources.value().valueOrNull();
  if (list == nullptr) return std::nullopt;
  auto found = std::find_if(list->begin(), list->end(),
                            [id](const Source& source) { return source.id == id; });
  if (found == list->end()) return std::nullopt;
  return *found;
}

// The first message the service gave for `field`, if any.
std::optional<std::string> fieldError(const ApiException& failure, const std::string& field) {
  if (!failure.fields()) return std::nullopt;
  auto found = failure.fields()->find(field);
  // An empty list or an empty first message counts as no message, so _save() can fall back on the
  // general one instead of showing a blank line.
  if (found == failure.fields()->end() || found->second.empty() || found->second.front().empty())
    return std::nullopt;
  return found->second.front();
}

}  // namespace

SourceEditScreen::SourceEditScreen(ServiceContainer& services, std::int64_t id)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      services_(services),
      router_(services.get<Router>()),
      userTags_(services.get<UserTags>()),
      source_(findSource(services.get<SourcesController>(), id)),
      topBar_("Modifica fonte", [this] { router_.back(); }),
      save_("source_edit_save", "Salva"),
      title_("source_edit_title", "Nome", icons::kEdit),
      tagInput_("source_edit_tags", "Tag",
                [this](std::vector<std::string> tags) {
                  // tags_ is what gets compared and sent, so it is set first and then written back
                  // to the input. The service's message was about the old tags and goes.
                  tags_ = std::move(tags);
                  tagInput_.setTags(tags_);
                  tagsError_.hide();
                  update();
                }),
      url_("source_edit_url", "Indirizzo", icons::kLink) {
  set_name("source_edit_screen");
  get_style_context()->add_class("source-edit-screen");
  save_.set_valign(Gtk::ALIGN_CENTER);
  save_.set_margin_end(12);
  save_.signal_clicked().connect([this] { save(); });
  topBar_.pack_end(save_, Gtk::PACK_SHRINK);
  pack_start(topBar_, Gtk::PACK_SHRINK);

  // No field is filled or connected here; update() disables "Salva" and returns before it reaches
  // them.
  if (!source_) {
    notFound_.set_name("source_edit_not_found");
    notFound_.set_halign(Gtk::ALIGN_CENTER);
    notFound_.set_valign(Gtk::ALIGN_CENTER);
    pack_start(notFound_, Gtk::PACK_EXPAND_WIDGET);
    show_all_children();
    update();
    return;
  }
  tags_ = source_->tags;

  Gtk::Entry& title = title_.entry();
  // The name in use is the field's text, so that the field never looks empty.
  title.set_text(source_->customTitle.value_or(source_->title.value_or("")));
  title.set_placeholder_text(source_->title.value_or(source_->url));
  // The false runs this handler before GTK's own insertion, which it can then stop. It is
  // connected after set_text() so that a loaded name of any length gets in.
  title.signal_insert_text().connect(
      [this](const Glib::ustring& text, int* position) { onTitleInsert(text, position); }, false);
  title.signal_changed().connect([this] { update(); });
  title.signal_activate().connect([this] { save(); });
  titleCounter_.set_name("source_edit_title_counter");
  titleCounter_.get_style_context()->add_class("caption");
  titleCounter_.get_style_context()->add_class("dim-label");
  titleCounter_.set_xalign(1);
  resetTitle_.set_name("source_edit_reset_title");
  resetTitle_.set_relief(Gtk::RELIEF_NONE);
  resetTitle_.signal_clicked().connect([this] {
    title_.entry().set_text(source_->title.value_or(""));
    title_.showCheck(std::nullopt);
  });
  titleRow_.pack_start(resetTitle_, Gtk::PACK_SHRINK);
  titleRow_.pack_end(titleCounter_, Gtk::PACK_SHRINK);

  tagInput_.setTags(tags_);
  tagsError_.set_name("source_edit_tags_service_error");
  tagsError_.set_xalign(0);
  tagsError_.set_line_wrap(true);
  tagsError_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  tagsError_.get_style_context()->add_class("caption");
  tagsError_.get_style_context()->add_class("error-text");
  // Keeps show_all_children() below from revealing the empty message; showFieldMessages() sets its
  // visibility.
  tagsError_.set_no_show_all(true);

  Gtk::Entry& url = url_.entry();
  url.set_text(source_->url);
  url.set_input_purpose(Gtk::INPUT_PURPOSE_URL);
  url.set_input_hints(Gtk::INPUT_HINT_NO_SPELLCHECK | Gtk::INPUT_HINT_NO_EMOJI);
  url.signal_changed().connect([this] { update(); });
  url.signal_activate().connect([this] { save(); });

  urlNote_.set_name("source_edit_url_note");
  urlNote_.get_style_context()->add_class("banner");
  urlNote_.get_style_context()->add_class("source-url-note");
  auto* swap = Gtk::make_managed<Gtk::Image>();
  swap->set_from_icon_name(icons::kSwap, Gtk::ICON_SIZE_BUTTON);
  hideFromScreenReaders(*swap);
  auto* note = Gtk::make_managed<Gtk::Label>("La fonte verrà sostituita con il nuovo indirizzo");
  note->set_xalign(0);
  note->set_line_wrap(true);
  urlNote_.pack_start(*swap, Gtk::PACK_SHRINK);
  urlNote_.pack_start(*note, Gtk::PACK_EXPAND_WIDGET);
  urlNote_.show_all_children();
  urlNote_.set_no_show_all(true);
  errorBanner_.set_no_show_all(true);

  column_.property_margin() = 16;
  column_.pack_start(title_, Gtk::PACK_SHRINK);
  column_.pack_start(titleRow_, Gtk::PACK_SHRINK);
  column_.pack_start(tagInput_, Gtk::PACK_SHRINK);
  column_.pack_start(tagsError_, Gtk::PACK_SHRINK);
  column_.pack_start(url_, Gtk::PACK_SHRINK);
  column_.pack_start(urlNote_, Gtk::PACK_SHRINK);
  column_.pack_start(errorBanner_, Gtk::PACK_SHRINK);
  clamp_.add(column_);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(clamp_);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();

  userTagsChanged_ = userTags_.signalChanged().connect([this] { onUserTagsChanged(); });
  // The signal tells only of later changes, so the tags already there are read once now.
  onUserTagsChanged();
  update();
}

// userTags_ is only referenced and may outlive the screen, so its signal must be cut; ending the
// lifetime makes a running _save() stop before it touches members again.
SourceEditScreen::~SourceEditScreen() {
  userTagsChanged_.disconnect();
  lifetime_.end();
}

// Needs a source. " News " gives "News", or none if the feed's title is "News"; a cleared field
// gives none too, which stands for no custom name.
std::optional<std::string> SourceEditScreen::customName() const {
  std::string name = trimWhiteSpace(title_.text());
  // The feed's own name is no name of the user's.
  if (name.empty() || name == source_->title) return std::nullopt;
  return name;
}

bool SourceEditScreen::urlChanged() const {
  return source_ && trimWhiteSpace(url_.text()) != source_->url;
}

// The source is tested first because customName() reads it. Tags are compared in order, so the
// same tags rearranged count as a change.
bool SourceEditScreen::canSave() const {
  if (!source_ || saving_) return false;
  return customName() != source_->customTitle || tags_ != source_->tags || urlChanged();
}

void SourceEditScreen::update() {
  save_.setBusy(saving_);
  save_.set_sensitive(canSave());
  if (!source_) return;
  // Locked fields keep the text equal to what is being sent.
  const bool idle = !saving_;
  title_.entry().set_sensitive(idle);
  resetTitle_.set_sensitive(idle);
  tagInput_.setEnabled(idle);
  url_.entry().set_sensitive(idle);
  titleCounter_.set_text(std::to_string(utf16Length(title_.text())) + "/" +
                         std::to_string(kMaxSourceTitleLength));
  urlNote_.set_visible(urlChanged());
}

void SourceEditScreen::onUserTagsChanged() {
  std::vector<std::string> suggestions;
  if (const std::vector<TagCount>* tags = userTags_.value().valueOrNull()) {
    for (const TagCount& tag : *tags) suggestions.push_back(tag.tag);
  }
  tagInput_.setSuggestions(std::move(suggestions));
}

// Inserted text is taken whole or not at all: with a limit of 255 and 250 in the field, 5 more fit
// and 6 are refused.
void SourceEditScreen::onTitleInsert(const Glib::ustring& text, int*) {
  // Typing stops at the limit; a longer name from the service stays as it came.
  if (utf16Length(title_.text()) + utf16Length(text.raw()) > kMaxSourceTitleLength)
    title_.entry().signal_insert_text().emission_stop();
}

void SourceEditScreen::save() {
  // Enter in a field comes here as well, past the button's disabled state, so the check is
  // repeated.
  if (!source_ || saving_ || !canSave()) return;
  setError(std::nullopt);
  showFieldMessages(std::nullopt, std::nullopt, std::nullopt);
  // Still needed because a name loaded from the service skips the insertion limit.
  if (utf16Length(trimWhiteSpace(title_.text())) > kMaxSourceTitleLength) {
    title_.showCheck("Il nome può contenere al massimo 255 caratteri.");
    return;
  }
  const bool changedUrl = urlChanged();
  const std::string url = trimWhiteSpace(url_.text());
  // Only a changed address is checked, so an old one that would not pass does not block a new name
  // or tags.
  if (changedUrl && !isValidSourceInput(url)) {
    url_.showCheck("Inserisci un URL o un indirizzo valido");
    return;
  }
  // Set before the task starts, so a second Enter returns at the top.
  saving_ = true;
  update();
  spawn(_save(customName(), tags_, changedUrl ? std::optional(url) : std::nullopt,
              lifetime_.token()));
}

// The arguments are taken by value because the task may outlast save() and its locals.
Task<void> SourceEditScreen::_save(std::optional<std::string> name, std::vector<std::string> tags,
                                   std::optional<std::string> url, LifetimeToken alive) {
  std::optional<std::string> failure;
  std::optional<std::string> titleError;
  std::optional<std::string> tagsError;
  std::optional<std::string> urlError;
  try {
    co_await services_.get<SourcesController>().updateSource(source_->id, std::move(name),
                                                             std::move(tags), std::move(url));
  } catch (const ApiException& error) {
    titleError = fieldError(error, "custom_title");
    tagsError = fieldError(error, "tags");
    urlError = fieldError(error, "url");
    // The banner is used only when no field has a message of its own.
    if (!titleError && !tagsError && !urlError) failure = error.message();
  } catch (...) {
    failure = kUnexpectedFailureMessage;
  }
  // The screen may be gone after the wait; from here members are used only if the token still
  // holds.
  if (!alive) co_return;
  saving_ = false;
  if (!failure && !titleError && !tagsError && !urlError) {
    // Going back ends this screen: only locals from here on.
    TransientMessages& messages = services_.get<TransientMessages>();
    router_.back();
    messages.show("Fonte aggiornata");
    co_return;
  }
  // None clears a message, so leftovers of the previous try go too; the fields keep their text and
  // update() unlocks them.
  showFieldMessages(titleError, tagsError, urlError);
  setError(failure);
  update();
}

void SourceEditScreen::showFieldMessages(const std::optional<std::string>& title,
                                         const std::optional<std::string>& tags,
                                         const std::optional<std::string>& url) {
  title_.showCheck(title);
  url_.showCheck(url);
  tagsError_.set_text(tags.value_or(""));
  tagsError_.set_visible(tags.has_value());
}

void SourceEditScreen::setError(std::optional<std::string> error) {
  errorBanner_.setMessage(error.value_or(""));
  errorBanner_.set_visible(error.has_value());
}

}  // namespace orvane
