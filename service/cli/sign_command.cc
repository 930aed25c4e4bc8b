/*
 * Signs a manifest file: reads its bytes, signs them with the key from the key file and writes the
 * result beside it, replacing an earlier signature.
 */
#include "cli/sign_command.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "log/print_line.h"
#include "releases/release_signing.h"

namespace orvane::service {

int runSign(const CommandLine& line) {
  std::ifstream in(line.manifest, std::ios::binary);
  if (!in) throw std::runtime_error("impossibile leggere il manifesto " + line.manifest.string());
  // The exact bytes: the signature covers them as they will be served.
  std::string manifest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SigningKey key = SigningKey::fromFile(line.keyFile);

  std::filesystem::path output = line.manifest;
  // Extends the file name itself; the /= operator would add a path component instead.
  output += ".sig";
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << key.sign(manifest);
  // Closing flushes the buffer, so a write that fails only then still shows in the check below.
  out.close();
  if (!out) throw std::runtime_error("impossibile scrivere la firma " + output.string());
  printResult(component::kService, "firma scritta in " + output.string());
  printResult(component::kService, "chiave pubblica " + key.publicKeyText());
  return 0;
}

}  // namespace orvane::service
