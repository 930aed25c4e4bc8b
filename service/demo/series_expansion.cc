/*
 * Expands one templated series into a list of article objects. For each item, slotsFor works out
 * the slot values from the item's index and from hashes, then filledJson puts them into the fields
 * of the variant whose turn it is. The hashes take in only the series key, the item number and a
 * slot name, so neither a clock nor a running generator is involved, and changing one slot's rule
 * does not shift the values of the others.
 */
#include "demo/series_expansion.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "media/artwork.h"

namespace orvane::service {

namespace {

using Slots = std::map<std::string, std::string>;

// The slashes keep the parts apart: without them series "a1" with item 2 and series "a" with item
// 12 would hash the same text.
std::uint64_t itemHash(const std::string& series, int item, const std::string& slot) {
  return stableHash(series + "/" + std::to_string(item) + "/" + slot);
}

// Maps a hash to a fraction from 0 up to but not including 1. The shift leaves 53 bits, which a
// double holds exactly, and the divisor is 2 to the power 53.
double unitFromHash(std::uint64_t hash) {
  return static_cast<double>(hash >> 11) / 9007199254740992.0;
}

// Rounds before printing, so the sign is chosen from the value the reader sees: -0.04 at one
// decimal is written as plain zero, without minus or plus. In Italian 2.5 becomes "2,5".
std::string number(double value, int decimals, bool isSigned, const std::string& lang) {
  double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "-0"
  char text[64];
  std::snprintf(text, sizeof text, isSigned && rounded != 0 ? "%+.*f" : "%.*f", decimals, rounded);
  std::string written(text);
  if (lang == "it") {
    for (char& c : written) c = c == '.' ? ',' : c;
  }
  return written;
}

// An object fills one slot per member, such as "name.member", and sets no slot under the bare
// name, so a template asking for "{name}" alone then fails in filled. Members must be strings.
void addValue(Slots& slots, const std::string& name, const nlohmann::json& value) {
  if (value.is_string()) {
    slots[name] = value.get<std::string>();
  } else if (value.is_object()) {
    for (const auto& [member, text] : value.items())
      slots[name + "." + member] = text.get<std::string>();
  } else {
    throw std::runtime_error("valore non valido per lo spazio " + name);
  }
}

Slots slotsFor(const nlohmann::json& series, int item, const std::string& lang) {
  Slots slots;
  std::string key = series.at("key");
  // Kept in a named variable because items() refers to the object it walks; a temporary would be
  // gone before the loop ran.
  const nlohmann::json rules = series.value("slots", nlohmann::json::object());
  for (const auto& [name, rule] : rules.items()) {
    std::uint64_t hash = itemHash(key, item, name);
    if (rule.contains("cycle")) {
      const auto& list = rule.at("cycle");
      addValue(slots, name, list.at(static_cast<std::size_t>(item) % list.size()));
    } else if (rule.contains("pick")) {
      const auto& list = rule.at("pick");
      addValue(slots, name, list.at(hash % list.size()));
    } else if (rule.contains("range")) {
      double low = rule.at("range").at(0);
      double high = rule.at("range").at(1);
      // With range [1, 3] and a fraction of 0.75 the value is 2.5. The fraction stays below 1, but
      // rounding can still give the upper bound.
      slots[name] = number(low + (high - low) * unitFromHash(hash), rule.value("decimals", 0),
                           rule.value("signed", false), lang);
    } else {
      throw std::runtime_error("regola sconosciuta per lo spazio " + name + " della serie " + key);
    }
  }
  return slots;
}

// Replaces the slots in one pass from left to right. Inserted values are not scanned again, so
// braces inside them stay as text. A "{" without a closing "}" is copied unchanged, while a closed
// pair with an unknown name throws.
std::string filled(const std::string& text, const Slots& slots, const std::string& series) {
  std::string result;
  std::size_t position = 0;
  while (true) {
    std::size_t open = text.find('{', position);
    if (open == std::string::npos) break;
    std::size_t close = text.find('}', open);
    if (close == std::string::npos) break;
    auto value = slots.find(text.substr(open + 1, close - open - 1));
    if (value == slots.end()) {
      throw std::runtime_error("spazio sconosciuto " + text.substr(open, close - open + 1) +
                               " nella serie " + series);
    }
    result += text.substr(position, open - position) + value->second;
    position = close + 1;
  }
  return result + text.substr(position);
}

// Strings are filled at the top level and inside arrays of any depth; objects, numbers and flags
// are returned as they are, including any text inside an object.
nlohmann::json filledJson(const nlohmann::json& value, const Slots& slots,
                          const std::string& series) {
  if (value.is_string()) return filled(value.get<std::string>(), slots, series);
  if (value.is_array()) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& element : value) list.push_back(filledJson(element, slots, series));
    return list;
  }
  return value;
}

}  // namespace

std::vector<nlohmann::json> expandSeries(const nlohmann::json& series, const std::string& lang) {
  std::string key = series.at("key");
  const auto& variants = series.at("variants");
  // An empty list has to stop here, since its size is the divisor that picks the variant below.
  if (!variants.is_array() || variants.empty()) {
    throw std::runtime_error("la serie " + key + " non ha modelli");
  }
  int count = series.at("count");
  double first = series.at("first_hours_ago");
  double every = series.at("every_hours");
  std::vector<nlohmann::json> items;
  for (int i = 0; i < count; ++i) {
    Slots slots = slotsFor(series, i, lang);
    const auto& variant = variants.at(static_cast<std::size_t>(i) % variants.size());
    nlohmann::json article = {{"key", key + "-" + std::to_string(i + 1)},
                              {"source", series.at("source")},
                              {"topics", series.value("topics", nlohmann::json::array())},
                              {"cover", series.value("cover", true)}};
    article["lang"] = lang;
    // Up to half an hour either side of the schedule, so the items do not look stamped.
    double jitter = unitFromHash(itemHash(key, i, "time")) - 0.5;
    // With first 2 and every 6, item 3 lands at 20 hours ago, give or take half an hour.
    article["hours_ago"] = first + every * i + jitter;
    // Comes after the defaults above, so a variant's own field, such as "cover", replaces the one
    // from the series. The series author is used only where the variant has none.
    for (const auto& [field, text] : variant.items()) article[field] = filledJson(text, slots, key);
    if (series.contains("author") && !article.contains("author")) {
      article["author"] = filledJson(series.at("author"), slots, key);
    }
    items.push_back(article);
  }
  return items;
}

}  // namespace orvane::service
