/*
 * Drives the briefing screen from one state record: load(), show() and generate() change state_,
 * and render() picks the view that fits it. load() asks the service first and falls back on the
 * local copy, both when today's briefing is not ready and when the request fails. A briefing from
 * any of these sources goes through show(), which saves it before displaying it. When there is
 * neither a briefing nor a copy, the not-ready view or the error view remains, and their buttons
 * start generate() or load() again.
 */
#include "features/briefing/briefing_screen.h"

#include <exception>
#include <utility>

#include "core/async/spawn.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "features/briefing/briefing_cache.h"
#include "features/briefing/briefing_repository.h"
#include "features/briefing/briefing_routes.h"
#include "features/briefing/briefing_text.h"
#include "features/briefing/briefing_today_watch.h"

namespace orvane {
namespace {

constexpr const char* kNotAvailable = "Il briefing non è disponibile.";
constexpr const char* kPreparationFailed = "Non è stato possibile preparare il briefing. Riprova.";

}  // namespace

// The statuses with a known meaning get a fixed text, whatever message the failure carries. Any
// other status shows the failure's own message, or the general text when that is empty, so the
// result is never empty.
std::string preparationFailureMessage(const ApiException& failure) {
  switch (failure.statusCode()) {
    case 409:
      return "Non ci sono abbastanza articoli per preparare il briefing di oggi.";
    case 429:
      return "Hai raggiunto il limite di tentativi per oggi. Riprova domani.";
    case 502:
      return kPreparationFailed;
    case 503:
      return "L'AI non è disponibile in questo momento. Riprova più tardi.";
    default:
      return failure.message().empty() ? kPreparationFailed : failure.message();
  }
}

BriefingScreen::BriefingScreen(ServiceContainer& services, std::optional<std::int64_t> id,
                               bool autoGenerate, BriefingClock clock)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      repository_(services.get<BriefingRepository>()),
      cache_(services),
      today_(services.get<BriefingTodayHolder>()),
      router_(services.get<Router>()),
      id_(id),
      clock_(std::move(clock)),
      topBar_("Briefing", [this] { router_.back(); }),
      content_(router_),
      errorView_("briefing", "Impossibile caricare il briefing", [this] { spawn(load()); }),
      notReady_([this] { spawn(generate()); }) {
  set_name("briefing_screen");
  // Set before load() is spawned, because load() reads it once today's briefing turns out not to
  // be ready.
  state_.autoGeneratePending = autoGenerate;

  archive_.set_name("briefing_archive_button");
  setIconButton(archive_, icons::kHistory, "Archivio", 20);
  archive_.get_style_context()->add_class("flat");
  archive_.signal_clicked().connect([this] { router_.push(kBriefingArchivePath); });
  topBar_.pack_end(archive_, Gtk::PACK_SHRINK);

  pack_start(topBar_, Gtk::PACK_SHRINK);
  status_.setContent(content_);
  status_.setError(errorView_);
  status_.setEmpty(notReady_);
  pack_start(status_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
  // The state starts out as loading, so this first render shows the loading view.
  render();
  spawn(load());
}

Task<void> BriefingScreen::load() {
  LifetimeToken shown = lifetime_.token();
  BriefingRepository& repository = repository_;
  const std::optional<std::int64_t> id = id_;
  state_.loading = true;
  state_.error.reset();
  state_.generateError.reset();
  render();

  // A coroutine cannot await inside a catch handler, so the exception is kept here and the local
  // copy is looked up after the try block.
  std::exception_ptr failure;
  bool prepareNow = false;
  try {
    if (id) {
      Briefing briefing = co_await repository.fetchBriefing(*id);
      co_await show(std::move(briefing), false);
      co_return;
    }
    BriefingToday today = co_await repository.fetchToday();
    if (today.briefing) {
      co_await show(std::move(*today.briefing), false);
      co_return;
    }
    if (!shown) co_return;
    // The service has no briefing for today yet, but a copy dated today is still worth more than
    // the not-ready view, and it also makes an automatic preparation unnecessary.
    std::optional<Briefing> copy = co_await _matchingCopy();
    if (!shown) co_return;
    if (copy) {
      co_await show(std::move(*copy), true);
      co_return;
    }
    state_.loading = false;
    state_.notReady = true;
    state_.expectedAt = today.expectedAt;
    render();
    // The wish to prepare is used up here, so a later load() of the same screen does not start
    // another preparation. The call itself waits until after the try block, outside the reach of
    // its handler.
    prepareNow = state_.autoGeneratePending;
    state_.autoGeneratePending = false;
  } catch (...) {
    failure = std::current_exception();
  }
  // The preparation reports its own failures.
  if (prepareNow) co_await generate();
  if (!failure || !shown) co_return;
  // Every kind of failure comes here, not just a lost connection: a refused request for briefing
  // 12 still shows the copy if that is briefing 12.
  std::optional<Briefing> copy = co_await _matchingCopy();
  if (!shown) co_return;
  if (copy) {
    co_await show(std::move(*copy), true);
    co_return;
  }
  // A record of the wrong kind says no more to the user than that it is not there.
  state_.loading = false;
  state_.error = apiMessageOr(failure, kNotAvailable);
  render();
}

// The save reads the briefing before it is moved into the state, so the two steps cannot be
// swapped. A copy shown offline takes the same path and is written back unchanged.
Task<void> BriefingScreen::show(Briefing briefing, bool offline) {
  LifetimeToken shown = lifetime_.token();
  co_await cache_.save(briefing);
  if (!shown) co_return;
  state_.briefing = std::move(briefing);
  state_.offline = offline;
  state_.loading = false;
  state_.notReady = false;
  state_.error.reset();
  contentStale_ = true;
  render();
}

// No suspension lies between testing and setting the generating flag, so a second press during a
// preparation returns without sending another request.
Task<void> BriefingScreen::generate() {
  if (state_.generating) co_return;
  LifetimeToken shown = lifetime_.token();
  BriefingRepository& repository = repository_;
  BriefingTodayHolder& today = today_;
  state_.generating = true;
  state_.generateError.reset();
  render();

  std::optional<Briefing> prepared;
  std::string failure;
  try {
    prepared = co_await repository.generateToday();
  } catch (const ApiException& error) {
    failure = preparationFailureMessage(error);
  } catch (...) {
    failure = kPreparationFailed;  // an answer that is not a briefing
  }
  // The flag stays set while the new briefing is saved and shown, and is cleared only afterwards.
  if (prepared) {
    co_await show(std::move(*prepared), false);
    if (!shown) co_return;
    state_.generating = false;
    render();
    today.discard();
    co_return;
  }
  if (!shown) co_return;
  state_.generating = false;
  state_.generateError = failure;
  render();
}

// One copy serves both uses of the screen. With an id only the ids are compared, so an old
// briefing still matches; without one the copy's date must be today by clock_, which rules out
// yesterday's.
Task<std::optional<Briefing>> BriefingScreen::_matchingCopy() {
  std::optional<Briefing> copy = co_await cache_.load();
  if (!copy) co_return std::nullopt;
  const bool matches = id_ ? copy->id == *id_ : isToday(copy->date, clock_());
  co_return matches ? copy : std::nullopt;
}

// The order of the tests is the priority: loading hides everything else, and a briefing already
// held wins over an error. Without an error text, a state that is not marked not-ready still shows
// the error view, with the general message.
void BriefingScreen::render() {
  if (state_.loading) {
    status_.showLoading();
  } else if (state_.briefing) {
    // The content is rebuilt only after show() has brought a briefing; other renders, such as the
    // one that ends a preparation, leave it as it is.
    if (contentStale_) content_.show(*state_.briefing, state_.offline);
    contentStale_ = false;
    status_.showContent();
  } else if (state_.error || !state_.notReady) {
    errorView_.setMessage(state_.error.value_or(kNotAvailable));
    status_.showError();
  } else {
    notReady_.show({.expectedAt = state_.expectedAt,
                    .scheduledInFuture = scheduledInFuture(state_.expectedAt, clock_()),
                    .generating = state_.generating,
                    .generateError = state_.generateError});
    status_.showEmpty();
  }
}

}  // namespace orvane
