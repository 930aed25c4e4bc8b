// The home shell's window actions, bound while the shell is shown:
//   win.section(n)  Ctrl+1 … Ctrl+5  chooses home section n
//   win.search      Ctrl+F           opens the search
#pragma once

#include "core/ui/action_table.h"

namespace orvane {

namespace homeActions {
inline constexpr const char* kSection = "section";  // parameter: the section's index
inline constexpr const char* kSearch = "search";
}  // namespace homeActions

void addHomeActions(ActionTable& table);

}  // namespace orvane
