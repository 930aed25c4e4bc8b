/*
 * Runs the dialog that adds a source in two steps: an address is previewed first, and only a
 * successful preview opens the name and tag fields and allows submitting. Handlers change the
 * state (preview_, previewing_, submitting_) and then call update(), which derives the widgets'
 * visibility and sensitivity from it. Editing the address drops the preview, so what is submitted
 * belongs to the address shown. Both requests run as coroutines that check a lifetime token before
 * touching the sheet again. finish() is the single way out and reports whether a source was added.
 */
#include "features/sources/add_source_sheet.h"

#include <algorithm>

#include "build_config.h"
#include "core/api/api_exception.h"
#include "core/async/spawn.h"
#include "core/service_container.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/ui/image_loader.h"
#include "features/auth/auth_screen.h"
#include "features/sources/sources_controller.h"
#include "features/sources/sources_repository.h"
#include "text/unicode_text.h"

namespace orvane {

// Returns the message to show, or none when the address is acceptable. White space around it is
// ignored, so a field holding only blanks counts as empty.
std::optional<std::string> validateSourceUrl(const std::string& value) {
  const std::string text = trimWhiteSpace(value);
  if (text.empty()) return "Inserisci l'URL della fonte";
  if (!isValidSourceInput(text)) return "Inserisci un URL o un indirizzo valido";
  return std::nullopt;
}

std::string hackerNewsBridgeAddress() {
  return std::string("https://") + buildConfig::rssBridgeHost;
}

AddSourceSheet::AddSourceSheet(Gtk::Window& parent, ServiceContainer& services, OnClosed onClosed)
    : Gtk::Dialog("Aggiungi una fonte", parent, true),
      services_(services),
      onClosed_(std::move(onClosed)),
      url_("add_source_url", "URL o indirizzo", icons::kLink),
      name_("add_source_name", "Nome (opzionale)", icons::kAccount),
      tagInput_("add_source_tags", "Tag (opzionali)",
                [this](std::vector<std::string> tags) {
                  // The sheet holds the tags: the input proposes a new list, and it is handed back
                  // so that the input shows what will be submitted.
                  tags_ = std::move(tags);
                  tagInput_.setTags(tags_);
                }),
      submit_("add_source_submit", "Aggiungi fonte") {
  set_name("add_source_sheet");
  get_style_context()->add_class("add-source-sheet");
  set_default_size(560, -1);

  title_.set_xalign(0);
  title_.get_style_context()->add_class("title-text");
  markHeading(title_);
  intro_.set_text(
      "Incolla il sito, il feed RSS, un subreddit, un profilo Mastodon o un canale YouTube: il "
      "tipo viene riconosciuto automaticamente.");
  intro_.set_xalign(0);
  intro_.set_line_wrap(true);
  intro_.get_style_context()->add_class("dim-label");

  Gtk::Entry& url = url_.entry();
  url.set_placeholder_text("https://www.example.com/feed.xml");
  url.set_input_purpose(Gtk::INPUT_PURPOSE_URL);
  url.set_input_hints(Gtk::INPUT_HINT_NO_SPELLCHECK | Gtk::INPUT_HINT_NO_EMOJI);
  url.signal_changed().connect([this] { onAddressChanged(); });
  url.signal_activate().connect([this] { onEnter(); });

  auto* suggestionsLabel = Gtk::make_managed<Gtk::Label>("Suggerimenti");
  suggestionsLabel->get_style_context()->add_class("dim-label");
  suggestionsLabel->get_style_context()->add_class("caption");
  suggestions_.pack_start(*suggestionsLabel, Gtk::PACK_SHRINK);
  const std::string bridge = hackerNewsBridgeAddress();
  suggestionChip("add_source_suggestion_hn_frontpage", "Hacker News · prima pagina",
                 bridge + "/frontpage");
  suggestionChip("add_source_suggestion_hn_top", "Hacker News · solo i più votati",
                 bridge + "/frontpage?points=100");

  previewButton_.set_name("add_source_preview_button");
  previewButton_.set_halign(Gtk::ALIGN_START);
  previewIcon_.set_from_icon_name(icons::kVisibility, Gtk::ICON_SIZE_BUTTON);
  previewContent_.pack_start(previewIcon_, Gtk::PACK_SHRINK);
  previewContent_.pack_start(previewRing_, Gtk::PACK_SHRINK);
  previewContent_.pack_start(previewLabel_, Gtk::PACK_SHRINK);
  previewButton_.add(previewContent_);
  previewButton_.signal_clicked().connect([this] { runPreview(); });
  // Like the error banner below, the ring must stay hidden through show_all_children(); update()
  // shows it only while a preview runs.
  previewRing_.set_no_show_all(true);

  name_.entry().set_placeholder_text("Vuoto = titolo del feed");
  name_.entry().signal_activate().connect([this] { submit(); });
  // Children packed at the end stack upwards from the bottom, so the tags, packed first, lie below
  // the name. The start stays free for the preview card.
  previewSection_.pack_end(tagInput_, Gtk::PACK_SHRINK);
  previewSection_.pack_end(name_, Gtk::PACK_SHRINK);

  errorBanner_.set_no_show_all(true);

  cancel_.set_name("add_source_cancel");
  cancel_.signal_clicked().connect([this] { finish(false); });
  submit_.signal_clicked().connect([this] { submit(); });
  buttons_.set_homogeneous(true);
  buttons_.pack_start(cancel_, Gtk::PACK_EXPAND_WIDGET);
  buttons_.pack_start(submit_, Gtk::PACK_EXPAND_WIDGET);

  column_.property_margin() = 24;
  // Must follow the line above, which sets all four margins.
  column_.set_margin_bottom(8);
  column_.pack_start(title_, Gtk::PACK_SHRINK);
  column_.pack_start(intro_, Gtk::PACK_SHRINK);
  column_.pack_start(url_, Gtk::PACK_SHRINK);
  column_.pack_start(suggestions_, Gtk::PACK_SHRINK);
  column_.pack_start(previewButton_, Gtk::PACK_SHRINK);
  column_.pack_start(previewSection_, Gtk::PACK_SHRINK);
  column_.pack_start(errorBanner_, Gtk::PACK_SHRINK);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_propagate_natural_height(true);
  scroller_.add(column_);
  // As tall as what it shows, up to kMaxContentHeight (past that it scrolls): it grows
  // when the preview comes and shrinks back when it goes.
  column_.signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    int minimum = 0;
    int natural = 0;
    column_.get_preferred_height_for_width(allocation.get_width(), minimum, natural);
    const int height = std::min(natural, kMaxContentHeight);
    // Changing the minimum height causes another allocation, which comes back here; stopping when
    // the height already matches ends that loop.
    if (height == scroller_.get_min_content_height()) return;
    scroller_.set_min_content_height(height);
    // A height of 1 is less than the content needs, so GTK raises it to the window's minimum. That
    // is how the window shrinks as well as grows.
    resize(get_width(), 1);
  });
  get_content_area()->pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  // The buttons stay in view below what scrolls.
  buttons_.property_margin() = 24;
  buttons_.set_margin_top(8);
  get_content_area()->pack_start(buttons_, Gtk::PACK_SHRINK);

  // Escape and the window's close button: a cancel, unless a request runs.
  signal_response().connect([this](int) {
    if (!busy()) finish(false);
  });
  show_all_children();
  // Needs the widgets already shown: it hides the ones that the starting state, with no preview,
  // has no use for.
  update();
  url.grab_focus();
}

