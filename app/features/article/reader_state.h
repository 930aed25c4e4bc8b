// The reader's state: one record per open article, changed only on the main loop and
// followed each time by an update of the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/article.h"
#include "core/models/deep_dive.h"
#include "core/models/translation.h"

namespace orvane {

struct ReaderState {
  static constexpr double kMinTextScale = 0.8;
  static constexpr double kMaxTextScale = 1.6;

  std::int64_t id = 0;
  std::optional<Article> article;  // always held with isRead set
  bool loading = true;
  bool saved = false;
  std::optional<std::string> error;
  double textScale = 1.0;

  std::optional<DeepDive> deepDive;
  bool deepDiveLoading = false;
  std::optional<std::string> deepDiveError;

  std::optional<TranslationPage> translation;
  bool translating = false;
  std::optional<std::string> translationError;
  bool showTranslation = true;
};

// Whether the article has a full text to show: the flag and a non-empty content.
bool hasFullText(const Article& article);

// What the body shows, as pieces whose concatenation is the body's HTML: each chunk of
// the translation (translated, or still in its own language) while the translation is
// shown, else the article's content as one piece; no pieces without either.
std::vector<std::string> readerHtmlPieces(const ReaderState& state);
std::string readerHtml(const ReaderState& state);

// The scale clamped to the reader's limits.
double clampTextScale(double scale);

}  // namespace orvane
