#include "core/api/body_decode.h"

#include <glib.h>

#include <utility>

#include "text/ascii_case.h"

namespace orvane {

namespace {

using Event = nlohmann::json::parse_event_t;

std::string validUtf8(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  char* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

// Drops the elements past the cap of the lists at the top of the answer while the parser
// walks them: a dropped element is never built, whatever it holds.
class ListCutter {
 public:
  ListCutter(std::size_t cap, std::map<std::string, std::size_t>& dropped)
      : cap_(cap), dropped_(dropped) {}

  bool operator()(int depth, Event event, nlohmann::json& parsed) {
    if (depth == 0 && (event == Event::object_start || event == Event::array_start)) {
      rootIsObject_ = event == Event::object_start;
      if (!rootIsObject_) enter("");
      return true;
    }
    if (rootIsObject_ && depth == 1 && event == Event::key) {
      key_ = parsed.get<std::string>();
      return true;
    }
    if (rootIsObject_ && depth == 1 && event == Event::array_start) {
      enter(key_);
      return true;
    }
    if (list_ && depth == elementDepth() - 1 && event == Event::array_end) {
      if (count_ > cap_) dropped_[*list_] = count_ - cap_;
      list_.reset();
      return true;
    }
    bool element =
        event == Event::object_start || event == Event::array_start || event == Event::value;
    if (list_ && depth == elementDepth() && element) return ++count_ <= cap_;
    return true;
  }

 private:
  void enter(std::string list) {
    list_ = std::move(list);
    count_ = 0;
  }
  int elementDepth() const { return rootIsObject_ ? 2 : 1; }

  std::size_t cap_;
  std::map<std::string, std::size_t>& dropped_;
  bool rootIsObject_ = false;
  std::string key_;
  std::optional<std::string> list_;  // the list being walked
  std::size_t count_ = 0;
};

nlohmann::json parse(const std::string& body, std::optional<std::size_t> maxListItems,
                     std::map<std::string, std::size_t>& dropped) {
  if (!maxListItems) return nlohmann::json::parse(body, nullptr, false);
  ListCutter cutter(*maxListItems, dropped);
  return nlohmann::json::parse(
      body,
      [&cutter](int depth, Event event, nlohmann::json& parsed) {
        return cutter(depth, event, parsed);
      },
      false);
}

}  // namespace

bool isJsonContentType(const std::string& contentType) {
  std::string lower = asciiLower(contentType);
  return lower == "application/json" || (lower.size() > 5 && lower.ends_with("+json"));
}

DecodedBody decodeBody(std::string body, std::string contentType,
                       std::optional<std::size_t> maxListItems) {
  DecodedBody decoded;
  if (isJsonContentType(contentType)) {
    if (body.empty()) {
      decoded.isJson = true;
      return decoded;
    }
    try {
      auto parsed = parse(body, maxListItems, decoded.droppedItems);
      if (!parsed.is_discarded()) {
        decoded.data = std::move(parsed);
        decoded.isJson = true;
        return decoded;
      }
    } catch (const nlohmann::json::exception&) {
    }
    decoded.droppedItems.clear();
  }
  // Not JSON, or JSON that does not parse: the caller gets the text.
  decoded.data = validUtf8(body);
  return decoded;
}

}  // namespace orvane
