/*
 * Turns arrow key presses into signed item steps and applies a resulting position only when it
 * lies inside the list.
 */
#include "core/ui/arrow_keys.h"

namespace orvane {

bool plainKey(const GdkEventKey* event) {
  // Only these three bits count, so Caps Lock or Num Lock does not stop the arrows.
  return (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SHIFT_MASK)) == 0;
}

std::optional<long> listArrowStep(const GdkEventKey* event) {
  if (!plainKey(event)) return std::nullopt;
  switch (event->keyval) {
    case GDK_KEY_Up:
      return -1;
    case GDK_KEY_Down:
      return 1;
    default:
      return std::nullopt;
  }
}

std::optional<long> gridArrowStep(const GdkEventKey* event, long columns) {
  if (!plainKey(event)) return std::nullopt;
  switch (event->keyval) {
    case GDK_KEY_Left:
      return -1;
    case GDK_KEY_Right:
      return 1;
    case GDK_KEY_Up:
      return -columns;
    case GDK_KEY_Down:
      return columns;
    default:
      return std::nullopt;
  }
}

void focusWithin(long target, std::size_t count, const std::function<void(std::size_t)>& focus) {
  // The target is signed so that Up on item 0 arrives as -1 and is refused.
  if (target >= 0 && target < static_cast<long>(count)) focus(static_cast<std::size_t>(target));
}

}  // namespace orvane
