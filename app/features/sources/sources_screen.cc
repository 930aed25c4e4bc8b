/*
 * Draws the controller's list and sends the user's actions back to it. Every change signal and
 * every filter choice ends in onSourcesChanged, which shows the loading or error view or passes
 * the list to showList; that filters it, updates the header and rebuilds the cards through rows_
 * and addCard. Actions never edit the shown list themselves: a removal goes to the controller, and
 * the cards follow when its signal arrives. One dialog at most is open, held in dialog_ until
 * closeDialog retires it.
 */
#include "features/sources/sources_screen.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/api/api_exception.h"
#include "core/async/spawn.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/ui/transient_messages.h"
#include "features/auth/auth_screen.h"
#include "features/sources/add_source_sheet.h"
#include "features/sources/remove_source_dialog.h"
#include "features/sources/sources_controller.h"
#include "features/sources/sources_routes.h"

namespace orvane {
namespace {

constexpr const char* kGenericError = "Impossibile caricare le fonti.";

std::string countText(std::size_t count) {
  return count == 1 ? "1 fonte configurata" : std::to_string(count) + " fonti configurate";
}

}  // namespace

// rows_ takes its scroll position from list_ during construction, so list_ must stay declared
// before rows_ in the class.
SourcesScreen::SourcesScreen(ServiceContainer& services)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      services_(services),
      sources_(services.get<SourcesController>()),
      errorView_("sources", "Impossibile caricare le fonti", [this] { spawn(sources_.refresh()); }),
      list_(*this, "sources_list", "sources_refreshing", [this] { return sources_.refresh(); }),
      filterBar_([this](TagChoice choice) { choose(std::move(choice)); }),
      emptyView_("sources_empty", icons::kRss, 48, "Nessuna fonte",
                 "Aggiungi un feed RSS, un subreddit o un canale per iniziare a costruire il tuo "
                 "feed."),
      rows_(list_.scrollPosition(), [this](std::size_t index) { addCard(index); }) {
  set_name("home_section_sources");
  get_style_context()->add_class("sources-screen");
  set_hexpand(true);
  set_vexpand(true);

  heading_.set_xalign(0);
  heading_.get_style_context()->add_class("title-text");
  count_.set_name("sources_count");
  count_.set_xalign(0);
  count_.get_style_context()->add_class("caption");
  count_.get_style_context()->add_class("dim-label");
  markHeading(heading_);
  headerTexts_.pack_start(heading_, Gtk::PACK_SHRINK);
  headerTexts_.pack_start(count_, Gtk::PACK_SHRINK);
  add_.set_name("sources_add_button");
  add_.set_label("Aggiungi");
  auto* plus = Gtk::make_managed<Gtk::Image>();
  plus->set_from_icon_name(icons::kAdd, Gtk::ICON_SIZE_BUTTON);
  add_.set_image(*plus);
  add_.set_always_show_image(true);
  add_.set_valign(Gtk::ALIGN_CENTER);
  add_.get_style_context()->add_class("suggested-action");
  add_.signal_clicked().connect([this] { openAddSheet(); });
  header_.pack_start(headerTexts_, Gtk::PACK_EXPAND_WIDGET);
  header_.pack_start(add_, Gtk::PACK_SHRINK);

  noResults_.set_name("sources_no_results");
  noResults_.set_margin_top(32);
  auto* filterOff = Gtk::make_managed<Gtk::Image>();
  filterOff->set_from_icon_name(icons::kFilterOff, Gtk::ICON_SIZE_DIALOG);
  filterOff->set_pixel_size(40);
  filterOff->get_style_context()->add_class("dim-label");
  // The icon is decoration; the label beside it already carries the message.
  hideFromScreenReaders(*filterOff);
  auto* noResultsText = Gtk::make_managed<Gtk::Label>("Nessuna fonte in questa selezione");
  noResultsText->get_style_context()->add_class("dim-label");
  noResults_.pack_start(*filterOff, Gtk::PACK_SHRINK);
  noResults_.pack_start(*noResultsText, Gtk::PACK_SHRINK);

  cards_.set_name("sources_cards");
  cards_.set_selection_mode(Gtk::SELECTION_NONE);
  cards_.get_style_context()->add_class("source-cards");
  cards_.signal_row_activated().connect([this](Gtk::ListBoxRow* row) {
    if (auto* card = dynamic_cast<SourceCard*>(row)) openEdit(card->source());
  });
  cards_.signal_set_focus_child().connect([this](Gtk::Widget* card) { onCardFocused(card); });

  content_.property_margin() = 16;
  content_.pack_start(header_, Gtk::PACK_SHRINK);
  content_.pack_start(cutNote_, Gtk::PACK_SHRINK);
  content_.pack_start(filterBar_, Gtk::PACK_SHRINK);
  content_.pack_start(emptyView_, Gtk::PACK_SHRINK);
  content_.pack_start(noResults_, Gtk::PACK_SHRINK);
  content_.pack_start(cards_, Gtk::PACK_SHRINK);
  clamp_.add(content_);
  list_.setContent(clamp_);

  status_.setError(errorView_);
  status_.setContent(list_);
  pack_start(status_, Gtk::PACK_EXPAND_WIDGET);

  // The signal reports later changes only, so the state the controller already has is drawn by
  // hand right after connecting.
  sourcesChanged_ = sources_.signalChanged().connect([this] { onSourcesChanged(); });
  onSourcesChanged();
}

SourcesScreen::~SourcesScreen() {
  // The controller is shared and its signal holds a lambda with this screen's pointer, so the
  // connection has to be cut here. Ending the lifetime tells a removal still waiting for its
  // answer not to touch the screen.
  sourcesChanged_.disconnect();
  lifetime_.end();
}

void SourcesScreen::onSourcesChanged() {
  const AsyncValue<std::vector<Source>>& value = sources_.value();
  // A pull keeps the list in view under its own ring.
  if (!showLoadingOrError(status_, value, errorView_, kGenericError, list_.refreshing())) return;
  showList(value.value());
  status_.showContent();
}

// Header, note and filter bar are refreshed on each call, the cards only when the filtered sources
// differ from shown_. The total includes sources that were not loaded: 1000 loaded and 20 omitted
// read as 1020.
void SourcesScreen::showList(const std::vector<Source>& all) {
  SourceSelection selection = selectSources(all, choice_);
  count_.set_text(countText(all.size() + sources_.omitted()));
  cutNote_.update(all.size(), sources_.omitted());
  filterBar_.set_visible(!selection.counts.empty());
  if (!selection.counts.empty()) filterBar_.show(selection);
  // Exactly one of these three is visible: no sources at all, sources but none let through by the
  // filter, or the cards.
  emptyView_.set_visible(all.empty());
  noResults_.set_visible(!all.empty() && selection.sources.empty());
  cards_.set_visible(!selection.sources.empty());
  if (selection.sources == shown_) return;
  shown_ = std::move(selection.sources);
  // Cards of unchanged sources stay (and keep the keyboard); the others are built anew,
  // as many as there were, so that the list keeps its length under the view.
  // The keyboard stays in the list: on its card, or on the one now in the removed one's place.
  Gtk::Widget* focus = window() != nullptr ? window()->get_focus() : nullptr;
  // The focused position has to be noted before the cards leave the list box, since a widget taken
  // out of its window cannot keep the focus.
  std::optional<std::size_t> focused;
  const SourceCard* focusedCard = nullptr;
  // The old cards stay owned here while they are out of the list box, so addCard can take them
  // back. cardWidgets_ must be empty before the rebuild because addCard appends to it.
  spareCards_ = std::move(cardWidgets_);
  cardWidgets_.clear();
  for (std::size_t i = 0; i < spareCards_.size(); ++i) {
    // The focus may be on the card itself or on a widget inside it.
    if (focus != nullptr &&
        (focus == spareCards_[i].get() || focus->is_ancestor(*spareCards_[i]))) {
      focused = i;
      focusedCard = spareCards_[i].get();
    }
    cards_.remove(*spareCards_[i]);
  }
  // Building runs through addCard, which moves each card it reuses out of spareCards_; what
  // remains there afterwards is dropped.
  rows_.reset(shown_.size(), spareCards_.size());
  // A card taken again left its place empty.
  const bool focusedKept = focused && !spareCards_[*focused];
  spareCards_.clear();
  if (!focused || cardWidgets_.empty()) return;
  // focusedCard is only compared as an address, and only if that card was reused, because
  // otherwise it has just been destroyed. With no match the old position is used, capped to the
  // last card: position 4 with 4 cards left gives 3.
  auto kept = std::find_if(cardWidgets_.begin(), cardWidgets_.end(), [&](const auto& card) {
    return focusedKept && card.get() == focusedCard;
  });
  if (kept == cardWidgets_.end())
    kept = cardWidgets_.begin() +
           static_cast<std::ptrdiff_t>(std::min(*focused, cardWidgets_.size() - 1));
  (*kept)->grab_focus();
}

// Must be called with indexes rising from 0 without gaps, since the card is appended and
// cardWidgets_[i] has to show shown_[i]. A spare card is reused only if its whole source is equal.
// Slots already taken are null and skipped, so two equal sources get two separate cards.
void SourcesScreen::addCard(std::size_t index) {
  const Source& source = shown_[index];
  auto same = std::find_if(spareCards_.begin(), spareCards_.end(),
                           [&](const auto& card) { return card && card->source() == source; });
  std::unique_ptr<SourceCard> card;
  if (same != spareCards_.end()) {
    card = std::move(*same);
  } else {
    card = std::make_unique<SourceCard>(
        source, [this](const Source& chosen) { openEdit(chosen); },
        [this](const Source& chosen) { confirmDelete(chosen); });
  }
  cards_.append(*card);
  card->show();
  cardWidgets_.push_back(std::move(card));
}

void SourcesScreen::onCardFocused(Gtk::Widget* card) {
  // Null means that the focus left the list; the last reported position then stands.
  if (card == nullptr) return;
  auto found = std::find_if(cardWidgets_.begin(), cardWidgets_.end(),
                            [card](const auto& built) { return built.get() == card; });
  if (found != cardWidgets_.end())
    rows_.focused(static_cast<std::size_t>(found - cardWidgets_.begin()));
}

// choice_ keeps what was tapped, even when selectSources falls back to all sources, so a chosen
// tag that vanishes applies again if it returns. Going through onSourcesChanged keeps a loading or
// error view in place.
void SourcesScreen::choose(TagChoice choice) {
  choice_ = std::move(choice);
  onSourcesChanged();
}

void SourcesScreen::openAddSheet() {
  Gtk::Window* parent = window();
  // A second dialog is refused while one is open, since presentDialog would replace and destroy
  // the first.
  if (parent == nullptr || dialog_) return;
  presentDialog(std::make_unique<AddSourceSheet>(*parent, services_, [this](bool added) {
    closeDialog();
    if (added && get_mapped()) services_.get<TransientMessages>().show("Fonte aggiunta");
  }));
}

void SourcesScreen::openEdit(const Source& source) {
  services_.get<Router>().push(routes::sourceEdit(source.id));
}

void SourcesScreen::confirmDelete(const Source& source) {
  Gtk::Window* parent = window();
  if (parent == nullptr || dialog_) return;
  // The id is copied because the answer comes later, when the card that owns `source` may have
  // been rebuilt.
  const std::int64_t id = source.id;
  presentDialog(std::make_unique<RemoveSourceDialog>(*parent, source.displayTitle(),
                                                     [this, id](std::optional<bool> answer) {
                                                       closeDialog();
                                                       // An empty answer and false both just close the
                                                       // question.
                                                       if (answer == true)
                                                         spawn(_remove(id, lifetime_.token()));
                                                     }));
}

// The token is a parameter so that it lives in the coroutine and can be read after the screen is
// gone. It is tested before get_mapped() for the same reason. A failure is caught here and becomes
// the message text, and a screen that is not on view shows no message.
Task<void> SourcesScreen::_remove(std::int64_t id, LifetimeToken alive) {
  std::string message = "Fonte rimossa";
  try {
    co_await sources_.remove(id);
  } catch (...) {
    message = apiMessageOr(std::current_exception(), kUnexpectedFailureMessage);
  }
  if (alive && get_mapped()) services_.get<TransientMessages>().show(message);
}

void SourcesScreen::presentDialog(std::unique_ptr<Gtk::Window> dialog) {
  dialog_ = std::move(dialog);
  dialog_->present();
}

void SourcesScreen::closeDialog() {
  // Called from the dialog's own signal: it is deleted once that is over.
  if (!dialog_) return;
  dialog_->hide();
  // Moving the dialog out leaves dialog_ null, which is what lets the next one open.
  closedDialogs_.retire(std::move(dialog_));
}

Gtk::Window* SourcesScreen::window() {
  return dynamic_cast<Gtk::Window*>(get_toplevel());
}

}  // namespace orvane
