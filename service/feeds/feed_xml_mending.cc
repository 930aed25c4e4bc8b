#include "feeds/feed_xml_mending.h"

#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <utility>
#include <vector>

#include "feeds/feed_text_decoding.h"
#include "feeds/html_entities.h"
#include "text/utf8_characters.h"

namespace orvane::service {

namespace {

// Below libxml2's own limit on nesting (256), which refuses a deeper document anyway.
constexpr std::size_t kMaxDepth = 250;
constexpr std::size_t kMaxReferenceLength = 32;
constexpr std::size_t kNone = std::string_view::npos;

// Bytes that may begin or continue a name as written: any non-ASCII one (xmlName judges
// the characters they make).
bool startsName(char c) {
  auto byte = static_cast<unsigned char>(c);
  return g_ascii_isalpha(c) || c == '_' || c == ':' || byte >= 0x80;
}

bool continuesName(char c) {
  return startsName(c) || g_ascii_isdigit(c) || c == '-' || c == '.';
}

bool isXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// XML 1.0's (fifth edition) name characters, which libxml2 holds names to; the colon is
// xmlName's concern.
bool isNameStartCharacter(char32_t c) {
  return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) ||
         (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isLaterNameCharacter(char32_t c) {
  return isNameStartCharacter(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The name as written, each character that XML with namespaces does not allow where it
// stands replaced by "_" (the same way in a start tag and its end tag): a name is a local
// name, or a prefix, one ":" and a local name, each starting as a name starts.
std::string xmlName(std::string_view written) {
  std::string name;
  name.reserve(written.size());
  bool startsPart = true;
  bool prefixed = false;
  forEachUtf8Character(written, [&](Utf8Character character, std::size_t at) {
    char32_t c = character.value;
    bool last = at + character.bytes == written.size();
    bool allowed = c == ':' ? !startsPart && !prefixed && !last
                            : (startsPart ? isNameStartCharacter(c) : isLaterNameCharacter(c));
    if (allowed) {
      name.append(written.substr(at, character.bytes));
    } else {
      name += '_';
    }
    prefixed = prefixed || (allowed && c == ':');
    startsPart = allowed && c == ':';
  });
  return name;
}

bool isItem(std::string_view name) {
  std::size_t colon = name.rfind(':');
  std::string_view local = colon == kNone ? name : name.substr(colon + 1);
  return local == "item" || local == "entry";
}

class Mender {
 public:
  explicit Mender(std::string_view text) : text_(text) {
    out_.reserve(text.size() + text.size() / 8);
  }

  std::string mended() && {
    while (at_ < text_.size() && !rootClosed_ && step()) {
    }
    if (itemStart_ != kNone) {  // cut short inside an item
      out_.resize(itemStart_);
      while (open_.size() > itemDepth_) open_.pop_back();
      itemStart_ = kNone;
    }
    while (!open_.empty()) closeInnermost();
    return std::move(out_);
  }

 private:
  bool startsWith(std::string_view prefix) const {
    return text_.substr(at_, prefix.size()) == prefix;
  }
  std::size_t nameEnd(std::size_t at) const {
    while (at < text_.size() && continuesName(text_[at])) ++at;
    return at;
  }

  // One piece of the text; false when the rest is cut off in the middle of markup.
  bool step() {
    char c = text_[at_];
    if (c == '<') return markup();
    if (open_.empty()) {
      ++at_;
    } else if (c == '&') {
      at_ = reference(at_, text_.size());
    } else if (c == '>') {
      out_ += "&gt;";  // "]]>" may not stand in text
      ++at_;
    } else {
      std::size_t next = text_.find_first_of("<&>", at_);
      if (next == kNone) next = text_.size();
      out_.append(text_.substr(at_, next - at_));
      at_ = next;
    }
    return true;
  }

  bool markup() {
    // Comments and processing instructions (the XML declaration among them) say nothing
    // a feed reader reads, and a misplaced or malformed one is an error.
    if (startsWith("<!--")) return copyThrough("-->", false);
    if (startsWith("<![CDATA[")) return copyThrough("]]>", !open_.empty());
    if (startsWith("<?")) return copyThrough("?>", false);
    if (startsWith("<!")) return skipDeclaration();
    if (startsWith("</")) return endTag();
    if (at_ + 1 < text_.size() && startsName(text_[at_ + 1])) return startTag();
    if (!open_.empty()) out_ += "&lt;";  // a "<" that opens nothing
    ++at_;
    return true;
  }

  bool copyThrough(std::string_view terminator, bool keep) {
    std::size_t end = text_.find(terminator, at_ + 2);
    if (end == kNone) return false;
    end += terminator.size();
    if (keep) out_.append(text_.substr(at_, end - at_));
    at_ = end;
    return true;
  }

  // The ">" that ends the markup from `from` on, outside quoted values (and, in a
  // declaration, outside its internal subset); kNone when the text ends first.
  std::size_t markupEnd(std::size_t from, bool subset) const {
    char quote = 0;
    int brackets = 0;
    for (std::size_t at = from; at < text_.size(); ++at) {
      char c = text_[at];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (subset && (c == '[' || c == ']')) {
        brackets += c == '[' ? 1 : -1;
      } else if (c == '>' && brackets <= 0) {
        return at;
      }
    }
    return kNone;
  }

  // <!DOCTYPE …> with its internal subset, or any other declaration out of place.
  bool skipDeclaration() {
    std::size_t close = markupEnd(at_ + 2, true);
    if (close == kNone) return false;
    at_ = close + 1;
    return true;
  }

  bool startTag() {
    std::size_t nameStart = at_ + 1;
    std::size_t nameStop = nameEnd(nameStart);
    std::size_t close = markupEnd(nameStop, false);
    if (close == kNone) return false;
    std::string name = xmlName(text_.substr(nameStart, nameStop - nameStart));
    bool selfClosing = close > nameStop && text_[close - 1] == '/';
    // The item before had no end tag (unless it is the root, as in an Atom entry document).
    if (isItem(name) && itemStart_ != kNone && itemDepth_ > 0) {
      while (open_.size() > itemDepth_) closeInnermost();
    }
    if (!selfClosing && open_.size() >= kMaxDepth) return false;
    if (isItem(name) && !selfClosing) {
      itemStart_ = out_.size();
      itemDepth_ = open_.size();
    }
    out_ += '<';
    out_ += name;
    attributes(nameStop, selfClosing ? close - 1 : close);
    out_ += selfClosing ? "/>" : ">";
    at_ = close + 1;
    if (!selfClosing) {
      open_.push_back(std::move(name));
    } else if (open_.empty()) {
      rootClosed_ = true;
    }
    return true;
  }

  // The attributes between `from` and `to`, written as name="value", each name once; one
  // without a value goes (as an HTML boolean attribute would be read, it says nothing here).
  void attributes(std::size_t from, std::size_t to) {
    std::unordered_set<std::string> written;
    for (std::size_t at = from; at < to;) {
      if (!startsName(text_[at])) {
        ++at;
        continue;
      }
      std::size_t nameStop = std::min(nameEnd(at), to);
      std::string name = xmlName(text_.substr(at, nameStop - at));
      at = skipSpace(nameStop, to);
      if (at >= to || text_[at] != '=') continue;
      at = skipSpace(at + 1, to);
      std::size_t valueStart = at;
      std::size_t valueStop = at;
      if (at < to && (text_[at] == '"' || text_[at] == '\'')) {
        valueStart = at + 1;
        valueStop = std::min(text_.find(text_[at], valueStart), to);
        at = valueStop + 1;
      } else {
        while (valueStop < to && !isXmlSpace(text_[valueStop])) ++valueStop;
        at = valueStop;
      }
      if (!written.insert(name).second) continue;
      out_ += ' ';
      out_ += name;
      out_ += "=\"";
      attributeValue(valueStart, valueStop);
      out_ += '"';
    }
  }

  void attributeValue(std::size_t from, std::size_t to) {
    for (std::size_t at = from; at < to;) {
      char c = text_[at];
      if (c == '&') {
        at = reference(at, to);
        continue;
      }
      if (c == '<') {
        out_ += "&lt;";
      } else if (c == '"') {
        out_ += "&quot;";
      } else {
        out_ += c;
      }
      ++at;
    }
  }

  std::size_t skipSpace(std::size_t at, std::size_t to) const {
    while (at < to && isXmlSpace(text_[at])) ++at;
    return at;
  }

  bool endTag() {
    std::size_t nameStart = at_ + 2;
    std::size_t nameStop = nameEnd(nameStart);
    std::size_t close = text_.find('>', nameStop);
    if (close == kNone) return false;
    std::string name = xmlName(text_.substr(nameStart, nameStop - nameStart));
    at_ = close + 1;
    for (std::size_t depth = open_.size(); depth > 0; --depth) {
      if (open_[depth - 1] != name) continue;
      while (open_.size() >= depth) closeInnermost();
      break;
    }
    return true;  // an end tag that closes nothing open is dropped
  }

  void closeInnermost() {
    out_ += "</" + open_.back() + ">";
    open_.pop_back();
    if (open_.size() == itemDepth_) itemStart_ = kNone;
    if (open_.empty()) rootClosed_ = true;
  }

  // The reference that starts with the "&" at `at` (and ends before `to`), written as XML
  // reads it; where it ends.
  std::size_t reference(std::size_t at, std::size_t to) {
    std::size_t start = at + 1;
    if (start < to && text_[start] == '#') {
      bool hex = start + 1 < to && (text_[start + 1] == 'x' || text_[start + 1] == 'X');
      std::size_t digits = start + 1 + (hex ? 1 : 0);
      std::size_t end = digits;
      while (end < to && end - digits < 8 &&
             (hex ? g_ascii_isxdigit(text_[end]) : g_ascii_isdigit(text_[end]))) {
        ++end;
      }
      if (end > digits && end < to && text_[end] == ';') {
        std::string number(text_.substr(digits, end - digits));
        auto value = static_cast<char32_t>(std::strtoul(number.c_str(), nullptr, hex ? 16 : 10));
        // As browsers read them, references to the C1 controls mean windows-1252's characters.
        if (value >= 0x80 && value < 0xA0)
          value = windows1252Character(static_cast<unsigned char>(value));
        characterReference(isXmlCharacter(value) ? value : U'\uFFFD');
        return end + 1;
      }
    } else {
      std::size_t end = start;
      while (end < to && end - start < kMaxReferenceLength && g_ascii_isalnum(text_[end])) {
        ++end;
      }
      if (end > start && end < to && text_[end] == ';') {
        std::string_view name = text_.substr(start, end - start);
        if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") {
          out_.append(text_.substr(at, end + 1 - at));
          return end + 1;
        }
        if (auto character = htmlEntityCharacter(name)) {
          characterReference(*character);
          return end + 1;
        }
      }
    }
    out_ += "&amp;";
    return at + 1;
  }

  void characterReference(char32_t character) {
    out_ += "&#" + std::to_string(static_cast<std::uint32_t>(character)) + ";";
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string out_;
  std::vector<std::string> open_;  // the names of the open elements, outermost first
  std::size_t itemStart_ = kNone;  // in out_, the start tag of the open item
  std::size_t itemDepth_ = kNone;  // how many elements were open outside it
  bool rootClosed_ = false;
};

}  // namespace

std::string mendedFeedXml(std::string_view text) {
  return Mender(text).mended();
}

}  // namespace orvane::service
