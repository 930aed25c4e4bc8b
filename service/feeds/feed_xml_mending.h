// The repairs that make a feed which is not well-formed XML readable, as mainstream readers
// make them, into XML that is well-formed by construction: an "&" that starts no reference
// becomes "&amp;", HTML's named references become numeric ones, attributes are quoted and
// named once, a character a name may not hold becomes "_"; the XML declaration, comments,
// processing instructions and any document type declaration (with the entities it might
// declare) go; an end tag closes the elements left open inside it, an item closes the one
// before, and a document cut short loses the item it was cut in, then has its open elements
// closed. Text outside the root element goes too.
#pragma once

#include <string>
#include <string_view>

namespace orvane::service {

// `text` is valid UTF-8; so is the result, which declares no encoding.
std::string mendedFeedXml(std::string_view text);

}  // namespace orvane::service
