// The window actions of the whole application: the app-wide entries and every feature's.
#pragma once

#include "core/ui/action_table.h"

namespace orvane {

ActionTable appActions();

}  // namespace orvane
