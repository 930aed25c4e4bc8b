// ReaderController: the reader's logic for one article, owned by its screen. It loads the
// article from the service, falls back to the local store's copy when the service cannot
// be reached, keeps that copy up to date and marks the article read; it restores and
// stores the text scale, saves and removes the article through the saved articles'
// holder, and runs the deep dive and the chunk-by-chunk translation.
//
// The controller lives exactly as long as its screen: every step that resumes after a
// wait first checks that it is still alive ("still shown") and drops a late result,
// except a deep dive that has arrived, which is still written to the local store.
// Transient messages go to the container's TransientMessages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/async/task.h"
#include "core/models/translation.h"
#include "core/state/state_cell.h"
#include "features/article/reader_state.h"

namespace orvane {

// The name that begins the diagnostic lines of the article reader.
inline constexpr std::string_view kReaderComponent = "Reader";

class ServiceContainer;

class ReaderController : public StateCell<ReaderState> {
 public:
  // Starts restoreTextScale() and load() side by side.
  ReaderController(ServiceContainer& services, std::int64_t id);

  const ReaderState& state() const { return value(); }

  // Loads or reloads the article: the service's copy, else the stored one.
  Task<void> load();
  // The stored text scale, clamped, unless the scale changed meanwhile; failures leave 1.0.
  Task<void> restoreTextScale();
  // delta is −0.1 or +0.1; the new scale is stored without waiting.
  void changeTextScale(double delta);
  // Back to the default scale (1.0), stored like a change.
  void resetTextScale();
  // Flips `saved` at once, then saves or removes on the service; a failure flips it back
  // and shows the service's message.
  Task<void> toggleSaved();

  // Fetches the translation page and translates its missing chunks one at a time.
  Task<void> translateAll();
  Task<void> translateMissing(std::int64_t articleId, TranslationPage page);
  // Which text the body shows when a translation page is present.
  void setShowTranslation(bool show);

  // Asks the service for a fresh deep dive; stored even when the screen closed meanwhile.
  Task<void> requestDeepDive();

 private:
  void showMessage(std::string text);

  ServiceContainer& services_;
  bool textScaleChanged_ = false;  // by the user, before the stored scale was read
};

// The messages of a failed translation step and of a failed deep-dive request, chosen by
// the status code; `message` is the failure's own text.
std::string translationFailureMessage(int statusCode, const std::string& message);
std::string deepDiveFailureMessage(int statusCode, const std::string& message);

}  // namespace orvane
