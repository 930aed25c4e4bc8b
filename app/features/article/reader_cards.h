// The cards of the reader's column: the AI summary, the deep dive and its waiting card,
// the translation's progress and its version toggle, and the inline error card with its
// "Riprova". Each is named by its key; texts wrap.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

#include "core/models/deep_dive.h"

namespace orvane {

// "In breve" and the summary, in the accent colour on a tinted card.
class SummaryCard : public Gtk::Box {
 public:
  explicit SummaryCard(const std::string& text);  // "article_summary_card"
  void setText(const std::string& text);
};

// "Approfondimento" and the sections that have text: "Di cosa si tratta", "Punti chiave"
// (one "•  " row per point), "Contesto".
class DeepDiveCard : public Gtk::Box {
 public:
  explicit DeepDiveCard(const DeepDive& deepDive);  // "article_deep_dive_card"
  void setDeepDive(const DeepDive& deepDive);
};

// A small ring and the text, while a deep dive is being prepared.
class ReaderProgress : public Gtk::Box {
 public:
  explicit ReaderProgress(const std::string& text);  // "article_deep_dive_loading"
};

// The message in the error colour and, at the right below it, "Riprova" named `retryKey`.
class ReaderErrorCard : public Gtk::Box {
 public:
  ReaderErrorCard(const std::string& cardKey, const std::string& retryKey,
                  std::function<void()> onRetry);
  void setMessage(const std::string& message);
};

// "Traduzione in corso: <done> di <total>" over a bar at done ÷ total, or a running bar
// while the total is unknown (below 1).
class TranslationProgress : public Gtk::Box {
 public:
  TranslationProgress();  // "article_translation_progress"
  void setProgress(long long done, long long total);
};

// "Mostra originale" / "Mostra traduzione", one of them chosen; choosing the other calls
// onChanged with false / true.
class TranslationToggle : public Gtk::Box {
 public:
  explicit TranslationToggle(std::function<void(bool)> onChanged);  // "article_translation_toggle"
  void setShowTranslation(bool showTranslation);
};

}  // namespace orvane
