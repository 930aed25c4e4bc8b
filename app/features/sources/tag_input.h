// TagInput: the one editor of a source's tag list, embedded by the add-source sheet and
// the source edit screen. The tags show as chips (a click or Delete on a chip removes
// it); new tags come from the entry, ending at Enter or a comma; Backspace in the empty
// entry removes the last chip. The limits (kMaxTagLength, kMaxTags) are told under the
// entry; repeats that differ only in case vanish silently. The user's other tags show
// as suggestion chips and complete what is typed.
//
// It never owns the list: every new list goes to `onTagsChanged`, and the parent passes
// it back with setTags().
#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/retired_widgets.h"
#include "features/auth/auth_form.h"

namespace orvane {

class TagInput : public Gtk::Box {
 public:
  using OnTagsChanged = std::function<void(std::vector<std::string>)>;

  static constexpr const char* kHint = "Invio o virgola per aggiungere";
  static constexpr const char* kTooLong = "Ogni tag può contenere al massimo 40 caratteri.";
  static constexpr const char* kTooMany = "Puoi usare al massimo 20 tag per fonte.";

  // `fieldKey` names the entry, `label` is shown above it.
  TagInput(const std::string& fieldKey, const Glib::ustring& label, OnTagsChanged onTagsChanged);

  void setTags(std::vector<std::string> tags);
  void setSuggestions(std::vector<std::string> suggestions);
  void setEnabled(bool enabled);

  const std::vector<std::string>& tags() const { return tags_; }
  const std::optional<std::string>& error() const { return error_; }
  Gtk::Entry& entry() { return field_.entry(); }

  // Adds the typed tags under the rules above and reports the list when it changed.
  void addAll(const std::vector<std::string>& items);
  // Reports the list without every tag equal to `tag` regardless of case.
  void remove(const std::string& tag);

 private:
  void onChanged();
  void submitText();
  void replaceText(const std::string& text);
  bool onEntryKey(GdkEventKey* event);
  void setError(std::optional<std::string> error);
  void rebuildChips();
  void rebuildSuggestions();
  // Takes the chips out of `group`; they are deleted once the signal that led here (a
  // click on one of them, say) is over.
  void retire(Gtk::FlowBox& group, std::vector<std::unique_ptr<Gtk::Widget>>& chips);

  struct CompletionColumns : Gtk::TreeModelColumnRecord {
    CompletionColumns() { add(text); }
    Gtk::TreeModelColumn<Glib::ustring> text;
  };

  OnTagsChanged onTagsChanged_;
  std::vector<std::string> tags_;
  std::vector<std::string> suggestions_;
  std::optional<std::string> error_;
  bool enabled_ = true;
  bool settingText_ = false;

  Gtk::FlowBox chips_;
  FormField field_;
  Gtk::Label suggestionsHeading_{"Suggerimenti"};
  Gtk::FlowBox suggestionChips_;
  Glib::RefPtr<Gtk::EntryCompletion> completion_;
  Glib::RefPtr<Gtk::ListStore> completionModel_;
  CompletionColumns completionColumns_;
  std::vector<std::unique_ptr<Gtk::Widget>> chipWidgets_;
  std::vector<std::unique_ptr<Gtk::Widget>> suggestionWidgets_;
  RetiredWidgets retired_;
};

}  // namespace orvane
