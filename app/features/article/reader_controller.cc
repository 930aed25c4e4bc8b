/*
 * Loads an article into the reader's state and handles its text scale, saved flag and choice of
 * version. The constructor starts two coroutines, one for the scale and one for the article. Those
 * that touch the controller after a wait take a lifetime token beforehand and check it first,
 * since the controller may be gone by then. Work on the local store sits in free functions that
 * need only the database, and their failures are reported without stopping the reader.
 */
#include "features/article/reader_controller.h"

#include <cmath>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "core/api/api_exception.h"
#include "core/async/spawn.h"
#include "core/db/account_stores.h"
#include "core/service_container.h"
#include "core/ui/transient_messages.h"
#include "core/utils/diagnostics.h"
#include "features/article/article_repository.h"
#include "features/article/reader_ai_steps.h"
#include "features/feed/feed_controller.h"
#include "features/saved/saved_controller.h"

namespace orvane {

namespace {

constexpr const char* kTextScaleKey = "orvane.reader_text_scale";

// The stored article, or none when it is not stored or the store cannot be read.
Task<std::optional<Article>> storedArticle(AppDatabase& database, std::int64_t id) {
  // A failed read and a missing row both end as none, so load() has one case to handle.
  try {
    co_return co_await database.articleById(id);
  } catch (const std::exception& error) {
    debugPrint(kReaderComponent, std::string("lettura locale fallita: ") + error.what());
  }
  co_return std::nullopt;
}

// Holds no reference to the controller, so the write can finish after the reader has closed.
Task<void> storeTextScale(AppDatabase& database, double scale) {
  try {
    co_await database.keepValue(kTextScaleKey, scale);
  } catch (const std::exception& error) {
    debugPrint(kReaderComponent, std::string("scala del testo non salvata: ") + error.what());
  }
}

}  // namespace

ReaderController::ReaderController(ServiceContainer& services, std::int64_t id)
    : StateCell(ReaderState{.id = id}), services_(services) {
  spawn(restoreTextScale());
  spawn(load());
}

// Reads services_, so a coroutine that has waited must check its token before calling this.
void ReaderController::showMessage(std::string text) {
  services_.get<TransientMessages>().show(std::move(text));
}

Task<void> ReaderController::load() {
  const LifetimeToken shown = lifetime();
  // Copied into locals because they are used after waits, before the token is checked, when
  // members may no longer exist.
  ServiceContainer& services = services_;
  const std::int64_t id = state().id;
  // The copy of the account that opened the article, whoever is signed in when it arrives.
  AppDatabase& database = services.get<AccountStores>().current();
  // Only these two fields change, so on a reload the article already shown stays in place.
  update([](ReaderState& state) {
    state.loading = true;
    state.error.reset();
  });

  std::optional<Article> article;
  std::optional<std::string> failure;
  try {
    article = co_await services.get<ArticleRepository>().fetchArticle(id);
  } catch (const ApiException& error) {
    failure = error.message();
  }
  if (!article) {
    article = co_await storedArticle(database, id);
    if (!article) {
      if (shown) {
        update([&](ReaderState& state) {
          state.loading = false;
          state.error = failure;
        });
      }
      co_return;
    }
  }
  // A copy, because the article itself is still needed for the state below.
  std::vector<Article> toKeep{*article};
  Task<void> keep =
      writeLocally(database.upsertArticles(std::move(toKeep)), "copia locale fallita");
  co_await std::move(keep);
  std::optional<Article> stored = co_await storedArticle(database, article->id);
  if (!shown) co_return;

  update([&](ReaderState& state) {
    article->isRead = true;
    state.saved = article->isSaved;
    state.loading = false;
    // The article's own deep dive wins; without one the stored row's is used. The translation is
    // taken from the stored row alone.
    state.deepDive = article->deepDive ? article->deepDive
                     : stored          ? stored->deepDive
                                       : std::nullopt;
    state.deepDiveLoading = false;
    state.deepDiveError.reset();
    state.translation = stored ? stored->storedTranslation : std::nullopt;
    state.translating = false;
    state.translationError.reset();
    // An incomplete translation is kept in the state, but the original is shown first.
    state.showTranslation = state.translation && state.translation->isComplete();
    // Last, because the lines above still read the article that is moved away here.
    state.article = std::move(article);
  });
  spawn(services.get<FeedController>().markRead(id));
}

Task<void> ReaderController::restoreTextScale() {
  const LifetimeToken shown = lifetime();
  std::optional<nlohmann::json> stored;
  try {
    stored = co_await services_.get<AccountStores>().current().keptValue(kTextScaleKey);
  } catch (const std::exception& error) {
    debugPrint(kReaderComponent, std::string("scala del testo illeggibile: ") + error.what());
  }
  // The token comes first, as textScaleChanged_ is a member. A scale the user has just set wins
  // over the stored one, and a value that is not a number would make get<double>() throw.
  if (!shown || textScaleChanged_ || !stored || !stored->is_number()) co_return;
  const double scale = stored->get<double>();
  if (std::isfinite(scale)) {
    update([&](ReaderState& state) { state.textScale = clampTextScale(scale); });
  }
}

void ReaderController::changeTextScale(double delta) {
  // Kept to hundredths, so that steps of 0.1 land exactly on the limits.
  const double scale = clampTextScale(std::round((state().textScale + delta) * 100) / 100);
  // Tells a restoreTextScale still waiting to drop what it reads.
  textScaleChanged_ = true;
  update([&](ReaderState& state) { state.textScale = scale; });
  spawn(storeTextScale(services_.get<AccountStores>().current(), scale));
}

void ReaderController::resetTextScale() {
  // At 1.3 the delta is -0.3, and the rounding takes off any residue.
  changeTextScale(1.0 - state().textScale);
}

Task<void> ReaderController::toggleSaved() {
  if (!state().article) co_return;
  const LifetimeToken shown = lifetime();
  const bool previous = state().saved;
  const bool wanted = !previous;
  update([&](ReaderState& state) { state.saved = wanted; });

  // Copied so that a reload or a closed reader during the wait cannot take it away.
  const Article article = *state().article;
  SavedController& saved = services_.get<SavedController>();
  std::optional<std::string> failure;
  try {
    if (wanted) {
      co_await saved.save(article);
    } else {
      co_await saved.unsave(article.id);
    }
  } catch (const ApiException& error) {
    failure = error.message();
  }
  if (!shown) co_return;
  if (failure) {
    // Goes back to the value from before the call, whatever the flag holds now.
    update([&](ReaderState& state) { state.saved = previous; });
    showMessage(*failure);
  } else {
    showMessage(wanted ? "Articolo salvato" : "Articolo rimosso");
  }
}

void ReaderController::setShowTranslation(bool show) {
  // The translation itself stays in the state, so the reader can switch back and forth.
  update([&](ReaderState& state) { state.showTranslation = show; });
}

}  // namespace orvane
