/*
 * Derives what the reader shows from its state without changing it. A translation that is present
 * and switched on wins over the article's content, even if its chunks are all empty and no piece
 * results.
 */
#include "features/article/reader_state.h"

#include <algorithm>

namespace orvane {

bool hasFullText(const Article& article) {
  return article.hasContent && article.content && !article.content->empty();
}

std::vector<std::string> readerHtmlPieces(const ReaderState& state) {
  std::vector<std::string> pieces;
  if (state.translation && state.showTranslation) {
    for (const TranslationChunk& chunk : state.translation->chunks) {
      const std::string& piece = chunk.html ? *chunk.html : chunk.original;
      // Empty chunks are dropped, so a piece's position need not equal its chunk's index.
      if (!piece.empty()) pieces.push_back(piece);
    }
  } else if (state.article && state.article->content && !state.article->content->empty()) {
    pieces.push_back(*state.article->content);
  }
  return pieces;
}

std::string readerHtml(const ReaderState& state) {
  std::string html;
  for (const std::string& piece : readerHtmlPieces(state)) html += piece;
  return html;
}

double clampTextScale(double scale) {
  // A scale of 1.7 becomes 1.6, and 0.5 becomes 0.8.
  return std::clamp(scale, ReaderState::kMinTextScale, ReaderState::kMaxTextScale);
}

}  // namespace orvane
