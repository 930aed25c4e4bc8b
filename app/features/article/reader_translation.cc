// The translation run: the page first, then its missing chunks one request at a time,
// each shown and written to the local store before the next is asked for.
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

constexpr const char* kTranslationFailed = "Non è stato possibile tradurre l'articolo. Riprova.";

}  // namespace

// `translating` is set before the first wait, so a second call during the run returns at once. It
// stays set from here into translateMissing(), which clears it at the end; if the page itself
// cannot be fetched, it is cleared here.
Task<void> ReaderController::translateAll() {
  if (!state().article || state().translating) co_return;
  const LifetimeToken shown = lifetime();
  ArticleRepository& repository = services_.get<ArticleRepository>();
  // The id is copied before the wait, so the whole run keeps to the article it began with.
  const std::int64_t articleId = state().article->id;
  update([](ReaderState& state) {
    state.translating = true;
    state.translationError.reset();
    state.showTranslation = true;
  });

  std::optional<TranslationPage> page;
  std::optional<std::string> failure;
  try {
    Task<TranslationPage> request = repository.fetchTranslation(articleId);
    page = co_await std::move(request);
  } catch (const ApiException& error) {
    failure = translationFailureMessage(error.statusCode(), error.message());
  }
  if (failure) {
    if (shown) {
      update([&](ReaderState& state) {
        state.translating = false;
        state.translationError = failure;
      });
    }
    co_return;
  }
  if (!shown) co_return;
  update([&](ReaderState& state) { state.translation = page; });
  // The state received its own copy of the page just above, so the local one can be moved from.
  Task<void> chunks = translateMissing(articleId, std::move(*page));
  co_await std::move(chunks);
}

// Requests the chunks without html in page order: of four chunks with the first and third done,
// only the second and fourth are asked for.
Task<void> ReaderController::translateMissing(std::int64_t articleId, TranslationPage page) {
  const LifetimeToken shown = lifetime();
  ArticleRepository& repository = services_.get<ArticleRepository>();
  AppDatabase& database = services_.get<AccountStores>().current();

  // The loop walks `page` while `current` collects the results. Replacing `current` in each round
  // therefore does not disturb the iteration.
  TranslationPage current = page;
  std::optional<std::string> failure;
  for (const TranslationChunk& chunk : page.chunks) {
    if (chunk.html) continue;
    // Tested before the request as well as after it, because the reader may have closed while the
    // previous chunk was being saved.
    if (!shown) co_return;
    std::string html;
    try {
      html = co_await repository.translateChunk(articleId, static_cast<int>(chunk.index));
    } catch (const ApiException& error) {
      failure = translationFailureMessage(error.statusCode(), error.message());
    }
    if (!shown) co_return;
    // A failure ends the run, but the chunks finished so far stay in the state.
    if (failure) break;
    current = current.withTranslatedChunk(chunk.index, html);
    // The screen gets the chunk before the save is awaited, so a slow write does not delay the
    // text.
    update([&](ReaderState& state) { state.translation = current; });
    Task<void> save =
        writeLocally(database.saveTranslation(articleId, current), "traduzione non salvata");
    co_await std::move(save);
  }
  if (!shown) co_return;
  // A page with nothing missing skips the loop and lands here directly, which still clears
  // `translating`.
  update([&](ReaderState& state) {
    state.translating = false;
    if (failure) state.translationError = failure;
    if (current.isComplete()) state.showTranslation = true;
  });
}

std::string translationFailureMessage(int statusCode, const std::string& message) {
  switch (statusCode) {
    case 409:
      return "L'articolo non ha un testo estratto da tradurre.";
    case 422:
      return "L'articolo è già in italiano.";
    case 429:
      return "Hai raggiunto il limite giornaliero di traduzioni.";
    case 502:
      return kTranslationFailed;
    case 503:
      return "La traduzione non è disponibile al momento. Riprova.";
    // Any other status shows the message passed in, or the general text if that is empty. The
    // cases above ignore `message`, so a 502 gives the general text even when one was sent.
    default:
      return message.empty() ? kTranslationFailed : message;
  }
}

}  // namespace orvane
