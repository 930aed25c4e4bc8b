// The vocabularies a feed's elements come from, told apart by namespace: one local name
// means different things in each (an item's "title" and its media's, an entry's
// "summary" and a podcast's), so an element is always matched by both.
#pragma once

#include <string>
#include <string_view>

namespace orvane::service {

enum class Vocabulary {
  Rss,  // RSS 0.9x and 2.0 (no namespace) and RSS 1.0
  Atom,
  Atom03,  // Atom 0.3, whose text constructs and dates differ from Atom's
  Content,
  DublinCore,
  Media,
  Itunes,
  Rdf,
  Other,
};

Vocabulary vocabularyOfNamespace(std::string_view namespaceUri);

struct ElementName {
  Vocabulary vocabulary = Vocabulary::Other;
  std::string local;

  bool is(Vocabulary in, std::string_view name) const { return vocabulary == in && local == name; }
  bool isRss(std::string_view name) const { return is(Vocabulary::Rss, name); }
  // Atom 1.0 or 0.3.
  bool isAtom(std::string_view name) const {
    return (vocabulary == Vocabulary::Atom || vocabulary == Vocabulary::Atom03) && local == name;
  }
};

}  // namespace orvane::service
