// Articles and pages as the service writes them. Addresses of the service's own
// images ("/media/…") become absolute with the origin the caller used.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "content/article_row.h"

namespace orvane::service {

// "2024-05-01T08:30:00.000Z"
std::string isoTime(std::int64_t milliseconds);

// An address as the caller can fetch it: "/media/…" gets the origin in front.
std::string absoluteAddress(const std::string& pathOrUrl, const std::string& origin);

// HTML with the service's own image addresses made absolute; the data set writes them
// as src='/media/…' or src="/media/…".
std::string withAbsoluteMedia(std::string html, const std::string& origin);

// The article object. The list form leaves out "content" and "deep_dive"; the full
// form has "content" when the service holds the text, and "deep_dive" once one was
// handed out.
nlohmann::json articleJson(const ArticleRow& article, const std::string& origin, bool full);

// {"items": [...list form...], "next_cursor": string or null}
nlohmann::json pageJson(const ArticlePage& page, const std::string& origin);

// The deep dive object: the prepared text with "created_at".
nlohmann::json deepDiveJson(const std::string& prepared, std::int64_t createdAt);

}  // namespace orvane::service
