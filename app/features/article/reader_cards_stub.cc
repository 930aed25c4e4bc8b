// Stand-ins for the reader's cards until their real implementation joins this branch.
#include <utility>

#include "features/article/reader_cards.h"

namespace orvane {

// reader_cards.cc defines the same members, so only one of the two files can be linked into a
// program.
SummaryCard::SummaryCard(const std::string& text) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8) {
  set_name("article_summary_card");
  get_style_context()->add_class("card");
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_line_wrap(true);
  label->set_xalign(0);
  pack_start(*label, Gtk::PACK_SHRINK);
}

void SummaryCard::setText(const std::string& text) {
  // The label is the card's only child. The cast is unchecked, so anything packed before it would
  // break this.
  static_cast<Gtk::Label*>(get_children().front())->set_text(text);
}

DeepDiveCard::DeepDiveCard(const DeepDive& deepDive) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8) {
  set_name("article_deep_dive_card");
  pack_start(*Gtk::make_managed<Gtk::Label>("Approfondimento"), Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<Gtk::Label>(), Gtk::PACK_SHRINK);
  // Must come after both labels are packed, because setDeepDive writes into the last child.
  setDeepDive(deepDive);
}

void DeepDiveCard::setDeepDive(const DeepDive& deepDive) {
  // The last child is the text label; the first is the title and must not be overwritten. Here the
  // text comes from `what` alone.
  static_cast<Gtk::Label*>(get_children().back())->set_text(deepDive.what);
}

ReaderProgress::ReaderProgress(const std::string& text)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12) {
  set_name("article_deep_dive_loading");
  pack_start(*Gtk::make_managed<Gtk::Label>(text), Gtk::PACK_SHRINK);
}

// The message label is packed before the button, and setMessage relies on that order. The label is
// empty until then.
ReaderErrorCard::ReaderErrorCard(const std::string& cardKey, const std::string& retryKey,
                                 std::function<void()> onRetry)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8) {
  set_name(cardKey);
  pack_start(*Gtk::make_managed<Gtk::Label>(), Gtk::PACK_SHRINK);
  auto* retry = Gtk::make_managed<Gtk::Button>("Riprova");
  retry->set_name(retryKey);
  retry->signal_clicked().connect(std::move(onRetry));
  pack_start(*retry, Gtk::PACK_SHRINK);
}

void ReaderErrorCard::setMessage(const std::string& message) {
  static_cast<Gtk::Label*>(get_children().front())->set_text(message);
}

TranslationProgress::TranslationProgress() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8) {
  set_name("article_translation_progress");
  // Empty until the first setProgress, which finds it as the first child.
  pack_start(*Gtk::make_managed<Gtk::Label>(), Gtk::PACK_SHRINK);
}

void TranslationProgress::setProgress(long long done, long long total) {
  // The counts are written as they come, so a total of 0 reads "0 di 0" when nothing is done.
  static_cast<Gtk::Label*>(get_children().front())
      ->set_text("Traduzione in corso: " + std::to_string(done) + " di " + std::to_string(total));
}

// Each button's handler keeps its own copy of onChanged, so both outlive the constructor's
// argument. These are plain buttons with no chosen state: clicking the same one twice calls
// onChanged twice with the same value.
TranslationToggle::TranslationToggle(std::function<void(bool)> onChanged)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
  set_name("article_translation_toggle");
  auto* original = Gtk::make_managed<Gtk::Button>("Mostra originale");
  auto* translated = Gtk::make_managed<Gtk::Button>("Mostra traduzione");
  original->signal_clicked().connect([onChanged] { onChanged(false); });
  translated->signal_clicked().connect([onChanged] { onChanged(true); });
  pack_start(*original, Gtk::PACK_SHRINK);
  pack_start(*translated, Gtk::PACK_SHRINK);
}

void TranslationToggle::setShowTranslation(bool) {}

}  // namespace orvane
