#include "feeds/feed_authors.h"

#include "text/unicode_text.h"

namespace orvane::service {

namespace {

bool isAddress(std::string_view text) {
  return text.find('@') != std::string_view::npos && !containsWhiteSpace(text);
}

// The name beside an address when the text ends in brackets opened by `open` and closed
// by `close`: the name inside them when `nameInside`, before them otherwise.
std::optional<std::string> nameBesideAddress(const std::string& author, std::string_view open,
                                             char close, bool nameInside) {
  if (author.empty() || author.back() != close) return std::nullopt;
  std::size_t at = author.rfind(open);
  if (at == std::string::npos) return std::nullopt;
  std::string_view text = author;
  std::string_view before = text.substr(0, at);
  std::string_view inside = text.substr(at + open.size(), text.size() - at - open.size() - 1);
  std::string name = trimWhiteSpace(nameInside ? inside : before);
  if (name.empty() || !isAddress(nameInside ? before : inside)) return std::nullopt;
  return name;
}

}  // namespace

std::optional<std::string> authorName(std::string_view text) {
  std::string author = collapseWhiteSpace(text);
  if (auto name = nameBesideAddress(author, " (", ')', true)) return name;
  if (auto name = nameBesideAddress(author, " <", '>', false)) return name;
  if (author.empty()) return std::nullopt;
  return author;
}

}  // namespace orvane::service
