// The reader's cards as real widgets: what each shows, the deep dive's sections by what
// it holds, the error card's "Riprova", and the translation toggle driven by pointer and
// keyboard and read as radio buttons.
#include "features/article/reader_cards.h"

#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ui/icons.h"
#include "support/private_display.h"
#include "support/test_session.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using testing::click;
using testing::findByKey;
using testing::pressKey;
using testing::settle;

// The texts of the visible labels below `widget`, in reading order.
void collectTexts(Gtk::Widget& widget, std::vector<std::string>& texts) {
  // A hidden widget ends its whole branch, so labels inside a hidden section are left out even if
  // their own visible flag is set.
  if (!widget.get_visible()) return;
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) texts.push_back(label->get_text());
  // Buttons are containers as well, so the label inside one is collected like any other text.
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectTexts(*child, texts);
  }
}

std::vector<std::string> texts(Gtk::Widget& widget) {
  std::vector<std::string> result;
  collectTexts(widget, result);
  return result;
}

using Texts = std::vector<std::string>;

class ReaderCardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANE_REQUIRE(testing::haveDisplay(), "a display");
    installIcons();
  }

  // Takes ownership of the card and returns a reference that holds until card_ is replaced or
  // reset. The window takes one child, so a second call in the same test must be preceded by
  // window.remove().
  template <typename Card>
  Card& show(std::unique_ptr<Card> card) {
    Card& shown = *card;
    window.add(shown);
    window.show_all();
    settle();
    // Moving the pointer does not move the card itself, so the reference taken above stays valid.
    card_ = std::move(card);
    return shown;
  }

  void TearDown() override {
    // card_ is still empty when the test never called show, and then the window has nothing to
    // give up.
    if (card_) window.remove();
  }

  Gtk::Window window;
  std::unique_ptr<Gtk::Widget> card_;
};

TEST_F(ReaderCardsTest, TheSummaryCardShowsItsHeadingAndText) {
  auto& card = show(std::make_unique<SummaryCard>("Il lago ospita pannelli solari."));
  EXPECT_EQ(card.get_name(), "article_summary_card");
  EXPECT_EQ(texts(card), (Texts{"In breve", "Il lago ospita pannelli solari."}));
  card.setText("Un altro riassunto.");
  EXPECT_EQ(texts(card), (Texts{"In breve", "Un altro riassunto."}));
}

TEST_F(ReaderCardsTest, TheDeepDiveCardShowsOnlyTheSectionsThatHaveText) {
  struct Case {
    const char* name;
    DeepDive deepDive;
    Texts shown;
  };
  // A section without text loses its heading too. Each bullet is a label of its own, so a key
  // point adds two texts: two points give the title, one heading and four more, six in all.
  const Case cases[] = {
      {"everything",
       {"Di un parco solare.", {"Quattromila moduli."}, "Il lago è una riserva."},
       {"Approfondimento", "Di cosa si tratta", "Di un parco solare.", "Punti chiave", "•  ",
        "Quattromila moduli.", "Contesto", "Il lago è una riserva."}},
      {"two points only",
       {"", {"Primo punto.", "Secondo punto."}, ""},
       {"Approfondimento", "Punti chiave", "•  ", "Primo punto.", "•  ", "Secondo punto."}},
      {"nothing", {}, {"Approfondimento"}},
  };
  // The card starts with the first and last sections filled and no key points, so the first case
  // has to replace two texts and add a section. The same card then goes through all the cases,
  // ending with everything gone.
  auto& card = show(std::make_unique<DeepDiveCard>(DeepDive{"Prima.", {}, "Prima."}));
  EXPECT_EQ(card.get_name(), "article_deep_dive_card");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    card.setDeepDive(c.deepDive);
    EXPECT_EQ(texts(card), c.shown);
    // A card built directly from the same data must show the same texts as the updated one, so the
    // constructor and setDeepDive have to agree.
    DeepDiveCard fresh(c.deepDive);
    // The card needs no window here, but it must be visible itself or texts would return nothing.
    // Using show rather than show_all leaves the visibility of the sections to the card.
    fresh.show();
    EXPECT_EQ(texts(fresh), c.shown);
  }
}

TEST_F(ReaderCardsTest, TheErrorCardShowsTheMessageAndRetriesWithItsKey) {
  int retries = 0;
  auto& card = show(std::make_unique<ReaderErrorCard>(
      "article_translation_error", "article_translation_retry", [&] { ++retries; }));
  card.setMessage("L'articolo è già in italiano.");
  EXPECT_EQ(card.get_name(), "article_translation_error");
  EXPECT_EQ(texts(card), (Texts{"L'articolo è già in italiano.", "Riprova"}));
  // The button is found by the key given to the constructor. The cast also gives null if nothing
  // has that key or if the widget found is not a button.
  auto* retry = dynamic_cast<Gtk::Button*>(findByKey(card, "article_translation_retry"));
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(retry->get_halign(), Gtk::ALIGN_END);
  click(*retry);
  EXPECT_EQ(retries, 1);
}