AddSourceSheet::~AddSourceSheet() {
  lifetime_.end();
}

Gtk::Button& AddSourceSheet::suggestionChip(const std::string& key, const std::string& label,
                                            const std::string& address) {
  // The vector owns the chips while the box only displays them; update() goes through the vector
  // to disable them during a request.
  auto chip = std::make_unique<Gtk::Button>(label);
  chip->set_name(key);
  chip->get_style_context()->add_class("chip");
  chip->get_style_context()->add_class("small-chip");
  chip->signal_clicked().connect([this, address] { applySuggestion(address); });
  suggestions_.pack_start(*chip, Gtk::PACK_SHRINK);
  suggestionChips_.push_back(std::move(chip));
  return *suggestionChips_.back();
}

void AddSourceSheet::onAddressChanged() {
  // Only the first edit after a preview has work to do; further typing finds nothing to drop.
  if (!preview_) return;
  preview_.reset();
  update();
}

// Enter goes on with whichever step is next: the preview while there is none, then the submission.
void AddSourceSheet::onEnter() {
  if (preview_) {
    submit();
  } else {
    runPreview();
  }
}

void AddSourceSheet::applySuggestion(const std::string& address) {
  if (busy()) return;
  url_.entry().set_text(address);  // drops the preview
  // A position of -1 puts the cursor after the last character.
  url_.entry().set_position(-1);
  runPreview();
}

