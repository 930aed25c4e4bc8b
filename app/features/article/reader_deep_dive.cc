// The deep-dive request: the answer is kept in the local store even when the screen has
// closed meanwhile, so the next opening of the article shows it.
#include <optional>
#include <utility>

#include "core/api/api_exception.h"
#include "core/db/account_stores.h"
#include "core/service_container.h"
#include "features/article/article_repository.h"
#include "features/article/reader_ai_steps.h"
#include "features/article/reader_controller.h"

namespace orvane {

namespace {

constexpr const char* kDeepDiveFailed =
    "Non è stato possibile preparare l'approfondimento. Riprova.";

}  // namespace

Task<void> ReaderController::requestDeepDive() {
  // A request made while one is running is dropped, as is one with no article open; both are
  // checked before any state changes.
  if (!state().article || state().deepDiveLoading) co_return;
  // Taken before the first suspension. After it the controller may be gone, so what follows the
  // wait uses locals until the token has been tested.
  const LifetimeToken shown = lifetime();
  ArticleRepository& repository = services_.get<ArticleRepository>();
  // Looked up now, so the answer is saved to the store that was current when it was asked for.
  AppDatabase& database = services_.get<AccountStores>().current();
  const std::int64_t articleId = state().article->id;
  update([](ReaderState& state) {
    state.deepDiveLoading = true;
    state.deepDiveError.reset();
  });

  std::optional<DeepDive> deepDive;
  std::optional<std::string> failure;
  try {
    Task<DeepDive> request = repository.requestDeepDive(articleId);
    deepDive = co_await std::move(request);
  } catch (const ApiException& error) {
    failure = deepDiveFailureMessage(error.statusCode(), error.message());
  }
  // The save comes before the check of `shown`, and so runs for a closed screen too. A failed
  // request has nothing to save.
  if (deepDive) {
    Task<void> save =
        writeLocally(database.saveDeepDive(articleId, *deepDive), "approfondimento non salvato");
    co_await std::move(save);
  }
  if (!shown) co_return;
  update([&](ReaderState& state) {
    state.deepDiveLoading = false;
    // After a failure the earlier deep dive stays in the state. After a success `failure` is
    // empty, which clears the error.
    if (deepDive) state.deepDive = std::move(deepDive);
    state.deepDiveError = failure;
  });
}

// Known codes get a fixed text, whatever the server said. Another code, such as 500, shows
// `message` as it came, or the general text if it is empty.
std::string deepDiveFailureMessage(int statusCode, const std::string& message) {
  switch (statusCode) {
    case 409:
      return "L'articolo non ha un testo estratto da approfondire.";
    case 429:
      return "Hai raggiunto il limite giornaliero di approfondimenti.";
    case 502:
      return kDeepDiveFailed;
    case 503:
      return "L'approfondimento non è disponibile al momento. Riprova.";
    default:
      return message.empty() ? kDeepDiveFailed : message;
  }
}

}  // namespace orvane
