// Version order and the one-line summary of release notes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/updates/release_notes.h"
#include "core/updates/semver.h"

namespace orvane {
namespace {

TEST(SemverTest, ParseAndCompare) {
  // Spaces around the text, one leading v or V and a suffix after "-" or "+" are accepted, and
  // just the three numbers are kept.
  EXPECT_EQ(parseSemver(" v1.2.3 "), (Semver{1, 2, 3}));
  EXPECT_EQ(parseSemver("V0.0.0+build.7"), (Semver{0, 0, 0}));
  EXPECT_EQ(parseSemver("2.10.4-rc.1"), (Semver{2, 10, 4}));
  // Too few or too many parts, an empty part, letters, a second v and a minus sign each make the
  // text unreadable.
  for (const char* bad : {"", "1.2", "1.2.3.4", "1..3", "a.b.c", "vv1.2.3", "1.2.x", "-1.2.3"}) {
    EXPECT_FALSE(parseSemver(bad)) << bad;
  }

  struct Case {
    const char* candidate;
    const char* current;
    bool newer;
  };
  // A version that cannot be read, on either side, is not newer: both "1.3.0" against "" and
  // "nuova" against "1.0.0" give false.
  const std::vector<Case> cases = {
      {"1.10.0", "1.9.9", true},       // numbers, not text
      {"1.2.3-beta", "1.2.3", false},  // the suffix is ignored
      {"1.2.4", "v1.2.3", true},      {"v2.0.0", "1.99.99", true}, {"1.2.3", "1.2.3", false},
      {"1.2.2", "1.2.3", false},      {"1.3.0", "", false},        {"nuova", "1.0.0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isNewer(c.candidate, c.current), c.newer) << c.candidate << " / " << c.current;
  }
  EXPECT_TRUE(isPlainVersion("1.10.0"));
  // Stricter than parseSemver, which reads the first three of these.
  for (const char* bad : {"v1.0.0", " 1.0.0", "1.0.0-rc", "1.0", "1.0.0."}) {
    EXPECT_FALSE(isPlainVersion(bad)) << bad;
  }
}

TEST(ReleaseNotesTest, FirstUsefulLine) {
  struct Case {
    const char* notes;
    std::optional<std::string> line;
  };
  // Blank lines, rules and bare markers are skipped, and the first line with text left loses its
  // leading marker. "- [ ] " thus yields "[ ]". A heading has at most six hashes, so a seventh
  // stays as text. A dash without a space after it is no list marker, and a link without a text is
  // left as written.
  const std::vector<Case> cases = {
      {"## Novità di *Orvane*\r\n\r\n---\r\nAltro", "Novità di Orvane"},
      {"\n\n===\n***\n- [ ] \n", "[ ]"},
      {"---\n===\n* * *\n", std::nullopt},
      {"", std::nullopt},
      {"   \n- Leggi [le note](https://orvane.example/note) e `altro`", "Leggi le note e altro"},
      {"1) Primo punto", "Primo punto"},
      {"12. __Grassetto__", "Grassetto"},
      {"####### Sette", "# Sette"},
      {"-non un elenco", "-non un elenco"},
      {"[](vuoto) resto", "[](vuoto) resto"},
      {"#\n**\nTesto", "Testo"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(firstUsefulLine(c.notes), c.line) << c.notes;
  }
}

}  // namespace
}  // namespace orvane
