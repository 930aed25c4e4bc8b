/*
 * Answers the requests for an article's translation, for one translated chunk of it and for its
 * deep dive. Each handler first looks the article up with the caller's user id and throws an
 * ApiError when a condition fails, so the code after the checks can rely on them. Translation goes
 * chunk by chunk: one endpoint lists the chunks with what is done so far, another translates a
 * single chunk and reports the progress.
 */
#include "content/ai_endpoints.h"

#include "clusters/deep_dive_builder.h"
#include "content/article_json.h"
#include "content/request_values.h"
#include "store/clock.h"

namespace orvane::service {

namespace {

// A malformed id and an article that the lookup does not return end in the same error, so the
// answer does not tell them apart.
ArticleRow visibleArticle(ContentServices& content, const Request& request) {
  auto article = content.articles.article(request.session().userId,
                                          idParameter(request, "id", articleNotFound()));
  if (!article) throw articleNotFound();
  return *article;
}

// The article, when it can be translated: in another language, with its text, with
// its chunks prepared.
ArticleRow translatableArticle(ContentServices& content, const Request& request) {
  ArticleRow article = visibleArticle(content, request);
  // An article without a known language passes as not Italian.
  if (article.lang.value_or("") == "it") {
    throw ApiError(422, "already_italian", "L'articolo è già in italiano.");
  }
  if (!article.hasContent) {
    throw ApiError(409, "no_content", "L'articolo non ha un testo estratto da tradurre.");
  }
  if (article.totalChunks == 0) {
    throw ApiError(503, "translation_unavailable",
                   "La traduzione non è disponibile al momento. Riprova.");
  }
  return article;
}

Response translation(ContentServices& content, const Request& request) {
  ArticleRow article = translatableArticle(content, request);
  nlohmann::json chunks = nlohmann::json::array();
  for (const TranslationChunk& chunk : content.translations.chunks(article.id)) {
    // "html" is null until the chunk is translated, so a client can show the original and ask for
    // the chunks still to do.
    chunks.push_back({{"index", chunk.index},
                      {"original", withAbsoluteMedia(chunk.original, request.origin)},
                      {"html", chunk.translated ? nlohmann::json(withAbsoluteMedia(chunk.prepared,
                                                                                   request.origin))
                                                : nlohmann::json()}});
  }
  nlohmann::json body = {{"total_chunks", article.totalChunks}, {"chunks", chunks}};
  return Response::json(200, body);
}

Response translateChunk(ContentServices& content, const Request& request) {
  ArticleRow article = translatableArticle(content, request);
  // Serves both for a malformed index and for one that has no chunk.
  ApiError notFound(404, "not_found", "Parte dell'articolo non trovata.");
  const std::string& index = request.params.at("index");
  // Chunk 0 is a valid index, which idParameter (positive ids) would refuse.
  std::int64_t number = index == "0" ? 0 : idParameter(request, "index", notFound);
  auto chunk = content.translations.translate(article.id, number, nowMilliseconds());
  if (!chunk) throw notFound;
  // Counted after the call to translate, from the chunks as they then stand, not from the article
  // row read before it.
  std::int64_t done = 0;
  for (const TranslationChunk& each : content.translations.chunks(article.id)) {
    done += each.translated ? 1 : 0;
  }
  nlohmann::json body = {{"index", chunk->index},
                         {"html", withAbsoluteMedia(chunk->prepared, request.origin)},
                         {"done_chunks", done},
                         {"total_chunks", article.totalChunks}};
  return Response::json(200, body);
}

Response deepDive(ContentServices& content, const Request& request) {
  ArticleRow article = visibleArticle(content, request);
  if (!article.hasContent) {
    throw ApiError(409, "no_content", "L'articolo non ha un testo estratto da approfondire.");
  }
  // One written for the article stays; ours is compiled again from the story as it is now.
  std::string prepared = article.deepDive.value_or("");
  if (!article.deepDive || isCompiledDeepDive(*article.deepDive)) {
    // A compiled one depends on the caller's sources but is stored by article alone; serving the
    // stored copy could show one caller a background drawn from another's sources.
    auto compiled = compileDeepDive(content.db, request.session().userId, article.id);
    if (!compiled) {
      throw ApiError(503, "deep_dive_unavailable",
                     "L'approfondimento non è disponibile al momento. Riprova.");
    }
    storeDeepDive(content.db, article.id, *compiled);
    // The answer uses the JSON just compiled, since article.deepDive still holds the value read
    // before it.
    prepared = compiled->dump();
  }
  // One reading of the clock serves the mark and the answer, so that the two agree.
  std::int64_t now = nowMilliseconds();
  content.articles.markDeepDive(article.id, now);
  nlohmann::json body = {{"deep_dive", deepDiveJson(prepared, now)}};
  return Response::json(200, body);
}

}  // namespace

void addAiEndpoints(Router& router, ContentServices& content) {
  router.add("GET", "/articles/{id}/translation", Access::bearer, handlerFor(content, translation));
  router.add("POST", "/articles/{id}/translation/{index}", Access::bearer,
             handlerFor(content, translateChunk));
  router.add("POST", "/articles/{id}/deep-dive", Access::bearer, handlerFor(content, deepDive));
}

}  // namespace orvane::service
