/*
 * Turns the text values of a request into checked numbers, cursors and ids. For the limit and the
 * cursors an absent or empty value means "not given" and leads to a default, while a malformed one
 * leaves by exception. Ids are stricter and throw the error that the caller passes in, so each
 * endpoint decides what a bad id looks like to the client.
 */
#include "content/request_values.h"

#include <charconv>

#include "http/field_errors.h"

namespace orvane::service {

namespace {

// The whole text must be the number: "12a", " 12" and values beyond 64 bits give none. A minus
// sign is accepted, so callers check the range themselves.
std::optional<std::int64_t> decimal(const std::string& text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

ApiError invalidCursor() {
  return ApiError(400, "invalid_cursor", "Cursore non valido: ricarica l'elenco.");
}

}  // namespace

int limitParameter(const Request& request, int defaultLimit) {
  auto given = textParameter(request, "limit");
  if (!given) return defaultLimit;
  auto value = decimal(*given);
  if (!value || *value < 1 || *value > kMaxPageSize) {
    FieldErrors errors;
    errors.add("limit", "Deve essere un numero intero tra 1 e " + std::to_string(kMaxPageSize));
    // An error has just been added, so this must leave by exception: the return below dereferences
    // `value`, which may be empty here.
    errors.raiseIfAny();
  }
  return static_cast<int>(*value);
}

std::optional<std::string> textParameter(const Request& request, const std::string& name) {
  auto found = request.query.find(name);
  if (found == request.query.end() || found->second.empty()) return std::nullopt;
  return found->second;
}

std::optional<Keyset> keysetParameter(const Request& request) {
  auto cursor = textParameter(request, "cursor");
  if (!cursor) return std::nullopt;
  auto keyset = parseKeysetCursor(*cursor);
  if (!keyset) throw invalidCursor();
  return keyset;
}

std::int64_t offsetParameter(const Request& request) {
  auto cursor = textParameter(request, "cursor");
  if (!cursor) return 0;
  auto offset = parseOffsetCursor(*cursor);
  if (!offset) throw invalidCursor();
  return *offset;
}

namespace {

std::int64_t idOf(const std::map<std::string, std::string>& values, const std::string& name,
                  const ApiError& notFound) {
  auto found = values.find(name);
  auto value = found == values.end() ? std::nullopt : decimal(found->second);
  // Refusing a leading zero leaves one spelling per id: "7" is accepted, "007" is not found.
  // `front()` is reached only once `decimal` has succeeded, so the text is not empty.
  if (!value || *value < 1 || found->second.front() == '0') throw notFound;
  return *value;
}

}  // namespace

std::int64_t idParameter(const Request& request, const std::string& name,
                         const ApiError& notFound) {
  return idOf(request.params, name, notFound);
}

std::optional<std::int64_t> idQueryParameter(const Request& request, const std::string& name,
                                             const ApiError& notFound) {
  // Tests for presence, not for content: a parameter given with an empty value is a bad id and
  // throws, unlike in `textParameter`.
  if (!request.query.contains(name)) return std::nullopt;
  return idOf(request.query, name, notFound);
}

ApiError articleNotFound() {
  return ApiError(404, "not_found", "Articolo non trovato.");
}

}  // namespace orvane::service
