// Content a page embeds from elsewhere (frames, video, audio, social posts), which the
// reader never loads: it keeps only the address, for a placeholder that opens it in the
// browser.
#pragma once

#include <gumbo.h>

#include <string>
#include <string_view>

namespace orvane {

// Whether the element is an embed that the reader shows as a placeholder: a frame, a
// video, an audio, an embed or object, or a social post's block quote.
bool embedElement(const GumboElement& element);
bool socialPost(const GumboElement& element);

// The http(s) address the embed would load, resolved against `base` (the article's; an
// address without a scheme, "//host/…", taken as https without one); empty when it has none.
std::string embedAddress(const GumboElement& element, std::string_view base);

// "Contenuto incorporato · youtube.com", or without the host when it is unknown.
std::string embedLabel(std::string_view address);
// The host of an http(s) address without its "www.", empty when it has none.
std::string embedHost(std::string_view address);

}  // namespace orvane
