// The reader's window actions, bound while an article is shown (reader_shortcuts.h):
//   win.text-larger    Ctrl+plus, Ctrl+equal, Ctrl+KP_Add  bigger reading text
//   win.text-smaller   Ctrl+minus, Ctrl+KP_Subtract        smaller reading text
//   win.text-reset     Ctrl+0                              the default size
//   win.save           Ctrl+S                              saves or removes the article
//   win.open-original  Ctrl+O                              opens the article's own page
//   win.scroll(n)      Space, Page Down (1);               scrolls by a page
//                      Shift+Space, Page Up (-1)
//   win.scroll-line(n) Down (1); Up (-1)                   scrolls by a line
//   win.scroll-end(n)  End (1); Home (-1)                  to the end or the top
//   win.jump-back      Alt+Left                            back to where the reader was
//                                                          before following a link "#…"
// Enabled only after such a jump, jump-back takes Alt+Left from win.back meanwhile.
#pragma once

#include "core/ui/action_table.h"

namespace orvane {

namespace readerActions {
inline constexpr const char* kTextLarger = "text-larger";
inline constexpr const char* kTextSmaller = "text-smaller";
inline constexpr const char* kTextReset = "text-reset";
inline constexpr const char* kSave = "save";
inline constexpr const char* kOpenOriginal = "open-original";
inline constexpr const char* kScroll = "scroll";           // parameter: pages down (negative: up)
inline constexpr const char* kScrollLine = "scroll-line";  // parameter: lines down
inline constexpr const char* kScrollEnd = "scroll-end";    // parameter: 1 the end, -1 the top
inline constexpr const char* kJumpBack = "jump-back";
}  // namespace readerActions

void addReaderActions(ActionTable& table);

}  // namespace orvane
