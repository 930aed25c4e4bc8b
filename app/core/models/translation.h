// The translation of an article into Italian as far as it has gone: the service divides the
// article's HTML into numbered chunks and translates them one at a time.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

struct TranslationChunk {
  std::int64_t index = 0;
  std::string original;             // HTML in the article's own language
  std::optional<std::string> html;  // translated HTML; none until translated, never empty

  // "index" truncated toward zero, "original" as text, "html" as optional text; a value of
  // the wrong kind fails with FormatError.
  static TranslationChunk fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;  // "index", "original", "html" (null when none)

  bool operator==(const TranslationChunk&) const = default;
};

struct TranslationPage {
  std::int64_t totalChunks = 0;
  std::vector<TranslationChunk> chunks;  // in reading order

  // "chunks" that is not an array reads as an empty list; elements that are not objects are
  // skipped.
  static TranslationPage fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;  // "total_chunks", "chunks"

  // The number of chunks that carry translated HTML.
  std::int64_t doneChunks() const;
  // At least one chunk expected, all of them listed and translated.
  bool isComplete() const;
  // Each chunk's translated HTML, or its original while it has none, in list order.
  std::string toHtml() const;
  // A new page where every chunk with that index carries `html`; an empty `html` leaves
  // those chunks untranslated, as the readers do.
  TranslationPage withTranslatedChunk(std::int64_t index, const std::string& html) const;

  bool operator==(const TranslationPage&) const = default;
};

}  // namespace orvane
