// The pieces every screen is built from: the stack of its loading, error, empty and content
// views, the deletion of widgets retired inside their own signal, the arrow keys of lists
// and the set-up of wrapping texts; real widgets in a window.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/arrow_keys.h"
#include "core/ui/icons.h"
#include "core/ui/retired_widgets.h"
#include "core/ui/status_stack.h"
#include "core/ui/status_views.h"
#include "core/ui/wrapped_text.h"
#include "support/private_display.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using testing::findByKey;
using testing::iterateUntil;
using testing::settle;

// Builds small real widget trees and checks what can be seen of them from outside: which named
// views are found in the window, whether a widget still exists, which step a key event gives, what
// a label's properties end up as. The tests share no state with each other. Those that make
// widgets first assert that there is a display; the arrow key test works on bare event structs and
// needs none. Where a change may take effect only later, the main loop is run with settle() or
// iterateUntil() before looking.
TEST(StatusStack, ShowsOneViewAtATimeWhateverAShowAllAboveSays) {
  ASSERT_TRUE(testing::haveDisplay());
  Gtk::Window window;
  window.set_default_size(400, 300);
  StatusStack status("probe");
  ErrorStateView error("probe", "Impossibile caricare", [] {});
  EmptyStateView empty("probe_empty", icons::kInfo, 48, "Niente", "Ancora niente.");
  Gtk::Box content(Gtk::ORIENTATION_VERTICAL, 0);
  content.set_name("probe_content");
  Gtk::Label optional("facoltativo");
  optional.set_name("probe_optional");
  content.pack_start(optional, Gtk::PACK_SHRINK);
  status.setError(error);
  status.setEmpty(empty);
  status.setContent(content);
  window.add(status);
  window.show_all();

  const std::vector<std::string> keys = {"probe_loading", "probe_error", "probe_empty",
                                         "probe_content"};
  auto shownKeys = [&] {
    std::vector<std::string> shown;
    // Views that are not showing have to come back null here. The result then holds exactly one
    // key, and comparing it with a one-element vector fails both when the wanted view is missing
    // and when a second one shows beside it.
    for (const std::string& key : keys)
      if (findByKey(window, key) != nullptr) shown.push_back(key);
    return shown;
  };
  EXPECT_EQ(shownKeys(), std::vector<std::string>{"probe_loading"});
  const struct {
    std::function<void()> show;
    const char* key;
  } cases[] = {
      {[&] { status.showError(); }, "probe_error"},
      {[&] { status.showEmpty(); }, "probe_empty"},
      {[&] { status.showContent(); }, "probe_content"},
      {[&] { status.showLoading(); }, "probe_loading"},
  };
  // Loading stands last in the table: it is already the view at the start, so showLoading() has
  // something to change only after another view was shown.
  for (const auto& each : cases) {
    each.show();
    settle();
    EXPECT_EQ(shownKeys(), std::vector<std::string>{each.key});
    EXPECT_EQ(status.showsContent(), std::string(each.key) == "probe_content");
  }

  // A part of the content its screen hid stays hidden after a show_all() of the window.
  status.showContent();
  // show_all() normally shows every descendant, which would undo a plain hide(). get_visible()
  // below reads the label's own flag, whatever its parents do.
  optional.hide();
  window.show_all();
  settle();
  EXPECT_EQ(shownKeys(), std::vector<std::string>{"probe_content"});
  EXPECT_FALSE(optional.get_visible());
}

// A button that notes when it is deleted.
struct NotedButton : Gtk::Button {
  explicit NotedButton(bool& deleted) : deleted_(deleted) {}
  ~NotedButton() override { deleted_ = true; }
  // Refers to a flag of the test, which must outlive the button because the destructor writes
  // through it. Both uses declare the flags before the owners of the buttons.
  bool& deleted_;
};

TEST(RetiredWidgets, AWidgetRetiredInItsOwnSignalGoesOnceTheSignalIsOver) {
  ASSERT_TRUE(testing::haveDisplay());
  Gtk::Window window;
  Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 0);
  window.add(row);
  RetiredWidgets retired;
  bool deleted = false;
  bool aliveAtTheEndOfItsSignal = false;
  auto button = std::make_unique<NotedButton>(deleted);
  // Kept because the handler moves the unique_ptr away and leaves it null, while the button itself
  // is still needed.
  NotedButton* clicked = button.get();
  row.pack_start(*button);
  clicked->signal_clicked().connect([&] {
    row.remove(*clicked);
    retired.retire(std::move(button));
    // Read while the emission is still running. Had retire() deleted the button at once, the flag
    // would be set already and the signal would return into a destroyed object.
    aliveAtTheEndOfItsSignal = !deleted;
  });
  window.show_all();
  clicked->clicked();
  EXPECT_TRUE(aliveAtTheEndOfItsSignal);
  EXPECT_TRUE(iterateUntil([&] { return deleted; }));

  // Widgets still waiting when their owner goes, go with it.
  bool first = false;
  bool second = false;
  auto owner = std::make_unique<RetiredWidgets>();
  std::vector<std::unique_ptr<NotedButton>> chips;
  chips.push_back(std::make_unique<NotedButton>(first));
  chips.push_back(std::make_unique<NotedButton>(second));
  // Takes the buttons out of the vector without deleting them: the vector is empty, yet both flags
  // are still false. The main loop does not run before owner.reset(), so the chips are still
  // waiting at that point.
  owner->retire(chips);
  EXPECT_TRUE(chips.empty());
  EXPECT_FALSE(first || second);
  owner.reset();
  EXPECT_TRUE(first && second);
  // Runs whatever is still queued in the main loop after the owner is gone, so that it happens
  // within this test.
  settle();
}

