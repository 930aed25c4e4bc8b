// The chunks of the articles that can be translated into Italian. The Italian text of
// every chunk is prepared in the data set; asking for a chunk marks it translated for
// everyone, as a shared cache of translations would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::service {

class Database;

struct TranslationChunk {
  std::int64_t index = 0;
  std::string original;
  std::string prepared;
  bool translated = false;
};

class TranslationStore {
 public:
  explicit TranslationStore(Database& db) : db_(db) {}

  // In reading order.
  std::vector<TranslationChunk> chunks(std::int64_t articleId);
  // Marks the chunk translated; none when the article has no chunk with that index.
  std::optional<TranslationChunk> translate(std::int64_t articleId, std::int64_t index,
                                            std::int64_t now);

 private:
  Database& db_;
};

}  // namespace orvane::service
