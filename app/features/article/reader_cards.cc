/*
 * Builds the cards of the reader's column as GTK boxes. Shared helpers give them their name, style
 * classes, headings and wrapping text; the constructors pack the fixed children, and setters
 * change what varies afterwards. The deep dive's sections are thrown away and built again at each
 * change, while the other cards keep their widgets. The translation's progress runs a timer that
 * depends on both its total and its being on screen, and the version toggle separates choices made
 * by code from those of the user.
 */
#include "features/article/reader_cards.h"

#include <algorithm>
#include <utility>

#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/ui/wrapped_text.h"
#include "features/article/reader_widgets.h"

namespace orvane {

namespace {

constexpr double kCardLineHeight = 1.4;

// A wrapping text of the cards, aligned to the start, with the cards' line height.
void setupText(Gtk::Label& label, const char* styleClass) {
  wrapText(label, styleClass, {.lineHeight = kCardLineHeight, .widthFromParent = true});
  label.set_hexpand(true);
}

void setupHeading(Gtk::Box& heading, Gtk::Image& icon, const char* iconName, int iconSize,
                  Gtk::Label& title, const char* text) {
  icon.set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  // The pixel size overrides the nominal button size given with the icon's name.
  icon.set_pixel_size(iconSize);
  // The title beside the icon already says what the card is, so the icon would only add noise when
  // read aloud.
  hideFromScreenReaders(icon);
  title.set_text(text);
  markHeading(title);
  title.get_style_context()->add_class("reader-card-heading");
  title.set_xalign(0);
  heading.pack_start(icon, Gtk::PACK_SHRINK);
  heading.pack_start(title, Gtk::PACK_SHRINK);
}

// A vertical card with the reader's card style and `styleClass`.
void setupCard(Gtk::Box& card, const std::string& key, const char* styleClass) {
  card.set_name(key);
  card.get_style_context()->add_class("card");
  card.get_style_context()->add_class(styleClass);
}

// A bold section title and, 4 below, its body; a managed widget tree.
std::unique_ptr<Gtk::Widget> section(const char* title, Gtk::Widget& body) {
  // The caller owns the box, while the heading and the body are owned by the box and go with it.
  // `body` must therefore be a managed widget, as bodyText and keyPointRows return.
  auto box = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* heading = Gtk::make_managed<Gtk::Label>(title);
  heading->get_style_context()->add_class("reader-card-section-title");
  markHeading(*heading);
  heading->set_xalign(0);
  box->pack_start(*heading, Gtk::PACK_SHRINK);
  box->pack_start(body, Gtk::PACK_SHRINK);
  return box;
}

// The label is managed: it belongs to the container it is packed into, so the caller has to pack
// it.
Gtk::Label& bodyText(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  setupText(*label, "reader-card-text");
  return *label;
}

// One row per point: the bold bullet in the primary colour, then the point's text.
Gtk::Widget& keyPointRows(const std::vector<std::string>& points) {
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  for (const std::string& point : points) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    // The row has no spacing of its own; the two spaces after the bullet make the gap.
    auto* bullet = Gtk::make_managed<Gtk::Label>("•  ");
    bullet->get_style_context()->add_class("reader-card-bullet");
    // Keeps the bullet beside the first line when the point's text wraps over several.
    bullet->set_yalign(0);
    row->pack_start(*bullet, Gtk::PACK_SHRINK);
    row->pack_start(bodyText(point), Gtk::PACK_EXPAND_WIDGET);
    rows->pack_start(*row, Gtk::PACK_SHRINK);
  }
  return *rows;
}

}  // namespace

SummaryCard::SummaryCard(const std::string& text) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8) {
  setupCard(*this, "article_summary_card", "summary-card");
  setupHeading(heading_, icon_, icons::kSummary, 18, title_, "In breve");
  setupText(text_, "reader-card-text");
  pack_start(heading_, Gtk::PACK_SHRINK);
  pack_start(text_, Gtk::PACK_SHRINK);
  setText(text);
  show_all_children();
}

