// Conversion of the save record to and from its stored form:
//   record -> XML text (Serialize) -> Triple DES, key MD5(passphrase), ECB, PKCS#7 -> Base64 (Encrypt)
// and back (Decrypt, Deserialize). The cryptography is OpenSSL's; the XML is pugixml's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "build_config.h"
#include "core/save_state.h"

namespace rw {

// What reading a stored text gave: a record (fields that were missing keep their defaults), or
// none with the reason. `warnings` name fields whose value could not be used as it stood.
struct SaveRead {
    std::optional<SaveState> state;
    std::string error;
    std::vector<std::string> warnings;
};

struct Helper {
    // The cipher passphrase: a setting of the build (RW_SAVE_PASSPHRASE), 8 ASCII characters.
    static constexpr const char* hash = build::kSavePassphrase;

    // The key of the check stored beside the record: a setting of the build (RW_SAVE_CHECK_KEY).
    static constexpr const char* checkKey = build::kSaveCheckKey;

    // The keyed check of a stored value (HMAC-SHA256 under `key`, 64 lower-case hex digits): a
    // record whose stored value does not match its check was changed or damaged.
    static std::string Check(std::string_view storedValue, std::string_view key = checkKey);
    // Whether `check` is the check of `storedValue` (compared in constant time).
    static bool CheckMatches(std::string_view storedValue, std::string_view check,
                             std::string_view key = checkKey);

    // The XML text of a record: declaration, root SaveState with the xsi and xsd namespaces, one
    // element per field in stored order, two-space indent, "\n" line ends, no final line end.
    // Characters XML cannot hold are left out of the name (invalid UTF-8 becomes U+FFFD).
    static std::string Serialize(const SaveState& state);
    // Parses a record. Elements match by name; unknown ones are ignored, missing ones keep the
    // defaults, the declared encoding is not used. A field whose text is not a value of its type
    // keeps its default (an integer out of range is clamped) and adds a warning; only text that is
    // not XML, or a root other than SaveState, fails as a whole.
    static SaveRead Deserialize(std::string_view xml);

    // UTF-8 text -> Base64 of the enciphered bytes. Fails (with a reason) only when the cipher does.
    static std::optional<std::string> Encrypt(std::string_view text, std::string_view passphrase = hash,
                                              std::string* error = nullptr);
    // The exact inverse. Fails on text that is not Base64, not whole 8-byte blocks, or that does not
    // decipher with this passphrase (bad padding).
    static std::optional<std::string> Decrypt(std::string_view base64, std::string_view passphrase = hash,
                                              std::string* error = nullptr);

    // Decrypt then Deserialize: a stored value straight to a record.
    static SaveRead ReadStored(std::string_view value, std::string_view passphrase = hash);
    // Serialize then Encrypt.
    static std::optional<std::string> WriteStored(const SaveState& state, std::string_view passphrase = hash,
                                                  std::string* error = nullptr);

    // Text as XML 1.0 can hold it: valid UTF-8 (bad bytes become U+FFFD), no control characters
    // other than tab and line feed, carriage returns turned into line feeds as an XML reader would.
    static std::string XmlSafeText(std::string_view text);
};

}  // namespace rw
