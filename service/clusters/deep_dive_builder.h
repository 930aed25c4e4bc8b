// An article's deep dive compiled from the articles the service holds, without a
// model: what happened (the summary of its story cluster's lead article), the other
// sources' angle (from each other source's article, one sentence that the first does
// not say) and the background (older articles of the caller's sources on the same
// topics or names, with their addresses). Each part names the articles it comes from,
// and "model" says that it was compiled from the sources.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::service {

class Database;

inline constexpr std::string_view kCompiledDeepDiveModel = "compilato dalle fonti";

// None when the service holds no text of the article to start from.
std::optional<nlohmann::json> compileDeepDive(Database& db, std::int64_t userId,
                                              std::int64_t articleId);

// Whether a stored deep dive is one of ours (compiled again on each request) rather
// than one written for the article.
bool isCompiledDeepDive(const std::string& storedJson);

void storeDeepDive(Database& db, std::int64_t articleId, const nlohmann::json& deepDive);

}  // namespace orvane::service
