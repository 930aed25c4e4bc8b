// The addresses a feed's relative references are resolved against, by RFC 3986: the
// document's address or the Content-Location its server gave, then the xml:base of each
// element, inherited down the tree and itself relative to the base above it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvane::service {

// The reference resolved against the base; none when either does not parse.
std::optional<std::string> resolveAddress(const std::string& base, const std::string& reference);

// An absolute http or https address with a host.
bool isWebAddress(const std::string& address);

// The base of a downloaded document: its Content-Location, relative to the address it
// came from, when that is a web address; else that address.
std::string documentBase(const std::string& documentUrl,
                         const std::optional<std::string>& contentLocation);

// The base of the element being read, kept along the walk of a document.
class XmlBases {
 public:
  explicit XmlBases(std::string documentBase) : bases_{std::move(documentBase)} {}

  // At an element's start, with its xml:base if it has one.
  void enter(const std::optional<std::string>& xmlBase);
  // At its end.
  void leave() { bases_.pop_back(); }
  const std::string& current() const { return bases_.back(); }

 private:
  std::vector<std::string> bases_;  // the document's, then one per open element
};

}  // namespace orvane::service