void AddSourceSheet::runPreview() {
  if (previewing_) return;
  // An old failure is cleared even when the check below then refuses the address, so that the
  // banner does not stay beside the field's own message.
  setError(std::nullopt);
  const std::string address = url_.text();
  if (!url_.showCheck(validateSourceUrl(address))) return;
  previewing_ = true;
  // The address field is insensitive meanwhile, and loses the keyboard.
  focusToName_ = url_.entry().is_focus();
  update();
  // The check ignores the white space around the address, so it is removed here before the
  // request.
  spawn(_preview(trimWhiteSpace(address), lifetime_.token()));
}

Task<void> AddSourceSheet::_preview(std::string address, LifetimeToken alive) {
  std::optional<SourcePreview> found;
  std::string failure;
  try {
    found = co_await services_.get<SourcesRepository>().preview(std::move(address));
  } catch (...) {
    failure = apiMessageOr(std::current_exception(), kUnexpectedFailureMessage);
  }
  // The sheet may have been destroyed during the request; up to here only locals hold the outcome.
  if (!alive) co_return;
  previewing_ = false;
  if (found) {
    preview_ = std::move(found);
    previewCard_ = std::make_unique<PreviewCard>(services_.get<ImageLoader>(), *preview_);
    previewSection_.pack_start(*previewCard_, Gtk::PACK_SHRINK);
    // Puts the card first among the section's children.
    previewSection_.reorder_child(*previewCard_, 0);
    previewCard_->show();
  } else {
    setError(failure);
  }
  update();
  // Has to follow update(), which makes the fields sensitive again, since an insensitive widget
  // cannot take the keyboard. A found preview moves on to the name; a failure goes back to the
  // address for correction.
  if (focusToName_) (preview_ ? name_.entry() : url_.entry()).grab_focus();
}

void AddSourceSheet::submit() {
  // Enter in the name field arrives here without passing through the button, so the button's
  // insensitivity alone would not keep out a second submission or one without a preview.
  if (submitting_ || !preview_ || previewing_) return;
  setError(std::nullopt);
  submitting_ = true;
  update();
  std::optional<std::string> name = trimWhiteSpace(name_.text());
  // A name left blank is sent as none, not as an empty string; the field's placeholder promises
  // the feed's title for it.
  if (name->empty()) name.reset();
  // Preview and tags are passed as copies, so the request does not depend on the sheet's members
  // while it runs.
  spawn(_submit(*preview_, std::move(name), tags_, lifetime_.token()));
}

Task<void> AddSourceSheet::_submit(SourcePreview preview, std::optional<std::string> name,
                                   std::vector<std::string> tags, LifetimeToken alive) {
  std::string failure;
  try {
    co_await services_.get<SourcesController>().add(preview.url, preview.type, std::move(name),
                                                    std::move(tags));
  } catch (...) {
    failure = apiMessageOr(std::current_exception(), kUnexpectedFailureMessage);
  }
  if (!alive) co_return;
  submitting_ = false;
  // An empty text means that nothing was thrown. On failure the preview, name and tags are kept,
  // so the user can submit again.
  if (failure.empty()) {
    finish(true);
    co_return;
  }
  setError(failure);
  update();
}

void AddSourceSheet::finish(bool added) {
  if (closed_) return;
  // Set before hide() and the callback, so that a response or click arriving meanwhile cannot
  // report a second time.
  closed_ = true;
  hide();
  if (onClosed_) onClosed_(added);
}

void AddSourceSheet::setError(std::optional<std::string> error) {
  errorBanner_.setMessage(error.value_or(""));
  errorBanner_.set_visible(error.has_value());
}

// Can be called after any change of state, as it works everything out afresh rather than switching
// single widgets. It also drops a card whose preview is gone, taking it out of the section before
// destroying it.
void AddSourceSheet::update() {
  const bool idle = !busy();
  // The preview card belongs to the preview it shows.
  if (!preview_ && previewCard_) {
    previewSection_.remove(*previewCard_);
    previewCard_.reset();
  }
  url_.entry().set_sensitive(idle);
  for (auto& chip : suggestionChips_) chip->set_sensitive(idle);
  previewButton_.set_visible(!preview_);
  previewButton_.set_sensitive(idle);
  previewIcon_.set_visible(!previewing_);
  previewRing_.set_visible(previewing_);
  previewLabel_.set_text(previewing_ ? "Anteprima…" : "Anteprima");
  setAccessibleName(previewButton_, previewLabel_.get_text());
  previewSection_.set_visible(preview_.has_value());
  name_.entry().set_sensitive(idle);
  tagInput_.setEnabled(idle);
  cancel_.set_sensitive(idle);
  submit_.setBusy(submitting_);
  // Submitting needs both a preview and no running request, while the fields above need only the
  // latter.
  submit_.set_sensitive(idle && preview_.has_value());
}

}  // namespace orvane