TEST(ArrowKeys, PlainArrowsStepAlongListsAndGrids) {
  const struct {
    guint keyval;
    guint state;
    std::optional<long> list;
    std::optional<long> grid;  // of three columns
  } cases[] = {
      {GDK_KEY_Up, 0, -1, -3},
      {GDK_KEY_Down, 0, 1, 3},
      {GDK_KEY_Left, 0, std::nullopt, -1},
      {GDK_KEY_Right, 0, std::nullopt, 1},
      {GDK_KEY_Down, GDK_SHIFT_MASK, std::nullopt, std::nullopt},
      {GDK_KEY_Up, GDK_CONTROL_MASK, std::nullopt, std::nullopt},
      {GDK_KEY_Right, GDK_MOD1_MASK, std::nullopt, std::nullopt},
      {GDK_KEY_Return, 0, std::nullopt, std::nullopt},
  };
  for (const auto& each : cases) {
    GdkEventKey event{};
    event.type = GDK_KEY_PRESS;
    event.keyval = each.keyval;
    event.state = each.state;
    SCOPED_TRACE(gdk_keyval_name(each.keyval) + std::string(" state ") +
                 std::to_string(each.state));
    EXPECT_EQ(listArrowStep(&event), each.list);
    EXPECT_EQ(gridArrowStep(&event, 3), each.grid);
  }

  std::vector<std::size_t> focused;
  // For three items the valid targets are 0 to 2. The targets -1 and 3 must be dropped, not
  // clamped; clamping would give 0, 0, 2, 2.
  for (long target : {-1L, 0L, 2L, 3L})
    focusWithin(target, 3, [&](std::size_t index) { focused.push_back(index); });
  EXPECT_EQ(focused, (std::vector<std::size_t>{0, 2}));
}

TEST(WrappedText, WrapsBetweenWordsWithTheLinesAndLineHeightItIsGiven) {
  ASSERT_TRUE(testing::haveDisplay());
  Gtk::Label plain("testo");
  wrapText(plain, nullptr);
  Gtk::Label card("testo");
  wrapText(card, "card-title", {.lines = 3, .lineHeight = 1.4, .widthFromParent = true});
  for (Gtk::Label* label : {&plain, &card}) {
    EXPECT_TRUE(label->get_line_wrap());
    EXPECT_EQ(label->get_line_wrap_mode(), Pango::WRAP_WORD_CHAR);
    EXPECT_EQ(label->get_xalign(), 0.0f);
  }
  EXPECT_EQ(plain.get_lines(), -1);
  EXPECT_EQ(plain.get_ellipsize(), Pango::ELLIPSIZE_NONE);
  EXPECT_EQ(plain.get_max_width_chars(), -1);
  EXPECT_EQ(gtk_label_get_attributes(plain.gobj()), nullptr);

  EXPECT_TRUE(card.get_style_context()->has_class("card-title"));
  EXPECT_EQ(card.get_lines(), 3);
  // GtkLabel applies its line limit only to a label that both wraps and ellipsizes, so the three
  // lines depend on this mode.
  EXPECT_EQ(card.get_ellipsize(), Pango::ELLIPSIZE_END);
  EXPECT_EQ(card.get_max_width_chars(), 1);
  PangoAttrList* attributes = gtk_label_get_attributes(card.gobj());
  ASSERT_NE(attributes, nullptr);
  PangoAttrIterator* iterator = pango_attr_list_get_iterator(attributes);
  // The lookup returns the base PangoAttribute, or null when the range has none. A line height is
  // stored as a PangoAttrFloat, which begins with that base, so the cast reaches its value.
  auto* height =
      reinterpret_cast<PangoAttrFloat*>(pango_attr_iterator_get(iterator, PANGO_ATTR_LINE_HEIGHT));
  ASSERT_NE(height, nullptr);
  EXPECT_DOUBLE_EQ(height->value, 1.4);
  pango_attr_iterator_destroy(iterator);
}

}  // namespace
}  // namespace orvane
