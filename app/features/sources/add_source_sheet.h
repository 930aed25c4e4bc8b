// The modal sheet that adds a source, in two steps with the service: the address (typed,
// or one of the two Hacker News suggestions) is previewed first; the preview shows what
// the service found, and only then a name and tags can be given and the source added,
// always with the type and address of the preview. Any change of the address drops the
// preview. It closes with true after an add and with false when cancelled.
//
// Keyboard: the address field has the focus; Enter there previews, and once a preview
// is shown adds, as Enter in the name field does; Escape cancels (not while busy).
#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/models/source.h"
#include "core/ui/banners.h"
#include "core/ui/progress_ring.h"
#include "features/auth/auth_form.h"
#include "features/sources/preview_card.h"
#include "features/sources/tag_input.h"

namespace orvane {

class ServiceContainer;

// The message under the address field, or none when the address may be previewed.
std::optional<std::string> validateSourceUrl(const std::string& value);

// The RSS bridge's Hacker News address (the build's bridge host), without a path.
std::string hackerNewsBridgeAddress();

class AddSourceSheet : public Gtk::Dialog {
 public:
  static constexpr int kMaxContentHeight = 560;

  using OnClosed = std::function<void(bool added)>;

  AddSourceSheet(Gtk::Window& parent, ServiceContainer& services, OnClosed onClosed);
  ~AddSourceSheet() override;

  bool busy() const { return previewing_ || submitting_; }
  const std::optional<SourcePreview>& preview() const { return preview_; }

 private:
  void onAddressChanged();
  void onEnter();
  void applySuggestion(const std::string& address);
  void runPreview();
  Task<void> _preview(std::string address, LifetimeToken alive);
  void submit();
  Task<void> _submit(SourcePreview preview, std::optional<std::string> name,
                     std::vector<std::string> tags, LifetimeToken alive);
  void finish(bool added);
  void setError(std::optional<std::string> error);
  // Brings every control in line with the preview and the busy flags.
  void update();
  Gtk::Button& suggestionChip(const std::string& key, const std::string& label,
                              const std::string& address);

  ServiceContainer& services_;
  OnClosed onClosed_;
  Lifetime lifetime_;
  std::optional<SourcePreview> preview_;
  std::vector<std::string> tags_;
  bool previewing_ = false;
  bool submitting_ = false;
  bool closed_ = false;
  bool focusToName_ = false;  // the keyboard was in the address field when a preview began

  Gtk::ScrolledWindow scroller_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Label title_{"Aggiungi una fonte"};
  Gtk::Label intro_;
  FormField url_;
  Gtk::Box suggestions_{Gtk::ORIENTATION_HORIZONTAL, 8};
  std::vector<std::unique_ptr<Gtk::Button>> suggestionChips_;
  Gtk::Button previewButton_;
  Gtk::Box previewContent_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Image previewIcon_;
  ProgressRing previewRing_{16};
  Gtk::Label previewLabel_;
  Gtk::Box previewSection_{Gtk::ORIENTATION_VERTICAL, 16};
  std::unique_ptr<PreviewCard> previewCard_;
  FormField name_;
  TagInput tagInput_;
  ErrorBanner errorBanner_{""};
  Gtk::Box buttons_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Button cancel_{"Annulla"};
  SubmitButton submit_;
};

}  // namespace orvane
