// What screen readers reach of the images the reader's body draws itself: the body's
// accessible is the text view's with one image object more for each image that has an
// alternative text, named by it.
#pragma once

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <string>

namespace orvane {

class ReaderImages;

// For the body's class: its accessible type.
GType readerBodyAccessibleType();

// The images whose objects the accessible of `body` lists after its own children.
void setAccessibleImages(GtkWidget* body, ReaderImages* images);

// An image object named `name`, a child of `parent`.
AtkObject* newImageAccessible(const std::string& name, AtkObject* parent);

}  // namespace orvane
