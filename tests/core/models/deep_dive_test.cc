// The deep dive's JSON form.
#include "core/models/deep_dive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/json_read.h"

namespace orvane {
namespace {

using nlohmann::json;

TEST(DeepDiveTest, KeepsOnlyTheStringsOfAKeyPointsList) {
  // Entries of other kinds are dropped without an error, but an empty string is a string and
  // stays. A value that is not a list gives no points at all, even when it is a single string.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {R"({"key_points": ["uno", 2, "tre", null, ["x"], "", {"a": "b"}]})", {"uno", "tre", ""}},
      {R"({"key_points": "uno"})", {}},
      {R"({"key_points": {"a": "uno"}})", {}},
      {R"({"key_points": null})", {}},
  };
  for (const auto& [text, points] : cases) {
    EXPECT_EQ(DeepDive::fromJson(json::parse(text)).keyPoints, points) << text;
  }
}

TEST(DeepDiveTest, WritesModelAndCreationTimeOnlyWhenPresent) {
  // The empty model and the unreadable date both read as absent, so their keys disappear, while
  // key_points and context are written even when empty.
  EXPECT_EQ(DeepDive::fromJson(json::parse(R"({"what": "W", "model": "", "created_at": "x"})"))
                .toJson()
                .dump(),
            R"({"what":"W","key_points":[],"context":""})");
  // The input keys are out of order and the time has an offset; the output has the fixed order and
  // UTC.
  const DeepDive full =
      DeepDive::fromJson(json::parse(R"({"created_at": "2024-05-01T10:30:00+02:00",
      "model": "m1", "context": "C", "key_points": ["a", "b"], "what": "W"})"));
  EXPECT_EQ(full.toJson().dump(),
            R"({"what":"W","key_points":["a","b"],"context":"C","model":"m1",)"
            R"("created_at":"2024-05-01T08:30:00.000Z"})");
  EXPECT_EQ(DeepDive::fromJson(json::parse(full.toJson().dump())), full);
}

}  // namespace
}  // namespace orvane
