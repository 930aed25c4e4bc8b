// The tag editor in a real window, driven by the keyboard: Enter and comma end a tag,
// a paste splits at its commas, Backspace in the empty entry removes the last chip, the
// limits are told under the entry, repeats in another case vanish, and suggestions
// disappear once taken or while the editor is disabled.
#include "features/sources/tag_input.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "support/app_window_test.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using testing::findByKey;
using testing::pressKey;
using testing::typeText;

using Tags = std::vector<std::string>;

class TagInputTest : public testing::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (IsSkipped()) return;
    // The parent holds the list and passes every new one back, as the screens do.
    input = std::make_unique<TagInput>("test_tags", "Tag", [this](Tags tags) {
      reported.push_back(tags);
      input->setTags(std::move(tags));
    });
    window->add(*input);
    window->show_all();
    entry().grab_focus();
  }
  void TearDown() override {
    input.reset();
    AppWindowTest::TearDown();
  }

  Gtk::Entry& entry() { return input->entry(); }
  void type(const std::string& text) { typeText(*window, entry(), text); }
  void enter() { pressKey(*window, GDK_KEY_Return); }
  std::string message() {
    auto* label = dynamic_cast<Gtk::Label*>(findByKey(*window, "test_tags_error"));
    return label != nullptr ? std::string(label->get_text()) : std::string();
  }

  std::unique_ptr<TagInput> input;
  std::vector<Tags> reported;
};

TEST_F(TagInputTest, EnterCommaAndBackspaceEditTheChips) {
  type("tech,");
  EXPECT_EQ(input->tags(), Tags{"tech"});
  EXPECT_EQ(entry().get_text(), "");
  ASSERT_NE(findByKey(*window, "tag_chip_tech"), nullptr);

  type(", ");
  EXPECT_EQ(entry().get_text(), " ");  // the piece after the comma, as typed
  entry().set_text("");

  // A paste of three words: the first two become chips, the third stays.
  entry().set_text("Zeta,alfa, beta");
  EXPECT_EQ(input->tags(), (Tags{"alfa", "tech", "Zeta"}));  // sorted regardless of case
  EXPECT_EQ(entry().get_text(), " beta");
  enter();
  EXPECT_EQ(input->tags(), (Tags{"alfa", "beta", "tech", "Zeta"}));
  EXPECT_EQ(entry().get_text(), "");

  // Another case of a tag already there: nothing reported, no message, the entry empties.
  const std::size_t reports = reported.size();
  type("TECH");
  enter();
  EXPECT_EQ(reported.size(), reports);
  EXPECT_EQ(message(), "");
  EXPECT_EQ(entry().get_text(), "");

  // Backspace in the empty entry takes the last chip; with text it edits the text.
  pressKey(*window, GDK_KEY_BackSpace);
  EXPECT_EQ(input->tags(), (Tags{"alfa", "beta", "tech"}));
  type("x");
  pressKey(*window, GDK_KEY_BackSpace);
  EXPECT_EQ(input->tags(), (Tags{"alfa", "beta", "tech"}));

  // A click on a chip removes it.
  testing::click(*findByKey(*window, "tag_chip_beta"));
  EXPECT_EQ(input->tags(), (Tags{"alfa", "tech"}));
  EXPECT_TRUE(
      testing::iterateUntil([&] { return findByKey(*window, "tag_chip_beta") == nullptr; }));
}

TEST_F(TagInputTest, TheLimitsAreToldUnderTheEntryAndClearedByTheNextKey) {
  const std::string longest(40, 'a');
  // A 41-character tag is refused; the others of the same paste are still added.
  entry().set_text(std::string(41, 'b') + "," + longest + ",");
  EXPECT_EQ(input->tags(), Tags{longest});
  EXPECT_EQ(message(), "Ogni tag può contenere al massimo 40 caratteri.");
  type("c");
  EXPECT_EQ(message(), "");
  entry().set_text("");

  Tags twenty;
  for (int i = 0; i < 20; ++i) twenty.push_back("t" + std::to_string(100 + i));
  input->setTags(twenty);
  type("oltre");
  enter();
  EXPECT_EQ(input->tags().size(), 20u);
  EXPECT_EQ(message(), "Puoi usare al massimo 20 tag per fonte.");
  // A removal clears the message.
  pressKey(*window, GDK_KEY_BackSpace);
  EXPECT_EQ(input->tags().size(), 19u);
  EXPECT_EQ(message(), "");
}

TEST_F(TagInputTest, SuggestionsOfferTheTagsNotYetChosenAndNothingWhileDisabled) {
  input->setTags({"AI"});
  input->setSuggestions({"ai", "Scienza", "Clima"});
  EXPECT_EQ(findByKey(*window, "tag_suggestion_ai"), nullptr);  // already there, in another case
  ASSERT_NE(findByKey(*window, "tag_suggestion_Clima"), nullptr);
  type("Sc");
  testing::click(*findByKey(*window, "tag_suggestion_Scienza"));
  EXPECT_EQ(input->tags(), (Tags{"AI", "Scienza"}));
  EXPECT_EQ(entry().get_text(), "Sc");  // the typed text stays

  ASSERT_NE(findByKey(*window, "tag_suggestions_heading"), nullptr);
  testing::click(*findByKey(*window, "tag_suggestion_Clima"));
  // Every suggestion taken: neither chips nor the heading.
  EXPECT_EQ(findByKey(*window, "tag_suggestion_Clima"), nullptr);
  EXPECT_EQ(findByKey(*window, "tag_suggestions_heading"), nullptr);

  input->setSuggestions({"Nuovo"});
  input->setEnabled(false);
  EXPECT_EQ(findByKey(*window, "tag_suggestion_Nuovo"), nullptr);
  EXPECT_FALSE(entry().get_sensitive());
  EXPECT_FALSE(findByKey(*window, "tag_chip_AI")->get_sensitive());
  input->setEnabled(true);
  EXPECT_NE(findByKey(*window, "tag_suggestion_Nuovo"), nullptr);
}

}  // namespace
}  // namespace orvane
