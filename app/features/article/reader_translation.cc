// The translation run: the page first, then its missing chunks one request at a time,
// each shown and written to the local store before the next is asked for.
#include <optional>
#include <utility>

#include "core/api/api_exception.h"
#include "core/db/app_database.h"
#include "core/service_container.h"
#include "features/article/article_repository.h"
#include "features/article/reader_ai_steps.h"
#include "features/article/reader_controller.h"

namespace orvane {

namespace {

constexpr const char* kTranslationFailed = "Non è stato possibile tradurre l'articolo. Riprova.";

}  // namespace

Task<void> ReaderController::translateAll() {
  if (!state_.article || state_.translating) co_return;
  const LifetimeToken shown = alive();
  ArticleRepository& repository = services_.get<ArticleRepository>();
  const std::int64_t articleId = state_.article->id;
  state_.translationCancelled = false;
  update([](ReaderState& state) {
    state.translating = true;
    state.translationError.reset();
    state.showTranslation = true;
  });

  std::optional<TranslationPage> page;
  std::optional<std::string> failure;
  try {
    page = co_await readableAnswer(repository.fetchTranslation(articleId));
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
  if (!shown || state_.translationCancelled) co_return;
  update([&](ReaderState& state) { state.translation = page; });
  co_await translateMissing(articleId, std::move(*page));
}

Task<void> ReaderController::translateMissing(std::int64_t articleId, TranslationPage page) {
  const LifetimeToken shown = alive();
  ArticleRepository& repository = services_.get<ArticleRepository>();
  AppDatabase& database = services_.get<AppDatabase>();
  // `this` may only be read while the screen is shown.
  auto running = [&] { return shown && !state_.translationCancelled; };

  TranslationPage current = page;
  std::optional<std::string> failure;
  for (const TranslationChunk& chunk : page.chunks) {
    if (chunk.html) continue;
    if (!running()) co_return;
    std::string html;
    try {
      html = co_await repository.translateChunk(articleId, static_cast<int>(chunk.index));
    } catch (const ApiException& error) {
      failure = translationFailureMessage(error.statusCode(), error.message());
    }
    if (!running()) co_return;
    if (failure) break;
    current = current.withTranslatedChunk(chunk.index, html);
    update([&](ReaderState& state) { state.translation = current; });
    co_await writeLocally(database.saveTranslation(articleId, current), "traduzione non salvata");
  }
  if (!running()) co_return;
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
    default:
      return message.empty() ? kTranslationFailed : message;
  }
}

}  // namespace orvane
