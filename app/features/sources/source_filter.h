// What the sources screen shows for a choice in its tag filter bar: the tags in use with
// their counts, the choice as it applies to the list now (a chosen tag that no longer
// exists, or "without tags" when no source has tags, falls back to all sources), and
// the sources it lets through, in the list's order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/models/source.h"

namespace orvane {

// Every tag text on any source with the number of sources carrying it; texts differing
// only in case count apart. Sorted by lower-case form.
std::vector<TagCount> tagCounts(const std::vector<Source>& sources);

struct TagChoice {
  std::optional<std::string> selectedTag;
  bool untaggedOnly = false;
};

struct SourceSelection {
  std::vector<TagCount> counts;
  std::optional<std::string> effectiveTag;
  bool effectiveUntaggedOnly = false;
  std::size_t untaggedCount = 0;
  std::vector<Source> sources;  // the ones shown

  // "Tutte" is the chip selected.
  bool showsAll() const { return !effectiveTag && !effectiveUntaggedOnly; }
};

// The chosen tag matches sources regardless of case.
SourceSelection selectSources(const std::vector<Source>& sources, const TagChoice& choice);

}  // namespace orvane