void SummaryCard::setText(const std::string& text) {
  text_.set_text(text);
}

DeepDiveCard::DeepDiveCard(const DeepDive& deepDive) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12) {
  setupCard(*this, "article_deep_dive_card", "deep-dive-card");
  setupHeading(heading_, icon_, icons::kInsights, 20, title_, "Approfondimento");
  icon_.get_style_context()->add_class("primary-icon");
  pack_start(heading_, Gtk::PACK_SHRINK);
  // This constructor has no show_all_children at its end: the heading is shown here and
  // setDeepDive shows the sections it packs.
  heading_.show_all();
  setDeepDive(deepDive);
}

// Replaces all the sections, keeping the heading. A part with no text gets no title either: with
// only `what` filled there is one section, and with nothing filled the heading stands alone.
void DeepDiveCard::setDeepDive(const DeepDive& deepDive) {
  // Taken out of the box first, then destroyed by clear(): sections_ owns these widgets, not the
  // box.
  for (auto& part : sections_) remove(*part);
  sections_.clear();
  if (!deepDive.what.empty()) {
    sections_.push_back(section("Di cosa si tratta", bodyText(deepDive.what)));
  }
  if (!deepDive.keyPoints.empty()) {
    sections_.push_back(section("Punti chiave", keyPointRows(deepDive.keyPoints)));
  }
  if (!deepDive.context.empty()) {
    sections_.push_back(section("Contesto", bodyText(deepDive.context)));
  }
  // Packed in the order they were added, after the heading that the constructor put first.
  for (auto& part : sections_) {
    pack_start(*part, Gtk::PACK_SHRINK);
    part->show_all();
  }
}

ReaderProgress::ReaderProgress(const std::string& text)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12), text_(text) {
  setupCard(*this, "article_deep_dive_loading", "reader-progress-card");
  ring_.set_valign(Gtk::ALIGN_CENTER);
  setupText(text_, "reader-card-text");
  pack_start(ring_, Gtk::PACK_SHRINK);
  pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
}

// The message stays empty until setMessage is called; the click handler is handed over whole to
// the button's signal.
ReaderErrorCard::ReaderErrorCard(const std::string& cardKey, const std::string& retryKey,
                                 std::function<void()> onRetry)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), retry_("Riprova") {
  setupCard(*this, cardKey, "reader-error-card");
  setupText(message_, "reader-card-text");
  message_.get_style_context()->add_class("error-text");
  retry_.set_name(retryKey);
  retry_.set_relief(Gtk::RELIEF_NONE);
  retry_.set_halign(Gtk::ALIGN_END);
  retry_.signal_clicked().connect(std::move(onRetry));
  pack_start(message_, Gtk::PACK_SHRINK);
  pack_start(retry_, Gtk::PACK_SHRINK);
  show_all_children();
}

void ReaderErrorCard::setMessage(const std::string& message) {
  message_.set_text(message);
}

TranslationProgress::TranslationProgress() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8) {
  setupCard(*this, "article_translation_progress", "translation-progress-card");
  setupText(text_, "reader-card-text");
  pack_start(text_, Gtk::PACK_SHRINK);
  pack_start(bar_, Gtk::PACK_SHRINK);
  // A total of 0 selects the running bar, but the card is not mapped yet, so the timer waits for
  // on_map.
  setProgress(0, 0);
  show_all_children();
}

TranslationProgress::~TranslationProgress() {
  // The timer's callback holds `this`, and a sigc::connection does not disconnect when it is
  // destroyed; left connected, it would pulse a bar that is gone.
  pulse_.disconnect();
}

void TranslationProgress::setProgress(long long done, long long total) {
  text_.set_text("Traduzione in corso: " + std::to_string(done) + " di " + std::to_string(total));
  // Also keeps the division below away from a total of zero.
  running_ = total < 1;
  if (!running_) {
    // 3 of 12 gives 0.25; 5 of 4 would give 1.25 and is held at 1.
    bar_.set_fraction(std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0));
  }
  updatePulse();
}

