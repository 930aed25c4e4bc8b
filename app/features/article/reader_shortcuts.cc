/*
 * Attaches the reader's actions to the window that holds the screen, for as long as the screen is
 * mapped: mapping runs bind(), unmapping runs release(). articleShown_ and canJumpBack_ are kept
 * apart from the bindings, so a value set while nothing is bound is applied by the next bind().
 * Scrolling has no such flag and follows the window's focus instead.
 */
#include "features/article/reader_shortcuts.h"

#include <utility>

#include "features/article/reader_actions.h"

namespace orvane {
namespace {

// Keys that the focused widget gives a meaning of its own.
bool keepsItsKeys(Gtk::Widget* focus) {
  return focus != nullptr && (GTK_IS_EDITABLE(focus->gobj()) || GTK_IS_BUTTON(focus->gobj()));
}

}  // namespace

ReaderShortcuts::ReaderShortcuts(Gtk::Widget& screen, Handlers handlers)
    : screen_(screen), handlers_(std::move(handlers)) {
  mapped_ = screen_.signal_map().connect([this] { bind(); });
  unmapped_ = screen_.signal_unmap().connect([this] { release(); });
  // A screen that is already mapped sends no map signal now, so it is bound directly.
  if (screen_.get_mapped()) bind();
}

ReaderShortcuts::~ReaderShortcuts() {
  mapped_.disconnect();
  unmapped_.disconnect();
  release();
}

void ReaderShortcuts::bind() {
  // Dropping the earlier bindings first keeps a repeated call from adding the article actions
  // twice.
  release();
  auto* window = dynamic_cast<Gtk::Window*>(screen_.get_toplevel());
  if (window == nullptr) return;
  // The pointers lead to members of handlers_, not into this local array, so the lambdas below
  // stay valid after bind() returns. The class cannot be copied, which keeps those addresses
  // fixed.
  const std::pair<const char*, std::function<void()>*> actions[] = {
      {readerActions::kTextLarger, &handlers_.larger},
      {readerActions::kTextSmaller, &handlers_.smaller},
      {readerActions::kTextReset, &handlers_.reset},
      {readerActions::kSave, &handlers_.save},
      {readerActions::kOpenOriginal, &handlers_.openOriginal},
  };
  for (const auto& [name, handler] : actions) {
    articleActions_.emplace_back(*window, name,
                                 [handler](const Glib::VariantBase&) { (*handler)(); });
    articleActions_.back().setEnabled(articleShown_);
  }
  scroll_ = ActionBinding(*window, readerActions::kScroll, [this](const Glib::VariantBase& pages) {
    // The action's parameter must be an int variant; cast_dynamic throws std::bad_cast on another
    // type.
    handlers_.scroll(Glib::VariantBase::cast_dynamic<Glib::Variant<int>>(pages).get());
  });
  jumpBack_ = ActionBinding(*window, readerActions::kJumpBack,
                            [this](const Glib::VariantBase&) { handlers_.jumpBack(); });
  jumpBack_.setEnabled(canJumpBack_);
  focusChanged_ =
      window->signal_set_focus().connect([this](Gtk::Widget* focus) { onFocusChanged(focus); });
  // The signal reports only later changes, so the present focus is applied once by hand. A null
  // focus leaves scrolling enabled.
  onFocusChanged(window->get_focus());
}

void ReaderShortcuts::release() {
  focusChanged_.disconnect();
  articleActions_.clear();
  scroll_ = ActionBinding();
  jumpBack_ = ActionBinding();
}

void ReaderShortcuts::setArticleShown(bool shown) {
  articleShown_ = shown;
  for (ActionBinding& action : articleActions_) action.setEnabled(shown);
}

void ReaderShortcuts::setCanJumpBack(bool can) {
  canJumpBack_ = can;
  jumpBack_.setEnabled(can);
}

void ReaderShortcuts::onFocusChanged(Gtk::Widget* focus) {
  scroll_.setEnabled(!keepsItsKeys(focus));
}

}  // namespace orvane
