/*
 * Edits a tag list without changing it on its own. Typed text, a picked completion, a suggestion
 * chip and the removal of a chip end in addAll() or remove(), which build a new list and hand it
 * to onTagsChanged_; tags_ changes only when the parent answers with setTags(), which redraws
 * chips and suggestions. That answer may come while a chip's own signal is still running, so
 * replaced chips are retired rather than deleted at once.
 */
#include "features/sources/tag_input.h"

#include <algorithm>

#include "core/models/source.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "text/unicode_text.h"

namespace orvane {

namespace {

bool holdsTag(const std::vector<std::string>& tags, const std::string& tag) {
  const std::string lower = lowerCaseForm(tag);
  return std::any_of(tags.begin(), tags.end(),
                     [&](const std::string& each) { return lowerCaseForm(each) == lower; });
}

// A wrapping group whose children take no focus of their own: the chips inside do.
void setUpChipGroup(Gtk::FlowBox& group) {
  group.set_selection_mode(Gtk::SELECTION_NONE);
  group.set_column_spacing(6);
  group.set_row_spacing(6);
  group.set_homogeneous(false);
  // GTK puts at most 7 children on a line by default; the high limit leaves the wrapping to the
  // width.
  group.set_max_children_per_line(100);
  group.set_can_focus(false);
}

void addToGroup(Gtk::FlowBox& group, Gtk::Widget& chip) {
  group.add(chip);
  chip.show_all();
  // GTK wraps the added chip in a FlowBoxChild, which would otherwise be an extra stop for Tab
  // before the button itself.
  if (auto* child = dynamic_cast<Gtk::FlowBoxChild*>(chip.get_parent())) {
    child->set_can_focus(false);
    child->show();
  }
}

}  // namespace

TagInput::TagInput(const std::string& fieldKey, const Glib::ustring& label,
                   OnTagsChanged onTagsChanged)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      onTagsChanged_(std::move(onTagsChanged)),
      field_(fieldKey, label, icons::kTag) {
  get_style_context()->add_class("tag-input");
  setUpChipGroup(chips_);
  setUpChipGroup(suggestionChips_);
  chips_.set_no_show_all(true);

  Gtk::Entry& entry = field_.entry();
  entry.set_placeholder_text(kHint);
  entry.set_input_hints(Gtk::INPUT_HINT_NO_EMOJI);
  entry.signal_changed().connect([this] { onChanged(); });
  entry.signal_activate().connect([this] { submitText(); });
  // Connected ahead of the entry's own handler (false), so that onEntryKey() can keep a Backspace
  // from it.
  entry.signal_key_press_event().connect([this](GdkEventKey* event) { return onEntryKey(event); },
                                         false);

  completionModel_ = Gtk::ListStore::create(completionColumns_);
  completion_ = Gtk::EntryCompletion::create();
  completion_->set_model(completionModel_);
  completion_->set_text_column(completionColumns_.text);
  completion_->set_inline_completion(false);
  completion_->signal_match_selected().connect(
      [this](const Gtk::TreeModel::iterator& row) {
        // Copied before addAll(): the parent's answer rebuilds the suggestions, which clears the
        // model this row points into.
        const Glib::ustring chosen = (*row)[completionColumns_.text];
        replaceText("");
        addAll({chosen});
        // True stops GTK's default handler, which would write the chosen text back into the entry.
        return true;
      },
      false);
  entry.set_completion(completion_);

  suggestionsHeading_.set_name("tag_suggestions_heading");
  suggestionsHeading_.set_xalign(0);
  suggestionsHeading_.get_style_context()->add_class("caption");
  suggestionsHeading_.get_style_context()->add_class("dim-label");
  suggestionsHeading_.set_no_show_all(true);
  suggestionChips_.set_no_show_all(true);

  // The label heads the field; the chips follow the entry they were typed in.
  pack_start(field_, Gtk::PACK_SHRINK);
  pack_start(chips_, Gtk::PACK_SHRINK);
  pack_start(suggestionsHeading_, Gtk::PACK_SHRINK);
  pack_start(suggestionChips_, Gtk::PACK_SHRINK);
  show_all_children();
}

void TagInput::setTags(std::vector<std::string> tags) {
  if (tags == tags_) return;
  tags_ = std::move(tags);
  rebuildChips();
  rebuildSuggestions();
}

void TagInput::setSuggestions(std::vector<std::string> suggestions) {
  suggestions_ = std::move(suggestions);
  rebuildSuggestions();
}

void TagInput::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  field_.entry().set_sensitive(enabled);
  rebuildChips();
  rebuildSuggestions();
}

void TagInput::onChanged() {
  if (settingText_) return;
  if (error_) setError(std::nullopt);
  const std::string text = field_.entry().get_text();
  if (text.find(',') == std::string::npos) return;
  // Each comma ends a tag: "casa, mare,lu" gives the pieces "casa" and " mare", and "lu" stays in
  // the entry.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    pieces.push_back(text.substr(start, comma - start));
  // The text after the last comma stays in the entry as typed, the caret after it.
  replaceText(text.substr(start));
  addAll(pieces);
}

void TagInput::replaceText(const std::string& text) {
  // Not a change of the user's: the message stays.
  settingText_ = true;
  // set_text() emits "changed" before it returns, so settingText_ must be up around it:
  // onChanged() would otherwise clear the message and look for commas again.
  field_.entry().set_text(text);
  field_.entry().set_position(-1);
  settingText_ = false;
}

