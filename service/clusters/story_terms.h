// The terms by which articles are compared to find the ones that tell the same story:
// the words of the title and the lead in lower case with accents folded, without
// Italian and English stop words and lightly stemmed. Names (capitalised words inside
// a sentence, acronyms) and numbers with their unit weigh more, and so does the title.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::service {

struct WeightedTerm {
  std::string text;
  double weight = 0;
};

// Each distinct term once, with the sum of its occurrences' weights.
std::vector<WeightedTerm> storyTerms(std::string_view title, std::string_view lead);

}  // namespace orvane::service
