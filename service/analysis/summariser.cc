/*
 * Picks whole sentences out of a text and returns them as its summary. Each sentence becomes a
 * vector of stemmed terms; weigh turns the counts into unit-length weights, rank scores the
 * sentences over the graph of their similarities, and summarise joins the best eligible ones.
 * weigh has to run before rank, whose similarities count on the unit length.
 */
#include "analysis/summariser.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

#include "analysis/sentence_splitter.h"
#include "analysis/terms.h"
#include "text/unicode_text.h"

namespace orvane::service {

namespace {

constexpr std::size_t kMinSentences = 4;
constexpr std::size_t kMinWords = 80;
// A sentence shorter than this is a fragment or a caption, never a summary's.
constexpr std::size_t kMinSentenceWords = 6;
// Only the first sentences are ranked: the graph grows with the square of their number.
constexpr std::size_t kMaxRankedSentences = 120;
// The share of a score that travels along the edges; the other 0.15 goes to every sentence in each
// round.
constexpr double kDamping = 0.85;
constexpr int kRankRounds = 30;

using TermVector = std::map<std::string, double>;

// `text` is a view into the caller's text; an ineligible sentence still takes part in the ranking
// but cannot be chosen.
struct Sentence {
  std::string_view text;
  TermVector terms;
  bool eligible = false;
};

bool endsLikeASentence(std::string_view text) {
  std::string_view ends = ".!?…\"»”)'’";
  // Only the last byte is compared. A non-ASCII closing mark such as "…" or "»" ends in a byte of
  // 0x80 or above, as does any other multi-byte character.
  return !text.empty() && (ends.find(text.back()) != std::string_view::npos ||
                           static_cast<unsigned char>(text.back()) >= 0x80);
}

// Term frequencies weighted by how few sentences share the term, scaled to length 1.
void weigh(std::vector<Sentence>& sentences) {
  std::map<std::string, int> sentencesWith;
  for (const Sentence& sentence : sentences) {
    for (const auto& [term, count] : sentence.terms) ++sentencesWith[term];
  }
  double total = static_cast<double>(sentences.size());
  for (Sentence& sentence : sentences) {
    double norm = 0;
    for (auto& [term, weight] : sentence.terms) {
      // With 10 sentences, a term found in 2 gets log(6), about 1.79, and one found in all 10 gets
      // log(2), about 0.69, so a shared term still counts a little.
      weight *= std::log(1.0 + total / sentencesWith[term]);
      norm += weight * weight;
    }
    norm = std::sqrt(norm);
    for (auto& [term, weight] : sentence.terms) weight = norm > 0 ? weight / norm : 0;
  }
}

// The dot product of two unit vectors, so their cosine: 0 without a common term, 1 for the same
// weights. Walking the smaller map saves lookups.
double similarity(const TermVector& a, const TermVector& b) {
  const TermVector& small = a.size() < b.size() ? a : b;
  const TermVector& large = a.size() < b.size() ? b : a;
  double dot = 0;
  for (const auto& [term, weight] : small) {
    if (auto found = large.find(term); found != large.end()) dot += weight * found->second;
  }
  return dot;
}

// TextRank: a sentence is central when the sentences like it are central.
std::vector<double> rank(const std::vector<Sentence>& sentences) {
  std::size_t n = sentences.size();
  std::vector<std::vector<double>> edges(n, std::vector<double>(n, 0));
  std::vector<double> outWeight(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      edges[i][j] = edges[j][i] = similarity(sentences[i].terms, sentences[j].terms);
    }
    // Row i is complete here: the earlier rounds of the outer loop filled the columns before i
    // through the symmetric assignment.
    outWeight[i] = std::accumulate(edges[i].begin(), edges[i].end(), 0.0);
  }
  std::vector<double> score(n, 1.0);
  for (int round = 0; round < kRankRounds; ++round) {
    std::vector<double> next(n, 1.0 - kDamping);
    for (std::size_t i = 0; i < n; ++i) {
      // A sentence that shares no term with another has nothing to pass on, and the division below
      // would be by zero.
      if (outWeight[i] <= 0) continue;
      for (std::size_t j = 0; j < n; ++j) {
        next[j] += kDamping * score[i] * edges[i][j] / outWeight[i];
      }
    }
    score = std::move(next);
  }
  return score;
}

// `chosen` is a copy on purpose: sorting it restores text order here while the caller's list stays
// in rank order.
std::string joined(const std::vector<Sentence>& sentences, std::vector<std::size_t> chosen) {
  std::sort(chosen.begin(), chosen.end());
  std::string summary;
  for (std::size_t index : chosen) {
    if (!summary.empty()) summary += ' ';
    summary.append(sentences[index].text);
  }
  return summary;
}

}  // namespace

std::optional<std::string> summarise(std::string_view text) {
  std::vector<Sentence> sentences;
  std::size_t words = 0;
  for (std::string_view sentence : splitSentences(text)) {
    if (sentences.size() == kMaxRankedSentences) break;
    std::size_t sentenceWords = splitWords(sentence).size();
    words += sentenceWords;
    std::vector<std::string> terms = contentTerms(sentence);
    Sentence entry{sentence, {}, false};
    for (std::string& term : terms) entry.terms[std::move(term)] += 1;
    entry.eligible = sentenceWords >= kMinSentenceWords && endsLikeASentence(sentence) &&
                     utf16Length(sentence) <= kMaxSummaryLength && !entry.terms.empty();
    sentences.push_back(std::move(entry));
  }
  if (sentences.size() < kMinSentences || words < kMinWords) return std::nullopt;
  weigh(sentences);
  std::vector<double> score = rank(sentences);

  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    if (sentences[i].eligible) order.push_back(i);
  }
  if (order.empty()) return std::nullopt;
  // On equal scores the stable sort leaves the earlier sentence first.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return score[a] > score[b]; });
  std::size_t wanted = sentences.size() >= 8 ? 3 : 2;
  std::vector<std::size_t> chosen(
      order.begin(), order.begin() + static_cast<long>(std::min(wanted, order.size())));
  // Too long: the least central sentence goes first, never a part of one.
  std::string summary = joined(sentences, chosen);
  // Since `chosen` is in rank order, its last entry is the weakest. Three sentences of 250 units
  // make 752 with the spaces, so one goes and 501 remain. A single sentence fits by its
  // eligibility.
  while (utf16Length(summary) > kMaxSummaryLength && chosen.size() > 1) {
    chosen.pop_back();
    summary = joined(sentences, chosen);
  }
  return summary;
}

}  // namespace orvane::service
