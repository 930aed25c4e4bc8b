// `orvane-service sign --manifest PATH --key-file PATH`: signs a release manifest for
// publishing. Writes the signature next to it ("latest.json" → "latest.json.sig") and
// prints the public half of the key, to compare with the program's build setting. The
// private key is read from its file only; nothing prints it.
#pragma once

#include "cli/command_line.h"

namespace orvane::service {

int runSign(const CommandLine& line);

}  // namespace orvane::service
