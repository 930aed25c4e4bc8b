// Reading the query and path values of the content requests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "content/page_cursor.h"
#include "http/api_error.h"
#include "http/request.h"

namespace orvane::service {

inline constexpr int kMaxPageSize = 100;

// "limit": an integer 1 … 100, the default when absent; ApiError 422 otherwise.
int limitParameter(const Request& request, int defaultLimit);

// A query value; none when absent or empty.
std::optional<std::string> textParameter(const Request& request, const std::string& name);

// "cursor" of a keyset list; ApiError 400 "invalid_cursor" when it is not one of ours.
std::optional<Keyset> keysetParameter(const Request& request);
// "cursor" of a list by relevance: the offset, 0 without a cursor.
std::int64_t offsetParameter(const Request& request);

// A positive decimal identifier from the path; `notFound` is thrown for anything else.
std::int64_t idParameter(const Request& request, const std::string& name, const ApiError& notFound);

// The id in the query parameter `name`; none without it, `notFound` when it is no id.
std::optional<std::int64_t> idQueryParameter(const Request& request, const std::string& name,
                                             const ApiError& notFound);

ApiError articleNotFound();

}  // namespace orvane::service
