// The briefing screen: today's briefing ("/briefing/today", `id` none) or one past
// briefing ("/briefing/<id>"). It shows the briefing online, or the local copy when the
// service has none yet or cannot be reached and the copy is the one asked for (today's,
// or the same id), marked as offline; otherwise the error view with "Riprova". Today's
// briefing that does not exist yet shows the not-ready view, from which it is prepared
// ("Prepara ora", or at once when opened with `autoGenerate`); after a preparation the
// shared today state is discarded so that the feed's card reloads. Every briefing shown
// becomes the local copy. The top bar's history button opens the archive.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/api/api_exception.h"
#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/models/briefing.h"
#include "core/ui/screen_top_bar.h"
#include "core/ui/status_stack.h"
#include "core/ui/status_views.h"
#include "features/briefing/briefing_cache.h"
#include "features/briefing/briefing_content.h"
#include "features/briefing/briefing_day.h"
#include "features/briefing/briefing_not_ready.h"

namespace orvane {

class BriefingRepository;
class BriefingTodayHolder;
class Router;
class ServiceContainer;

// The screen's own state; every change rebuilds what it shows.
struct BriefingScreenState {
  std::optional<Briefing> briefing;
  bool loading = true;
  std::optional<std::string> error;
  bool notReady = false;
  std::optional<DateTime> expectedAt;
  bool offline = false;
  bool generating = false;
  std::optional<std::string> generateError;
  bool autoGeneratePending = false;
};

// The message shown when preparing today's briefing failed with `failure`.
std::string preparationFailureMessage(const ApiException& failure);

class BriefingScreen : public Gtk::Box {
 public:
  // Starts loading at once.
  BriefingScreen(ServiceContainer& services, std::optional<std::int64_t> id, bool autoGenerate,
                 BriefingClock clock = systemNow);

  const BriefingScreenState& state() const { return state_; }

  Task<void> load();
  // Saves `briefing` as the local copy, then shows it.
  Task<void> show(Briefing briefing, bool offline);
  // Prepares today's briefing; does nothing while a preparation runs.
  Task<void> generate();

 private:
  // The local copy, if it is the briefing this screen asks for.
  Task<std::optional<Briefing>> _matchingCopy();
  void render();

  BriefingRepository& repository_;
  BriefingCache cache_;  // of the account signed in when the screen opened
  BriefingTodayHolder& today_;
  Router& router_;
  std::optional<std::int64_t> id_;
  BriefingClock clock_;
  BriefingScreenState state_;
  bool contentStale_ = false;  // the content shows another briefing than state_'s

  ScreenTopBar topBar_;
  Gtk::Button archive_;
  StatusStack status_{"briefing"};
  BriefingContent content_;
  ErrorStateView errorView_;
  NotReadyContent notReady_;
  Lifetime lifetime_;
};

}  // namespace orvane
