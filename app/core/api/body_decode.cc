#include "core/api/body_decode.h"

#include <utility>
#include <vector>

#include "text/ascii_case.h"
#include "text/unicode_text.h"

namespace orvane {

namespace {

// Builds the answer as the parser walks it, leaving out the elements past the cap of the
// lists at the top: a dropped element is never built, whatever it holds, and costs no
// more than reading its text.
class CappedBuilder final : public nlohmann::json::json_sax_t {
 public:
  CappedBuilder(std::size_t cap, std::map<std::string, std::size_t>& dropped)
      : cap_(cap), dropped_(dropped) {}

  nlohmann::json& result() { return root_; }

  bool null() override { return add(nullptr); }
  bool boolean(bool value) override { return add(value); }
  bool number_integer(number_integer_t value) override { return add(value); }
  bool number_unsigned(number_unsigned_t value) override { return add(value); }
  bool number_float(number_float_t value, const string_t&) override { return add(value); }
  bool string(string_t& value) override { return add(std::move(value)); }
  bool binary(binary_t& value) override { return add(nlohmann::json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return open(nlohmann::json::object()); }
  bool key(string_t& name) override {
    if (skipping_ == 0) key_ = std::move(name);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(nlohmann::json::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct Level {
    nlohmann::json* value;
    bool capped;       // a list at the top of the answer
    std::string name;  // its member name, "" for the answer itself
    std::size_t count = 0;
  };

  // Whether the value that starts now is kept (and counted, in a capped list).
  bool admit() {
    if (skipping_ > 0) return false;
    if (levels_.empty() || !levels_.back().capped) return true;
    return ++levels_.back().count <= cap_;
  }
  nlohmann::json* place(nlohmann::json value) {
    if (levels_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    nlohmann::json& parent = *levels_.back().value;
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    nlohmann::json& slot = parent[key_];
    slot = std::move(value);
    return &slot;
  }
  template <typename Value>
  bool add(Value&& value) {
    if (admit()) place(nlohmann::json(std::forward<Value>(value)));
    return true;
  }
  bool open(nlohmann::json empty) {
    if (!admit()) {
      ++skipping_;
      return true;
    }
    const bool atTop = levels_.empty() || (levels_.size() == 1 && levels_[0].value->is_object());
    const bool capped = empty.is_array() && atTop;
    std::string name = levels_.empty() ? std::string() : key_;
    // The parent takes no other value while this one is open, so the pointer holds.
    levels_.push_back({place(std::move(empty)), capped, std::move(name)});
    return true;
  }
  bool close() {
    if (skipping_ > 0) {
      --skipping_;
      return true;
    }
    const Level& level = levels_.back();
    if (level.capped && level.count > cap_) dropped_[level.name] = level.count - cap_;
    levels_.pop_back();
    return true;
  }

  std::size_t cap_;
  std::map<std::string, std::size_t>& dropped_;
  nlohmann::json root_;
  std::vector<Level> levels_;
  std::string key_;
  std::size_t skipping_ = 0;  // depth inside a dropped element
};

nlohmann::json parse(const std::string& body, std::optional<std::size_t> maxListItems,
                     std::map<std::string, std::size_t>& dropped) {
  if (!maxListItems) return nlohmann::json::parse(body, nullptr, false);
  CappedBuilder builder(*maxListItems, dropped);
  if (!nlohmann::json::sax_parse(body, &builder)) return nlohmann::json::value_t::discarded;
  return std::move(builder.result());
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
