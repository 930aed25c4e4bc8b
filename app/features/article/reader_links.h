// What the reader hands to the desktop: the article's own page and its discussion page,
// links tapped in the body, and sharing. Messages go to the container's
// TransientMessages, only while the reader is still shown.
//
// Sharing: there is no share sheet on this desktop. The text (title, a line feed, the
// address) goes to the clipboard, with "Link copiato negli appunti", and is offered to
// the mail composer as a "mailto:" address; only when neither is possible does the
// reader say "Condivisione non disponibile su questa piattaforma.".
#pragma once

#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/models/article.h"

namespace orvane {

class ServiceContainer;

// "title\nurl", the text the reader shares.
std::string shareText(const Article& article);
// "mailto:?subject=<title>&body=<text>", both percent-encoded.
std::string shareMailAddress(const Article& article);

class ReaderLinks {
 public:
  explicit ReaderLinks(ServiceContainer& services);
  ~ReaderLinks();
  ReaderLinks(const ReaderLinks&) = delete;
  ReaderLinks& operator=(const ReaderLinks&) = delete;

  // Opens `url` in the browser: "URL non valido." when it does not parse, "Impossibile
  // aprire il browser." when the desktop does not open it.
  void open(std::string url);
  // A link of the body: opened without messages (its problems are diagnostics).
  void openLink(std::string url);
  void share(const Article& article);

 private:
  Task<void> _open(std::string url, LifetimeToken shown);
  Task<void> _offerMail(std::string address, bool copied, LifetimeToken shown);
  void showMessage(std::string text);

  ServiceContainer& services_;
  Lifetime lifetime_;
};

}  // namespace orvane
