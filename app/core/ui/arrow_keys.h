// The arrow keys of lists whose items take the keyboard focus one by one: the step a key
// asks for, counted in items of the reading order, and the move of the focus it leads to.
#pragma once

#include <gdk/gdk.h>

#include <cstddef>
#include <functional>
#include <optional>

namespace orvane {

// Neither Ctrl, Alt nor Shift is held: the keys that move along a list are its own.
bool plainKey(const GdkEventKey* event);

// Up and Down pressed as plain keys: -1 and +1; none for any other key.
std::optional<long> listArrowStep(const GdkEventKey* event);

// In a grid of `columns` columns read row by row: Up and Down step a row, Left and Right
// an item; none for any other key or with a modifier.
std::optional<long> gridArrowStep(const GdkEventKey* event, long columns);

// Gives the focus to item `target` through `focus` when the list of `count` items has it;
// past either end the focus stays where it is.
void focusWithin(long target, std::size_t count, const std::function<void(std::size_t)>& focus);

}  // namespace orvane
