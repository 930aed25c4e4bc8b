/*
 * Gives a card a one-entry menu that is bound to the card, not to one article. Opening sets the
 * label from the card's current article, and choosing the entry reads the card again for the
 * callback, so a card that shows another article needs no new menu.
 */
#include "content/article_card_menu.h"

#include <utility>

#include "content/article_cards.h"

namespace orvane {

ArticleCardMenu::ArticleCardMenu(ArticleCardFrame& card, std::function<void(const Article&)> toggle)
    : card_(card), toggle_(std::move(toggle)) {
  readEntry_.set_name("article_menu_read");
  readEntry_.signal_activate().connect([this] { toggle_(card_.article()); });
  menu_.append(readEntry_);
  menu_.show_all();
  menu_.attach_to_widget(card_);
  // Connected ahead of the default handler (the false below), so a secondary press handled here
  // goes no further.
  pressed_ = card_.signal_button_press_event().connect(
      [this](GdkEventButton* event) {
        if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY) return false;
        open(reinterpret_cast<const GdkEvent*>(event));
        return true;
      },
      false);
  popup_ = card_.signal_popup_menu().connect([this] {
    open(nullptr);
    return true;
  });
}

ArticleCardMenu::~ArticleCardMenu() {
  pressed_.disconnect();
  popup_.disconnect();
  if (menu_.get_attach_widget() != nullptr) menu_.detach();
}

void ArticleCardMenu::open(const GdkEvent* trigger) {
  readEntry_.set_label(card_.article().isRead ? "Segna come non letto" : "Segna come letto");
  if (trigger != nullptr) {
    menu_.popup_at_pointer(trigger);
  } else {
    menu_.popup_at_widget(&card_, Gdk::GRAVITY_CENTER, Gdk::GRAVITY_NORTH_WEST, nullptr);
  }
}

}  // namespace orvane
