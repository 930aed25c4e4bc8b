/*
 * Adds one window action entry per home section, plus the search, to the table of actions.
 */
#include "features/home/home_actions.h"

#include <string>

#include "features/home/home_sections.h"

namespace orvane {

void addHomeActions(ActionTable& table) {
  for (int i = 0; i < kHomeSectionCount; ++i) {
    // Sections count from 0 and keys from 1: i = 0 gives "section(0)" on Ctrl+1, i = 4 gives
    // "section(4)" on Ctrl+5.
    table.add({.action = std::string(homeActions::kSection) + "(" + std::to_string(i) + ")",
               .accelerators = {"<Primary>" + std::to_string(i + 1)},
               .title = std::string("Vai a «") + kHomeSections[i].label + "»",
               .section = shortcutSections::kNavigation});
  }
  table.add({.action = homeActions::kSearch,
             .accelerators = {"<Primary>f"},
             .title = "Cerca",
             .section = shortcutSections::kNavigation});
}

}  // namespace orvane
