// Reading the briefing settings from the service's answers, in each shape it may take.
#include "features/settings/settings_repository.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace orvane {
namespace {

using nlohmann::json;

TEST(SettingsRepositoryTest, TheSettingsComeFromTheTopLevelOrTheUserOtherwiseTheDefaults) {
  const json chosen = {
      {"briefing_enabled", false}, {"briefing_time", "06:05"}, {"timezone", "Europe/Paris"}};
  const UserSettings expected{false, "06:05", "Europe/Paris"};
  const struct {
    json body;
    UserSettings settings;
  } cases[] = {
      {{{"settings", chosen}}, expected},
      {{{"user", {{"id", 1}, {"settings", chosen}}}}, expected},
      // The top level wins over the user's.
      {{{"settings", chosen}, {"user", {{"settings", {{"briefing_time", "09:00"}}}}}}, expected},
      {json::array({chosen}), UserSettings{}},
      {"testo", UserSettings{}},
      {{{"settings", "07:30"}, {"user", {{"settings", nullptr}}}}, UserSettings{}},
      {{{"user", {{"id", 1}}}}, UserSettings{}},
      // An invalid time reads as the default one.
      {{{"settings", {{"briefing_enabled", false}, {"briefing_time", "7:30"}}}},
       UserSettings{false, "07:00", "Europe/Rome"}},
  };
  for (const auto& each : cases)
    EXPECT_EQ(SettingsRepository::_parse(each.body), each.settings) << each.body.dump();
}

}  // namespace
}  // namespace orvane
