/*
 * Maps a namespace URI to the vocabulary that feed elements are matched by, searching a fixed
 * table in which several URIs may share one vocabulary.
 */
#include "feeds/feed_vocabulary.h"

#include <utility>

namespace orvane::service {

Vocabulary vocabularyOfNamespace(std::string_view namespaceUri) {
  static constexpr std::pair<std::string_view, Vocabulary> kNamespaces[] = {
      {"", Vocabulary::Rss},
      {"http://purl.org/rss/1.0/", Vocabulary::Rss},
      {"http://my.netscape.com/rdf/simple/0.9/", Vocabulary::Rss},
      {"http://backend.userland.com/rss2", Vocabulary::Rss},
      {"http://blogs.law.harvard.edu/tech/rss", Vocabulary::Rss},
      {"http://www.w3.org/2005/Atom", Vocabulary::Atom},
      {"http://purl.org/atom/ns#", Vocabulary::Atom03},
      {"http://purl.org/rss/1.0/modules/content/", Vocabulary::Content},
      {"http://purl.org/dc/elements/1.1/", Vocabulary::DublinCore},
      {"http://search.yahoo.com/mrss/", Vocabulary::Media},
      {"http://search.yahoo.com/mrss", Vocabulary::Media},
      {"http://www.itunes.com/dtds/podcast-1.0.dtd", Vocabulary::Itunes},
      {"http://www.w3.org/1999/02/22-rdf-syntax-ns#", Vocabulary::Rdf},
  };
  for (const auto& [uri, vocabulary] : kNamespaces) {
    // The comparison is exact, including case and a final slash, which is why one Media URI is
    // listed in both spellings. An unlisted URI becomes Other, so its elements are not mistaken
    // for RSS ones with the same local name.
    if (uri == namespaceUri) return vocabulary;
  }
  return Vocabulary::Other;
}

}  // namespace orvane::service
