/*
 * Fills a single table by handing it to each registration function in turn, then returns it by
 * value.
 */
#include "app_actions.h"

#include "core/ui/article_steps.h"
#include "core/ui/window_actions.h"
#include "features/article/reader_actions.h"
#include "features/home/home_actions.h"

namespace orvane {

ActionTable appActions() {
  ActionTable table;
  windowActions::addAppWideActions(table);
  addHomeActions(table);
  articleSteps::addActions(table);
  addReaderActions(table);
  return table;
}

}  // namespace orvane
