// Reading widgets as a screen reader does: the ATK objects GTK gives them, which the
// accessibility bridge would hand to AT-SPI. The walk works in process, without a bus.
#pragma once

#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

namespace orvane::testing {

struct AccessibleNode {
  AtkRole role;
  std::string name;
  std::string description;
  int parent;  // index in the list; -1 for the root
};

// Every accessible object shown under `root` (itself first), depth first; hidden
// widgets and what is inside them are left out.
std::vector<AccessibleNode> accessibleTree(Gtk::Widget& root);

// The first node with `role` whose name is `name`; null when there is none.
const AccessibleNode* findAccessible(const std::vector<AccessibleNode>& tree, AtkRole role,
                                     const std::string& name);
// Whether `node` lies under `ancestor` (both from `tree`).
bool isInside(const std::vector<AccessibleNode>& tree, const AccessibleNode& node,
              const AccessibleNode& ancestor);
// Whether a node's name or description holds `text`.
bool reads(const std::vector<AccessibleNode>& tree, const std::string& text);
// Success unless a name gives an icon's internal name away or a control (button, toggle,
// field, menu) has no name: what a screen reader could not tell the user, listed with the
// whole tree.
::testing::AssertionResult allReadable(const std::vector<AccessibleNode>& tree);
// The names of the labels that say what `field` is for (its labelled-by relation).
std::vector<std::string> labelsOf(Gtk::Widget& field);
// One line per node, indented by depth: for the message of a failed check.
std::string dump(const std::vector<AccessibleNode>& tree);

}  // namespace orvane::testing