void TranslationProgress::on_map() {
  // The base handler goes first because it sets the mapped flag that updatePulse reads; on_unmap
  // keeps the same order.
  Gtk::Box::on_map();
  updatePulse();
}

void TranslationProgress::on_unmap() {
  Gtk::Box::on_unmap();
  updatePulse();
}

// Brings the timer in line with the current state. It can be called at any time: when the timer is
// already as wanted it returns, so a second one is never started.
void TranslationProgress::updatePulse() {
  const bool wanted = running_ && get_mapped();
  if (wanted == pulse_.connected()) return;
  if (!wanted) {
    pulse_.disconnect();
    return;
  }
  // The timeout first fires after 120 ms, so one pulse is given at once.
  bar_.pulse();
  // The bar glides between pulses on its own; a pulse now and then keeps it moving.
  pulse_ = Glib::signal_timeout().connect(
      [this] {
        bar_.pulse();
        // True keeps the timeout repeating; it ends through disconnect().
        return true;
      },
      120);
}

TranslationToggle::TranslationToggle(std::function<void(bool)> onChanged)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      onChanged_(std::move(onChanged)),
      original_("Mostra originale"),
      translation_("Mostra traduzione") {
  set_name("article_translation_toggle");
  set_halign(Gtk::ALIGN_START);
  get_style_context()->add_class("linked");
  get_style_context()->add_class("translation-toggle");
  // Radio buttons drawn as buttons: one choice, read as radio buttons.
  translation_.join_group(original_);
  original_.set_name("article_translation_show_original");
  translation_.set_name("article_translation_show_translation");
  for (auto* segment : {&original_, &translation_}) {
    segment->set_mode(false);
    pack_start(*segment, Gtk::PACK_SHRINK);
  }
  // Moving the choice toggles both buttons, the one left and the one taken; chosen() lets only the
  // latter through.
  original_.signal_toggled().connect([this] { chosen(original_, false); });
  translation_.signal_toggled().connect([this] { chosen(translation_, true); });
  // As in a group of radio buttons, an arrow key moves the choice to the other segment.
  original_.signal_key_press_event().connect(
      [this](GdkEventKey* event) { return arrowChooses(event, translation_); }, false);
  translation_.signal_key_press_event().connect(
      [this](GdkEventKey* event) { return arrowChooses(event, original_); }, false);
  // Starts on the translation without calling onChanged, since setShowTranslation masks the
  // signal.
  setShowTranslation(true);
  show_all_children();
}

void TranslationToggle::setShowTranslation(bool showTranslation) {
  // set_active emits "toggled" before it returns, so the flag covers exactly the handlers this
  // change sets off.
  setting_ = true;
  (showTranslation ? translation_ : original_).set_active(true);
  setting_ = false;
}

// With two segments each arrow leads to the same place, the other one. Unlike setShowTranslation,
// this leaves setting_ false, so onChanged is called as for a click. Returning true stops GTK from
// also moving the focus by itself.
bool TranslationToggle::arrowChooses(const GdkEventKey* event, Gtk::RadioButton& other) {
  switch (event->keyval) {
    case GDK_KEY_Left:
    case GDK_KEY_Right:
    case GDK_KEY_Up:
    case GDK_KEY_Down:
    case GDK_KEY_KP_Left:
    case GDK_KEY_KP_Right:
    case GDK_KEY_KP_Up:
    case GDK_KEY_KP_Down:
      other.grab_focus();
      other.set_active(true);
      return true;
    default:
      return false;
  }
}

// Going from translation to original, the translation's signal arrives with the button inactive
// and is dropped; the original's arrives active and calls onChanged_(false). An empty onChanged_
// is allowed.
void TranslationToggle::chosen(Gtk::RadioButton& segment, bool value) {
  if (setting_ || !segment.get_active()) return;
  if (onChanged_) onChanged_(value);
}

}  // namespace orvane
