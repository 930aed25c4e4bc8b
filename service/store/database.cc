#include "store/database.h"

#include <chrono>
#include <string>

#include "store/schema.h"

namespace orvane::service {

Database::Database(const std::filesystem::path& path) try : sqlite
  ::Connection(path) {
    // Other processes (the invite command) may write while the service runs.
    waitWhenBusy(std::chrono::seconds(5));
    run("PRAGMA journal_mode = WAL");
    run("PRAGMA foreign_keys = ON");
    applySchema(*this);
  }
catch (const DatabaseError& error) {
  throw DatabaseError(error.code(), std::string("impossibile aprire il database: ") + error.what());
}

}  // namespace orvane::service
