#pragma once
// Secrets kept for one user (a backup security key in the herd file, a remembered password):
// encrypted with AES-256-GCM under a random key of that user, kept in the user's data folder with
// mode 0600. A protected value carries a marker, so a plain value written by older versions is
// still read as it is.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// "vtp1:" followed by base64 of nonce, ciphertext and tag. Empty in, empty out. Nothing when the
// user's key can be neither read nor made: the secret must then not be stored at all.
std::optional<std::string> ProtectForUser(std::string_view secret);
// The secret of a protected value; a value without the marker is returned unchanged (an older
// plain value). Nothing for a protected value that does not decrypt (another user's, or damaged).
std::optional<std::string> UnprotectForUser(std::string_view stored);
bool IsProtectedValue(std::string_view stored);
// Folder of the user's key; tests point it at a temporary folder.
void SetProtectionKeyFolderForTesting(const std::string& folder);

} // namespace platform