TEST_F(ReaderCardsTest, TheProgressCardsCountAndFillTheirBar) {
  auto& waiting = show(std::make_unique<ReaderProgress>("Sto preparando l'approfondimento…"));
  EXPECT_EQ(waiting.get_name(), "article_deep_dive_loading");
  EXPECT_EQ(texts(waiting), (Texts{"Sto preparando l'approfondimento…"}));
  // The first card leaves the window and is destroyed before the second is shown, as the window
  // has room for one. The waiting reference is dead from here on.
  window.remove();
  card_.reset();

  auto& progress = show(std::make_unique<TranslationProgress>());
  EXPECT_EQ(progress.get_name(), "article_translation_progress");
  // The bar is expected as the last child of the card, so a widget added after it would make this
  // cast fail.
  auto* bar = dynamic_cast<Gtk::ProgressBar*>(progress.get_children().back());
  ASSERT_NE(bar, nullptr);
  struct Case {
    long long done, total;
    const char* text;
    double fraction;
  };
  // The text repeats the counts as given while the bar stays within its range: 2 of 5 fills 0.4,
  // and 7 of 5 would be 1.4 but is held at 1.0.
  for (Case c : {Case{2, 5, "Traduzione in corso: 2 di 5", 0.4},
                 Case{7, 5, "Traduzione in corso: 7 di 5", 1.0},
                 Case{0, 4, "Traduzione in corso: 0 di 4", 0.0}}) {
    SCOPED_TRACE(c.text);
    progress.setProgress(c.done, c.total);
    EXPECT_EQ(texts(progress), (Texts{c.text}));
    EXPECT_DOUBLE_EQ(bar->get_fraction(), c.fraction);
  }
  // With a total of zero there is no ratio to compute, so only the text is checked.
  progress.setProgress(0, 0);
  EXPECT_EQ(texts(progress), (Texts{"Traduzione in corso: 0 di 0"}));
}

TEST_F(ReaderCardsTest, TheToggleIsOneChoiceByPointerAndKeyboardReadAsRadioButtons) {
  // Collects the value of every callback in order, true for the translation and false for the
  // original. The later checks compare the whole history, so an extra or repeated call fails them.
  std::vector<bool> changes;
  auto& toggle =
      show(std::make_unique<TranslationToggle>([&](bool value) { changes.push_back(value); }));
  EXPECT_EQ(toggle.get_name(), "article_translation_toggle");
  auto* original =
      dynamic_cast<Gtk::ToggleButton*>(findByKey(toggle, "article_translation_show_original"));
  auto* translation =
      dynamic_cast<Gtk::ToggleButton*>(findByKey(toggle, "article_translation_show_translation"));
  ASSERT_TRUE(original && translation);
  for (auto* segment : {original, translation}) {
    // Role and name are read from the ATK object, which is what a screen reader is given, and the
    // name must match the label on screen.
    AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(segment->gobj()));
    EXPECT_EQ(atk_object_get_role(accessible), ATK_ROLE_RADIO_BUTTON);
    EXPECT_EQ(std::string(atk_object_get_name(accessible)), segment->get_label());
  }
  EXPECT_EQ(original->get_label(), "Mostra originale");
  EXPECT_EQ(translation->get_label(), "Mostra traduzione");
  EXPECT_TRUE(translation->get_active());

  // Set from the state: no call back.
  toggle.setShowTranslation(false);
  // The toggle begins on the translation, so false and then true are two real changes, and the
  // clicks below start from the initial choice.
  toggle.setShowTranslation(true);
  EXPECT_TRUE(changes.empty());

  click(*original);
  EXPECT_TRUE(original->get_active());
  EXPECT_FALSE(translation->get_active());
  click(*original);  // choosing the chosen segment again leaves it chosen
  EXPECT_TRUE(original->get_active());
  // Two clicks leave one entry, since the second changed nothing and must not be reported.
  EXPECT_EQ(changes, (std::vector<bool>{false}));

  // An arrow key moves the choice and the focus to the other segment.
  original->grab_focus();
  // The key is sent to the window, which passes it to the focused segment, so the grab_focus above
  // has to come first.
  pressKey(window, GDK_KEY_Right);
  EXPECT_TRUE(translation->get_active());
  EXPECT_TRUE(translation->is_focus());
  pressKey(window, GDK_KEY_Left);
  EXPECT_TRUE(original->get_active());
  EXPECT_TRUE(original->is_focus());
  EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace orvane
