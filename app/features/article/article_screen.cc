/*
 * Hosts one article, with the controller's change signal driving onStateChanged(), which chooses
 * between the loading ring, the error view and the column. Buttons and shortcuts call the
 * controller or links_ rather than editing the column. The column is created with the first
 * article and reused for later ones. Scrolling by keys, jumping to a link's target and jumping
 * back all end in scrollTo(), which keeps the position in range. The read button stands apart: it
 * follows shownRead_, not the controller's state.
 */
#include "features/article/article_screen.h"

#include <algorithm>

#include "core/async/spawn.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/icons.h"
#include "core/ui/transient_messages.h"
#include "features/article/article_column.h"
#include "features/article/reader_widgets.h"
#include "features/feed/feed_controller.h"
#include "features/feed/feed_read_marks.h"

namespace orvane {

ArticleScreen::ArticleScreen(ServiceContainer& services, std::int64_t id)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      services_(services),
      router_(services.get<Router>()),
      reader_(services, id),
      links_(services),
      topBar_("", [this] { router_.back(); }),
      error_(
          "article", "Impossibile aprire l'articolo", [this] { spawn(reader_.load()); },
          icons::kArticle),
      shortcuts_(*this,
                 {.larger = [this] { reader_.changeTextScale(+0.1); },
                  .smaller = [this] { reader_.changeTextScale(-0.1); },
                  .reset = [this] { reader_.resetTextScale(); },
                  .save = [this] { spawn(reader_.toggleSaved()); },
                  .openOriginal = [this] { openOriginal(); },
                  .scroll = [this](ScrollStep step, int direction) { scroll(step, direction); },
                  .jumpBack = [this] { jumpBack(); }}) {
  set_name("article_screen");
  get_style_context()->add_class("article-screen");
  buildToolButton(share_, "article_share_button", icons::kShare, "Condividi");
  share_.signal_clicked().connect([this] { share(); });
  showSaved(false);
  save_.signal_clicked().connect([this] { spawn(reader_.toggleSaved()); });
  showRead(true);
  read_.signal_clicked().connect([this] { spawn(_toggleRead(lifetime_.token())); });
  // pack_end() fills from the end of the bar, so "Condividi" is outermost, then the read button,
  // then save.
  topBar_.pack_end(share_, Gtk::PACK_SHRINK);
  topBar_.pack_end(read_, Gtk::PACK_SHRINK);
  topBar_.pack_end(save_, Gtk::PACK_SHRINK);

  scroller_.set_name("article_scroll");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_hexpand(true);
  scroller_.set_vexpand(true);
  scroller_.add(clamp_);

  pack_start(topBar_, Gtk::PACK_SHRINK);
  status_.setError(error_);
  status_.setContent(scroller_);
  pack_start(status_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();

  stateChanged_ = reader_.signalChanged().connect([this] { onStateChanged(); });
  // The signal reports only later changes, so the state as it is now is shown by a direct call.
  onStateChanged();
}

// Ending the lifetime tells a _toggleRead() still waiting for its answer to leave the widgets
// alone. Disconnecting keeps the controller from calling into a screen being destroyed.
ArticleScreen::~ArticleScreen() {
  lifetime_.end();
  stateChanged_.disconnect();
}

void ArticleScreen::onStateChanged() {
  const ReaderState& state = reader_.state();
  const bool hasArticle = state.article.has_value();
  showSaved(state.saved);
  save_.set_sensitive(hasArticle);
  share_.set_sensitive(hasArticle);
  read_.set_sensitive(hasArticle && !state.loading);
  shortcuts_.setArticleShown(hasArticle && !state.loading && !state.error);
  // Loading is tested first, so a reload shows the ring even while the state still holds an
  // article. The flag makes the next article shown count as newly opened.
  if (state.loading) {
    awaitingArticle_ = true;
    status_.showLoading();
    return;
  }
  if (state.error) {
    error_.setMessage(*state.error);
    status_.showError();
    return;
  }
  if (!hasArticle) return;
  // Read before the flag is cleared below. Only the first article shown after a load takes the
  // focus; a change of text size or saved state leaves it where it is.
  const bool opened = awaitingArticle_;
  if (!column_) {
    column_ = std::make_unique<ArticleColumn>(services_, reader_, links_, *state.article);
    column_->set_focus_vadjustment(scroller_.get_vadjustment());
    column_->body().onJump([this](int y) { jumpTo(y); });
    // The clamp limits the whole column, margins included, so these are added to the body's
    // measure: 600 with margins of 16 on each side gives 632.
    column_->body().onMeasureChanged([this](int width) {
      clamp_.setMaxWidth(width + column_->get_margin_start() + column_->get_margin_end());
    });
    clamp_.add(*column_);
    column_->show();
  } else if (awaitingArticle_) {
    // Remembered positions belong to the previous text and mean nothing in the new one, so the
    // jumps are dropped with it.
    column_->setArticle(*state.article);
    jumps_.clear();
    shortcuts_.setCanJumpBack(false);
  }
  awaitingArticle_ = false;
  column_->update(state);
  status_.showContent();
  if (opened) focusText();
}

void ArticleScreen::focusText() {
  // The column scrolls to the child taking the focus; a reader starts at the headline.
  Glib::RefPtr<Gtk::Adjustment> position = scroller_.get_vadjustment();
  const double top = position->get_value();
  column_->focusText();
  position->set_value(top);
}

void ArticleScreen::showSaved(bool saved) {
  buildToolButton(save_, "article_save_button", saved ? icons::kBookmarkFilled : icons::kBookmark,
                  saved ? "Rimuovi dai salvati" : "Salva articolo");
}

void ArticleScreen::showRead(bool read) {
  shownRead_ = read;
  buildToolButton(read_, "article_read_button", read ? icons::kCheck : icons::kArticle,
                  read ? "Segna come non letto" : "Segna come letto");
}

// Shows the new mark at once and takes it back if the marking fails. The id is copied before the
// await, since the reader's state may change meanwhile.
Task<void> ArticleScreen::_toggleRead(LifetimeToken alive) {
  if (!reader_.state().article) co_return;
  const std::int64_t id = reader_.state().article->id;
  const bool read = !shownRead_;
  showRead(read);
  Task<bool> marking = setFeedArticleRead(services_.get<FeedController>(),
                                          services_.get<TransientMessages>(), id, read);
  const bool marked = co_await std::move(marking);
  // The token is tested before anything of the screen is touched, because the screen may be gone
  // by the time the await returns.
  if (alive && !marked) showRead(!read);
}

void ArticleScreen::scroll(ScrollStep step, int direction) {
  Glib::RefPtr<Gtk::Adjustment> position = scroller_.get_vadjustment();
  // Any step other than page or line moves by the full range, and scrollTo() cuts that to an end.
  // With a range of 0 to 3000, a page of 800 and the view at 500, going down asks for 3500 and
  // lands on 2200.
  double amount = position->get_upper() - position->get_lower();
  if (step == ScrollStep::page)
    amount = position->get_page_increment() > 0 ? position->get_page_increment()
                                                : position->get_page_size();
  else if (step == ScrollStep::line)
    amount = position->get_step_increment() > 0 ? position->get_step_increment()
                                                : position->get_page_size() / 10;
  scrollTo(position->get_value() + direction * amount);
}

void ArticleScreen::scrollTo(double value) {
  Glib::RefPtr<Gtk::Adjustment> position = scroller_.get_vadjustment();
  // For content shorter than the page the subtraction falls below the lower bound: 500 - 800 gives
  // -300. The maximum lifts it back, since std::clamp needs its bounds in order.
  const double last =
      std::max(position->get_lower(), position->get_upper() - position->get_page_size());
  position->set_value(std::clamp(value, position->get_lower(), last));
}

void ArticleScreen::jumpTo(int y) {
  int x = 0, top = 0;
  // `y` counts from the top of the body; translated to the clamp, which holds all the scrolled
  // content, it becomes a scroll position. A failed translation returns before anything is
  // remembered, so each entry in jumps_ stands for a jump made.
  if (!column_ || !column_->body().translate_coordinates(clamp_, 0, y, x, top)) return;
  jumps_.push_back(scroller_.get_vadjustment()->get_value());
  shortcuts_.setCanJumpBack(true);
  scrollTo(top);
}

void ArticleScreen::jumpBack() {
  if (jumps_.empty()) return;
  // A position stored at a larger text size may now lie past the end; scrollTo() brings it into
  // range.
  scrollTo(jumps_.back());
  jumps_.pop_back();
  shortcuts_.setCanJumpBack(!jumps_.empty());
}

void ArticleScreen::share() {
  if (const auto& article = reader_.state().article) links_.share(*article);
}

void ArticleScreen::openOriginal() {
  if (const auto& article = reader_.state().article) links_.open(article->url);
}

}  // namespace orvane
