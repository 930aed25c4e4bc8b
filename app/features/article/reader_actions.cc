/*
 * Fills the action table with the reader's window actions, each entry giving a name, the keys that
 * trigger it, an Italian title and a section. Scrolling is a single action entered twice, the two
 * entries told apart by the parameter written into the name.
 */
#include "features/article/reader_actions.h"

#include <string>

namespace orvane {

void addReaderActions(ActionTable& table) {
  using namespace readerActions;
  const char* reading = shortcutSections::kReading;
  // An accelerator names the symbol a key gives, not the key itself, so Ctrl with equal serves
  // layouts where plus needs Shift.
  table.add({.action = kTextLarger,
             .accelerators = {"<Primary>plus", "<Primary>equal", "<Primary>KP_Add"},
             .title = "Testo più grande",
             .section = reading});
  table.add({.action = kTextSmaller,
             .accelerators = {"<Primary>minus", "<Primary>KP_Subtract"},
             .title = "Testo più piccolo",
             .section = reading});
  table.add({.action = kTextReset,
             .accelerators = {"<Primary>0"},
             .title = "Testo della grandezza predefinita",
             .section = reading});
  table.add({.action = kSave,
             .accelerators = {"<Primary>s"},
             .title = "Salva l'articolo o toglilo dai salvati",
             .section = reading});
  table.add({.action = kOpenOriginal,
             .accelerators = {"<Primary>o"},
             .title = "Apri l'articolo originale",
             .section = reading});
  // The parameter is written in GLib's detailed form: "scroll(1)" calls scroll with the integer 1.
  table.add({.action = std::string(kScroll) + "(1)",
             .accelerators = {"space", "Page_Down"},
             .title = "Scorri di una pagina in giù",
             .section = reading});
  table.add({.action = std::string(kScroll) + "(-1)",
             .accelerators = {"Page_Up"},
             .title = "Scorri di una pagina in su",
             .section = reading});
  table.add({.action = kJumpBack,
             .accelerators = {"<Alt>Left"},
             .title = "Torna al punto da cui hai seguito un rimando",
             .section = reading});
}

}  // namespace orvane
