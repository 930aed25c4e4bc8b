// The words of article texts as the analysis compares them (summaries, topics, story
// clusters): split on anything that is not a letter or a digit, folded to lower case
// without accents, Italian and English stop words recognised, plurals and gender
// endings trimmed so that "batteria" and "batterie" meet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::service {

// The text with accents and other marks taken off letters ("Qualità" -> "Qualita");
// case is kept. Invalid bytes are dropped.
std::string foldAccents(std::string_view text);

// The form words are compared in: lower case, accents folded.
std::string termForm(std::string_view word);

// Whether a word in termForm is an Italian or English word that carries no subject
// (articles, prepositions, pronouns, common verbs, days and months).
bool isStopWord(std::string_view word);

// A light stem of a word in termForm: the plural and gender endings of both languages
// taken off ("treni", "treno" -> "tren"; "markets" -> "market"; "banche" -> "banc").
std::string stem(std::string_view word);

// The words of the text as written, in order: runs of letters and digits (an apostrophe
// or a hyphen ends a word). Views into `text`.
std::vector<std::string_view> splitWords(std::string_view text);

// The words of the text in termForm, in order.
std::vector<std::string> tokenize(std::string_view text);

// The words that carry the text's subject, stemmed: tokenize without stop words, numbers
// and words shorter than three characters.
std::vector<std::string> contentTerms(std::string_view text);

}  // namespace orvane::service