void TagInput::submitText() {
  if (!enabled_) return;
  addAll({field_.entry().get_text()});
  // The text goes even when the tag was refused; the message from addAll() remains, because
  // replaceText() does not count as an edit.
  replaceText("");
}

bool TagInput::onEntryKey(GdkEventKey* event) {
  const bool plain = (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SHIFT_MASK)) == 0;
  // Backspace with Ctrl, Alt or Shift goes on to the entry; the test for an empty list also guards
  // tags_.back() below.
  if (!plain || event->keyval != GDK_KEY_BackSpace || !enabled_ || tags_.empty()) return false;
  if (!field_.entry().get_text().empty()) return false;
  remove(tags_.back());
  return true;
}

void TagInput::addAll(const std::vector<std::string>& items) {
  std::vector<std::string> working = tags_;
  std::optional<std::string> message;
  for (const std::string& item : items) {
    std::string tag = collapseWhiteSpace(item);
    if (tag.empty()) continue;
    if (utf16Length(tag) > kMaxTagLength) {
      message = kTooLong;
      continue;
    }
    // Tested before the count, so repeating a tag in a full list gives no message. The working
    // list includes what this call has accepted so far: "a" and "A" together add one tag.
    if (holdsTag(working, tag)) continue;
    // A full list ends the loop, since no later item could fit, while an overlong item only skips
    // itself. The last message set is the one shown.
    if (working.size() >= kMaxTags) {
      message = kTooMany;
      break;
    }
    working.push_back(std::move(tag));
  }
  std::vector<std::string> normalised = normalizeTags(working);
  setError(message);
  // The callback comes last because the parent may call setTags() from inside it. A list equal to
  // the present one is not reported.
  if (normalised != tags_ && onTagsChanged_) onTagsChanged_(std::move(normalised));
}

void TagInput::remove(const std::string& tag) {
  // The argument may be an element of tags_, as when onEntryKey() passes tags_.back(), so it must
  // not be read once the callback has run.
  const std::string lower = lowerCaseForm(tag);
  std::vector<std::string> kept;
  for (const std::string& each : tags_)
    if (lowerCaseForm(each) != lower) kept.push_back(each);
  setError(std::nullopt);
  if (onTagsChanged_) onTagsChanged_(std::move(kept));
}

void TagInput::setError(std::optional<std::string> error) {
  error_ = std::move(error);
  field_.showCheck(error_);
}

void TagInput::rebuildChips() {
  retire(chips_, chipWidgets_);
  for (const std::string& tag : tags_) {
    auto chip = std::make_unique<Gtk::Button>();
    chip->set_name("tag_chip_" + tag);
    chip->get_style_context()->add_class("chip");
    chip->get_style_context()->add_class("tag-chip");
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    content->pack_start(*Gtk::make_managed<Gtk::Label>(tag), Gtk::PACK_SHRINK);
    if (enabled_) {
      auto* close = Gtk::make_managed<Gtk::Image>();
      close->set_from_icon_name(icons::kClose, Gtk::ICON_SIZE_MENU);
      content->pack_start(*close, Gtk::PACK_SHRINK);
      chip->set_tooltip_text("Rimuovi");
    }
    chip->add(*content);
    chip->set_sensitive(enabled_);
    // The handler holds its own copy of the tag, and the button outlives the call because retire()
    // puts off its deletion. The entry takes the focus, as the chip that had it may be gone.
    chip->signal_clicked().connect([this, tag] {
      remove(tag);
      field_.entry().grab_focus();
    });
    chip->signal_key_press_event().connect(
        [this, tag](GdkEventKey* event) {
          if (event->keyval != GDK_KEY_Delete && event->keyval != GDK_KEY_BackSpace) return false;
          remove(tag);
          field_.entry().grab_focus();
          return true;
        },
        false);
    setAccessibleName(*chip, tag);
    if (enabled_) setAccessibleDescription(*chip, "Rimuovi");
    addToGroup(chips_, *chip);
    chipWidgets_.push_back(std::move(chip));
  }
  chips_.set_visible(!tags_.empty());
}

void TagInput::retire(Gtk::FlowBox& group, std::vector<std::unique_ptr<Gtk::Widget>>& chips) {
  for (auto& chip : chips) {
    auto* holder = dynamic_cast<Gtk::FlowBoxChild*>(chip->get_parent());
    // The chip leaves its holder first, so that dropping the holder from the group does not
    // destroy the chip with it.
    holder->remove();
    group.remove(*holder);
  }
  retired_.retire(chips);
}

void TagInput::rebuildSuggestions() {
  retire(suggestionChips_, suggestionWidgets_);
  completionModel_->clear();
  for (const std::string& suggestion : suggestions_) {
    // One filter feeds both the completion and the chips, so neither offers a tag already in the
    // list.
    if (holdsTag(tags_, suggestion)) continue;
    (*completionModel_->append())[completionColumns_.text] = suggestion;
    auto chip = std::make_unique<Gtk::Button>(suggestion);
    chip->set_name("tag_suggestion_" + suggestion);
    chip->get_style_context()->add_class("chip");
    chip->get_style_context()->add_class("small-chip");
    chip->signal_clicked().connect([this, suggestion] { addAll({suggestion}); });
    addToGroup(suggestionChips_, *chip);
    suggestionWidgets_.push_back(std::move(chip));
  }
  const bool shown = enabled_ && !suggestionWidgets_.empty();
  suggestionChips_.set_visible(shown);
  suggestionsHeading_.set_visible(shown);
}

}  // namespace orvane
