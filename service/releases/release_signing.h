// Detached Ed25519 signatures of release manifests, as the program verifies them: the
// standard base64 text of the 64-byte signature over the manifest's exact bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane::service {

// A private key: the base64 text of its 32-byte seed (or of libsodium's 64-byte secret
// key), white space around it ignored. Throws std::runtime_error with a reason that
// never quotes the key.
class SigningKey {
 public:
  static SigningKey fromText(std::string_view base64Text);
  static SigningKey fromFile(const std::filesystem::path& file);
  ~SigningKey();
  SigningKey(SigningKey&& other) noexcept;
  SigningKey(const SigningKey&) = delete;
  SigningKey& operator=(const SigningKey&) = delete;
  SigningKey& operator=(SigningKey&&) = delete;

  // The signature file's text for `manifest`, with a final line feed.
  std::string sign(std::string_view manifest) const;
  // The base64 text of the public half, as the program's build settings take it.
  std::string publicKeyText() const;

 private:
  SigningKey() = default;
  unsigned char secret_[64] = {};
};

}  // namespace orvane::service
