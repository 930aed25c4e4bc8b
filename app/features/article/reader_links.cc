/*
 * Hands addresses to the desktop in spawned tasks and turns their outcomes into short messages.
 * open() and share() each take a token from lifetime_ before the task starts, and the task tests
 * it after its wait, so a late result shows nothing once the object is gone. openLink() takes no
 * token because it reports nothing. share() fills the clipboard first and passes on whether it
 * could, which decides if a failed mail offer deserves a message.
 */
#include "features/article/reader_links.h"

#include <gtkmm/clipboard.h>

#include <utility>

#include "core/async/spawn.h"
#include "core/service_container.h"
#include "core/ui/transient_messages.h"
#include "core/utils/external_links.h"
#include "core/utils/glib_text.h"

namespace orvane {

std::string shareText(const Article& article) {
  return article.title + "\n" + article.url;
}

std::string shareMailAddress(const Article& article) {
  return "mailto:?subject=" + escapeUriComponent(article.title) +
         "&body=" + escapeUriComponent(shareText(article));
}

ReaderLinks::ReaderLinks(ServiceContainer& services) : services_(services) {}

ReaderLinks::~ReaderLinks() {
  // The tokens held by _open() and _offerMail() turn false here, so a task that resumes later does
  // not reach showMessage() through a destroyed object.
  lifetime_.end();
}

void ReaderLinks::open(std::string url) {
  spawn(_open(std::move(url), lifetime_.token()));
}

void ReaderLinks::openLink(std::string url) {
  spawn(openExternalUrl(services_, std::move(url)));
}

Task<void> ReaderLinks::_open(std::string url, LifetimeToken shown) {
  const UrlOpening opening = co_await openExternalUrlReporting(services_, std::move(url));
  if (!shown || opening == UrlOpening::opened) co_return;
  showMessage(opening == UrlOpening::invalid ? "URL non valido."
                                             : "Impossibile aprire il browser.");
}

void ReaderLinks::share(const Article& article) {
  // The clipboard is the dependable way: it comes first and says so at once.
  bool copied = false;
  if (Glib::RefPtr<Gtk::Clipboard> clipboard = Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)) {
    clipboard->set_text(shareText(article));
    copied = true;
    showMessage("Link copiato negli appunti");
  }
  spawn(_offerMail(shareMailAddress(article), copied, lifetime_.token()));
}

Task<void> ReaderLinks::_offerMail(std::string address, bool copied, LifetimeToken shown) {
  const UrlOpening opening = co_await openExternalUrlReporting(services_, std::move(address));
  // With `copied` true the user has already seen a success message, so a mail offer that fails
  // stays silent.
  if (shown && !copied && opening != UrlOpening::opened)
    showMessage("Condivisione non disponibile su questa piattaforma.");
}

void ReaderLinks::showMessage(std::string text) {
  services_.get<TransientMessages>().show(std::move(text));
}

}  // namespace orvane
