// The opaque cursors of the paged lists. A keyset cursor holds the ordering value and
// id of the last item handed out (the next page starts after it, so items added
// meanwhile cause neither repeats nor gaps); an offset cursor, for lists ordered by
// relevance, holds how many items came before. Both travel as base64url text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::service {

struct Keyset {
  std::int64_t position = 0;  // the ordering value: publication or saving time
  std::int64_t id = 0;
};

std::string keysetCursor(const Keyset& last);
std::optional<Keyset> parseKeysetCursor(std::string_view cursor);

std::string offsetCursor(std::int64_t offset);
std::optional<std::int64_t> parseOffsetCursor(std::string_view cursor);

}  // namespace orvane::service
