// The cards of the reader's column: the AI summary, the deep dive and its waiting card,
// the translation's progress and its version toggle, and the inline error card with its
// "Riprova". Each is named by its key; texts wrap.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/models/deep_dive.h"
#include "core/ui/progress_ring.h"

namespace orvane {

// "In breve" and the summary, in the accent colour on a tinted card.
class SummaryCard : public Gtk::Box {
 public:
  explicit SummaryCard(const std::string& text);  // "article_summary_card"
  void setText(const std::string& text);

 private:
  Gtk::Box heading_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Image icon_;
  Gtk::Label title_;
  Gtk::Label text_;
};

// "Approfondimento" and the sections that have text: "Di cosa si tratta", "Punti chiave"
// (one "•  " row per point), "Contesto".
class DeepDiveCard : public Gtk::Box {
 public:
  explicit DeepDiveCard(const DeepDive& deepDive);  // "article_deep_dive_card"
  void setDeepDive(const DeepDive& deepDive);

 private:
  Gtk::Box heading_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Image icon_;
  Gtk::Label title_;
  // The sections of the current deep dive, rebuilt by setDeepDive.
  std::vector<std::unique_ptr<Gtk::Widget>> sections_;
};

// A small ring and the text, while a deep dive is being prepared.
class ReaderProgress : public Gtk::Box {
 public:
  explicit ReaderProgress(const std::string& text);  // "article_deep_dive_loading"

 private:
  ProgressRing ring_{18};
  Gtk::Label text_;
};

// The message in the error colour and, at the right below it, "Riprova" named `retryKey`.
class ReaderErrorCard : public Gtk::Box {
 public:
  ReaderErrorCard(const std::string& cardKey, const std::string& retryKey,
                  std::function<void()> onRetry);
  void setMessage(const std::string& message);

 private:
  Gtk::Label message_;
  Gtk::Button retry_;
};

// "Traduzione in corso: <done> di <total>" over a bar at done ÷ total, or a running bar
// while the total is unknown (below 1).
class TranslationProgress : public Gtk::Box {
 public:
  TranslationProgress();  // "article_translation_progress"
  ~TranslationProgress() override;
  void setProgress(long long done, long long total);

 protected:
  void on_map() override;
  void on_unmap() override;

 private:
  // Pulses the bar while it has no value and is on screen.
  void updatePulse();

  Gtk::Label text_;
  Gtk::ProgressBar bar_;
  bool running_ = true;
  sigc::connection pulse_;
};

// "Mostra originale" / "Mostra traduzione", one of them chosen; choosing the other calls
// onChanged with false / true.
class TranslationToggle : public Gtk::Box {
 public:
  explicit TranslationToggle(std::function<void(bool)> onChanged);  // "article_translation_toggle"
  void setShowTranslation(bool showTranslation);

 private:
  void chosen(Gtk::RadioButton& segment, bool value);
  // Left, right, up and down choose `other`; other keys go on.
  bool arrowChooses(const GdkEventKey* event, Gtk::RadioButton& other);

  std::function<void(bool)> onChanged_;
  Gtk::RadioButton original_;
  Gtk::RadioButton translation_;
  bool setting_ = false;  // a change made by setShowTranslation, not by the user
};

}  // namespace orvane
