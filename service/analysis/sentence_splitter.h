// Cuts a plain text into its sentences: at ".", "!", "?" and "…" followed by a space
// and a sentence that begins (not a lower-case word), and at every line break (a
// paragraph or a heading ends there). Abbreviations of both languages ("Sig.", "Dott.",
// "p.es.", "Mr.", "U.S."), initials ("J. R. R.") and numbers ("3.5", "1.000") do not end
// a sentence; closing quotes and brackets stay with the sentence they close.
#pragma once

#include <string_view>
#include <vector>

namespace orvane::service {

// The sentences in order, trimmed, as views into `text`.
std::vector<std::string_view> splitSentences(std::string_view text);

}  // namespace orvane::service
