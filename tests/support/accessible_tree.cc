/*
 * Flattens the ATK objects under a widget into a vector where a parent comes before its children,
 * and answers questions about that vector. accessibleTree() fills it through collect(), copying
 * roles and texts, so the searches and dump() need no live widget. Parents are kept as indices,
 * and depthOf() and isInside() climb them up to the root's -1. labelsOf() stands apart and asks
 * the widget's own ATK object.
 */
#include "support/accessible_tree.h"

#include <algorithm>
#include <array>

namespace orvane::testing {
namespace {

// The state set comes with a reference of its own, released here. An object without a state set
// counts as hidden.
bool shown(AtkObject* object) {
  AtkStateSet* states = atk_object_ref_state_set(object);
  const bool visible = states != nullptr && atk_state_set_contains_state(states, ATK_STATE_VISIBLE);
  if (states != nullptr) g_object_unref(states);
  return visible;
}

// ATK may give null for a missing name or description, and a std::string cannot be built from
// null.
std::string text(const gchar* value) {
  return value != nullptr ? value : "";
}

void collect(AtkObject* object, int parent, std::vector<AccessibleNode>& tree) {
  if (!shown(object)) return;
  // Taken before push_back, so it is this node's own index, which its children get as parent. A
  // root with two children, the first with a child of its own, gives the parents -1, 0, 1, 0.
  const int index = static_cast<int>(tree.size());
  tree.push_back({atk_object_get_role(object), text(atk_object_get_name(object)),
                  text(atk_object_get_description(object)), parent});
  for (int i = 0, count = atk_object_get_n_accessible_children(object); i < count; ++i) {
    // The child comes with a reference, which is held during the recursion and released after it.
    AtkObject* child = atk_object_ref_accessible_child(object, i);
    if (child == nullptr) continue;
    collect(child, index, tree);
    g_object_unref(child);
  }
}

int depthOf(const std::vector<AccessibleNode>& tree, const AccessibleNode& node) {
  int depth = 0;
  for (int at = node.parent; at >= 0; at = tree[static_cast<std::size_t>(at)].parent) ++depth;
  return depth;
}

// The roles for which allReadable() demands a name; a node of another role may go without.
constexpr std::array kControls = {
    ATK_ROLE_PUSH_BUTTON,   ATK_ROLE_TOGGLE_BUTTON, ATK_ROLE_ENTRY,
    ATK_ROLE_PASSWORD_TEXT, ATK_ROLE_CHECK_BOX,     ATK_ROLE_RADIO_BUTTON,
    ATK_ROLE_SPIN_BUTTON,   ATK_ROLE_COMBO_BOX,     ATK_ROLE_LINK};

}  // namespace

std::vector<AccessibleNode> accessibleTree(Gtk::Widget& root) {
  std::vector<AccessibleNode> tree;
  if (AtkObject* accessible = gtk_widget_get_accessible(root.gobj())) collect(accessible, -1, tree);
  return tree;
}

// The result points into `tree`, so it is valid only as long as that vector lives unchanged.
const AccessibleNode* findAccessible(const std::vector<AccessibleNode>& tree, AtkRole role,
                                     const std::string& name) {
  auto found = std::find_if(tree.begin(), tree.end(), [&](const AccessibleNode& node) {
    return node.role == role && node.name == name;
  });
  return found != tree.end() ? &*found : nullptr;
}

// Nodes are compared by address: `ancestor` must be an element of this very vector, as a copy
// would not match. The climb starts at the parent, so a node is not inside itself.
bool isInside(const std::vector<AccessibleNode>& tree, const AccessibleNode& node,
              const AccessibleNode& ancestor) {
  for (int at = node.parent; at >= 0; at = tree[static_cast<std::size_t>(at)].parent)
    if (&tree[static_cast<std::size_t>(at)] == &ancestor) return true;
  return false;
}

bool reads(const std::vector<AccessibleNode>& tree, const std::string& text) {
  return std::any_of(tree.begin(), tree.end(), [&](const AccessibleNode& node) {
    return node.name.find(text) != std::string::npos ||
           node.description.find(text) != std::string::npos;
  });
}

::testing::AssertionResult allReadable(const std::vector<AccessibleNode>& tree) {
  std::string found;
  for (const AccessibleNode& node : tree) {
    // An icon name is refused for any role, even where an empty name would pass.
    const bool iconName =
        node.name.find("-symbolic") != std::string::npos || node.name.starts_with("orvane-");
    const bool control =
        std::find(kControls.begin(), kControls.end(), node.role) != kControls.end();
    if (iconName || (control && node.name.empty()))
      found += std::string(atk_role_get_name(node.role)) + " \"" + node.name + "\"\n";
  }
  if (found.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "unreadable:\n" << found << "in:\n" << dump(tree);
}

std::vector<std::string> labelsOf(Gtk::Widget& field) {
  std::vector<std::string> names;
  AtkRelationSet* relations = atk_object_ref_relation_set(gtk_widget_get_accessible(field.gobj()));
  if (AtkRelation* relation =
          atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY)) {
    // The targets belong to the relation, so their names are copied before the set is released.
    // Without the relation the result is empty.
    GPtrArray* targets = atk_relation_get_target(relation);
    for (guint i = 0; i < targets->len; ++i)
      names.push_back(text(atk_object_get_name(ATK_OBJECT(g_ptr_array_index(targets, i)))));
  }
  g_object_unref(relations);
  return names;
}

std::string dump(const std::vector<AccessibleNode>& tree) {
  std::string lines;
  for (const AccessibleNode& node : tree) {
    // Two spaces per level: a grandchild of the root gets four.
    lines += std::string(2 * static_cast<std::size_t>(depthOf(tree, node)), ' ');
    lines += std::string(atk_role_get_name(node.role)) + " \"" + node.name + "\"";
    if (!node.description.empty()) lines += " (" + node.description + ")";
    lines += "\n";
  }
  return lines;
}

}  // namespace orvane::testing
