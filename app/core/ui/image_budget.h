// How much the image loader keeps, from what the screen can show: the decoded pixels of
// two screens at the display's scale (the cards in view and those made ready around them;
// a card keeps its own image while it shows it), and encoded bytes for a quarter of that,
// enough to decode again the images near the view after a resize without downloading
// them. A fixed budget sized for the largest screen would be most of a small window's
// memory.
#pragma once

#include "core/ui/image_loader.h"

namespace orvane {

// For a screen of `width` × `height` logical pixels at `scale` device pixels each.
ImageLoaderConfig imageConfigForScreen(int width, int height, int scale);

// For the largest monitor of the default display; the loader's defaults without one.
ImageLoaderConfig imageConfigForDisplay();

}  // namespace orvane
