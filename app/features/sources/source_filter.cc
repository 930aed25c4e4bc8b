/*
 * Counts tags and narrows the source list without keeping state or changing its input.
 * selectSources builds on tagCounts: the counts decide first whether the chosen tag still exists,
 * then the effective choice filters the sources in their given order.
 */
#include "features/sources/source_filter.h"

#include <algorithm>
#include <map>

#include "text/unicode_text.h"

namespace orvane {

// The map counts by exact spelling and yields byte order; the stable sort by lower case keeps that
// order for ties, so "News" comes before "news" as two entries.
std::vector<TagCount> tagCounts(const std::vector<Source>& sources) {
  std::map<std::string, std::int64_t> counted;
  for (const Source& source : sources)
    for (const std::string& tag : source.tags) ++counted[tag];
  std::vector<TagCount> counts;
  for (auto& [tag, count] : counted) counts.push_back({tag, count});
  std::stable_sort(counts.begin(), counts.end(), [](const TagCount& a, const TagCount& b) {
    return utf16Less(lowerCaseForm(a.tag), lowerCaseForm(b.tag));
  });
  return counts;
}

SourceSelection selectSources(const std::vector<Source>& sources, const TagChoice& choice) {
  SourceSelection selection;
  selection.counts = tagCounts(sources);
  const bool hasTags = !selection.counts.empty();
  if (hasTags && choice.selectedTag &&
      std::any_of(selection.counts.begin(), selection.counts.end(),
                  [&](const TagCount& count) { return count.tag == *choice.selectedTag; })) {
    selection.effectiveTag = choice.selectedTag;
  }
  // With no tags at all both choices lapse and every source is shown.
  selection.effectiveUntaggedOnly = hasTags && choice.untaggedOnly;
  selection.untaggedCount = static_cast<std::size_t>(std::count_if(
      sources.begin(), sources.end(), [](const Source& source) { return source.tags.empty(); }));

  const std::string wanted = selection.effectiveTag ? lowerCaseForm(*selection.effectiveTag) : "";
  for (const Source& source : sources) {
    bool shown = true;
    // Untagged-only wins over a chosen tag.
    if (selection.effectiveUntaggedOnly) {
      shown = source.tags.empty();
    } else if (selection.effectiveTag) {
      // Case is ignored here: choosing "News" also shows a source tagged "news".
      shown = std::any_of(source.tags.begin(), source.tags.end(),
                          [&](const std::string& tag) { return lowerCaseForm(tag) == wanted; });
    }
    if (shown) selection.sources.push_back(source);
  }
  return selection;
}

}  // namespace orvane
