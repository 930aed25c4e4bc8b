// The reader's window actions, bound while an article is shown (reader_shortcuts.h):
//   win.text-larger   Ctrl+plus, Ctrl+equal, Ctrl+KP_Add  bigger reading text
//   win.text-smaller  Ctrl+minus, Ctrl+KP_Subtract        smaller reading text
//   win.text-reset    Ctrl+0                              the default size
//   win.save          Ctrl+S                              saves or removes the article
//   win.open-original Ctrl+O                              opens the article's own page
//   win.scroll(n)     Space, Page Down (1); Page Up (-1)  scrolls by a page
//   win.jump-back     Alt+Left                            back to where the reader was
//                                                         before following a link "#…"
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
inline constexpr const char* kScroll = "scroll";  // parameter: pages down (negative: up)
inline constexpr const char* kJumpBack = "jump-back";
}  // namespace readerActions

void addReaderActions(ActionTable& table);

}  // namespace orvane
