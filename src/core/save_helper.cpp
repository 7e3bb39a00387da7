/*
 * Turns a save record into one Base64 string and back, and computes the keyed check of such a
 * string. Writing runs Serialize then Encrypt, reading runs Decrypt then Deserialize.
 * ForEachSaveField drives both XML directions, so one field list decides what is written and what
 * is recognised, and the type of each member picks the ReadValue or WriteValue overload. A step
 * that fails as a whole yields no result and a reason, while a single bad field only adds a
 * warning. No state is shared between calls; each builds its own document or cipher context.
 */
#include "core/save_helper.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <charconv>
#include <climits>
#include <limits>
#include <memory>
#include <sstream>
#include <type_traits>

#include <pugixml.hpp>

namespace rw {

namespace {

constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";
constexpr std::size_t kBlock = 8;  // DES block size

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result points into the caller's text, so that text must outlive it; the readers below keep
// theirs in a named string for this.
std::string_view TrimXmlSpace(std::string_view s) {
    while (!s.empty() && IsXmlSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsXmlSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Puts the high bits in the lead byte and six bits in each byte after it: U+20AC becomes E2 82 AC.
// It does not check cp; XmlSafeText passes only what IsXmlChar accepted.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i, or returns
// U+FFFD and skips one byte when the sequence is malformed (overlong, surrogate, out of range).
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length. C0 80 decodes to 0, which is below 0x80, so
    // it is refused as overlong.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: C3
        // followed by 'A' gives U+FFFD and then 'A'.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

// Carriage return is not accepted here, so XmlSafeText must turn it into a line feed before
// asking.
bool IsXmlChar(char32_t cp) {
    return cp == 0x9 || cp == 0xA || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// ---- field values ------------------------------------------------------------------------------

std::string ElementText(const pugi::xml_node& node) {
    // Text can be split over several nodes, for instance around a CDATA section, so the direct
    // pieces are joined. Text inside child elements is not taken.
    std::string text;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    return text;
}

std::string Quoted(std::string_view s) {
    // Counted in bytes; it keeps a long damaged value from filling the warning.
    constexpr std::size_t kShown = 40;
    std::string q = "\"" + std::string(s.substr(0, kShown)) + (s.size() > kShown ? "...\"" : "\"");
    return q;
}

// The caller's value in out changes only when the whole trimmed text is a number, so "12abc"
// leaves the default in place. These overloads take out by reference without conversion, so a
// field of another type needs its own.
void ReadValue(const pugi::xml_node& node, int& out, const char* field, std::vector<std::string>& warnings) {
    const std::string raw = ElementText(node);
    std::string_view s = TrimXmlSpace(raw);
    // from_chars does not accept a plus sign. It is dropped only before a digit, so "+5" reads as
    // 5 while "+-5" is still refused.
    if (s.size() > 1 && s.front() == '+' && s[1] >= '0' && s[1] <= '9') s.remove_prefix(1);
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    const bool whole = !s.empty() && end == s.data() + s.size();
    if (whole && ec == std::errc()) {
        // Parsing into the wider type lets an overshoot be seen: 3000000000 fits in long long and
        // is clamped to 2147483647.
        if (v < INT_MIN || v > INT_MAX) {
            out = v < INT_MIN ? INT_MIN : INT_MAX;
            warnings.push_back(std::string(field) + ": " + Quoted(raw) + " is out of range; reads as " +
                               std::to_string(out));
        } else {
            out = static_cast<int>(v);
        }
        return;
    }
    // Too large even for long long. from_chars still moves end past all the digits but leaves v
    // untouched, so the sign in the text picks the limit.
    if (whole && ec == std::errc::result_out_of_range) {
        out = s.front() == '-' ? INT_MIN : INT_MAX;
        warnings.push_back(std::string(field) + ": " + Quoted(raw) + " is out of range; reads as " +
                           std::to_string(out));
        return;
    }
    warnings.push_back(std::string(field) + ": " + Quoted(raw) + " is not a whole number; keeps " +
                       std::to_string(out));
}

// The spelling is matched exactly after trimming; "True" gives a warning and leaves out as it was.
void ReadValue(const pugi::xml_node& node, bool& out, const char* field, std::vector<std::string>& warnings) {
    const std::string raw = ElementText(node);
    const std::string_view s = TrimXmlSpace(raw);
    if (s == "true" || s == "1") {
        out = true;
    } else if (s == "false" || s == "0") {
        out = false;
    } else {
        warnings.push_back(std::string(field) + ": " + Quoted(raw) + " is not true or false; keeps " +
                           (out ? "true" : "false"));
    }
}

void ReadValue(const pugi::xml_node& node, std::optional<std::string>& out, const char*,
               std::vector<std::string>&) {
    const pugi::xml_attribute nil = node.attribute("xsi:nil");
    if (nil && TrimXmlSpace(nil.value()) == "true") {
        out.reset();
        return;
    }
    // Not trimmed, since spaces may belong to the text. An empty element gives an empty string,
    // which is different from no value.
    out = ElementText(node);
}

void WriteValue(pugi::xml_node& node, int v) {
    node.text().set(std::to_string(v).c_str());
}
void WriteValue(pugi::xml_node& node, bool v) {
    node.text().set(v ? "true" : "false");
}
void WriteValue(pugi::xml_node& node, const std::string& v) {
    const std::string safe = Helper::XmlSafeText(v);
    // Empty text leaves the element without content, and ElementText reads that back as an empty
    // string.
    if (!safe.empty()) node.text().set(safe.c_str());
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override {
        // pugixml may hand over the document in several pieces, so each one is appended.
        out.append(static_cast<const char*>(data), size);
    }
};

// ---- cipher ------------------------------------------------------------------------------------

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// The 16 digest bytes are exactly the two 8-byte keys that two-key Triple DES takes. The buffer
// has room for the largest digest OpenSSL produces, and the length test guards against a different
// size.
bool CipherKey(std::string_view passphrase, unsigned char (&key)[EVP_MAX_MD_SIZE], std::string* error) {
    unsigned int len = 0;
    if (EVP_Digest(passphrase.data(), passphrase.size(), key, &len, EVP_md5(), nullptr) != 1 || len != 16) {
        if (error) *error = "the MD5 digest is not available";
        return false;
    }
    return true;
}

// Runs two-key Triple DES (ECB, PKCS#7) over `in` in one direction.
std::optional<std::string> RunCipher(std::string_view in, std::string_view passphrase, bool encrypt,
                                     std::string* error) {
    unsigned char key[EVP_MAX_MD_SIZE] = {};
    if (!CipherKey(passphrase, key, error)) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    // ECB uses no initialisation vector, hence the null. Padding is left at OpenSSL's default,
    // which is PKCS#7.
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1) {
        if (error) *error = "two-key Triple DES is not available";
        return std::nullopt;
    }
    // Padding adds between 1 and 8 bytes, so one extra block is enough: 13 bytes become 16, and 16
    // become 24.
    std::string out(in.size() + kBlock, '\0');
    int len = 0;
    int total = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &len, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1) {
        if (error) *error = "the cipher failed";
        return std::nullopt;
    }
    total = len;
    // Writes the final padded block when enciphering; when deciphering it checks and strips the
    // padding, which is where a wrong passphrase normally shows. It must write after the bytes
    // Update produced.
    if (EVP_CipherFinal_ex(ctx.get(), dst + total, &len) != 1) {
        if (error) *error = encrypt ? "the cipher failed" : "it does not decipher with this passphrase";
        return std::nullopt;
    }
    total += len;
    out.resize(static_cast<std::size_t>(total));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Helper::XmlSafeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = NextCodePoint(text, i);
        if (cp == '\r') {
            // An XML reader turns CR LF and a lone CR into LF; do it here so text reads back as written.
            if (i < text.size() && text[i] == '\n') ++i;
            cp = '\n';
        }
        // U+FFFD passes this test, so a malformed byte stays visible as a replacement mark, while
        // a control character such as 0x01 is dropped.
        if (IsXmlChar(cp)) AppendUtf8(out, cp);
    }
    return out;
}

std::string Helper::Serialize(const SaveState& state) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    // The declared encoding is that of the in-memory text the format was first written from; the
    // bytes are UTF-8 regardless, and readers ignore it.
    decl.append_attribute("encoding") = "utf-16";
    pugi::xml_node root = doc.append_child("SaveState");
    root.append_attribute("xmlns:xsi") = kXsiNamespace;
    root.append_attribute("xmlns:xsd") = kXsdNamespace;
    // The member pointer gives the field's type at compile time, so the branch below is chosen per
    // field without a run-time type tag.
    ForEachSaveField([&](const char* name, auto member) {
        const auto& value = state.*member;
        using V = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<V, std::optional<std::string>>) {
            // This returns from the lambda only: the field gets no element and the loop goes on
            // with the next one.
            if (!value) return;
            pugi::xml_node node = root.append_child(name);
            WriteValue(node, *value);
        } else {
            pugi::xml_node node = root.append_child(name);
            WriteValue(node, value);
        }
    });
    StringWriter w;
    doc.save(w, "  ", pugi::format_indent, pugi::encoding_utf8);
    while (!w.out.empty() && w.out.back() == '\n') w.out.pop_back();
    return w.out;
}

SaveRead Helper::Deserialize(std::string_view xml) {
    SaveRead r;
    pugi::xml_document doc;
    // parse_ws_pcdata keeps text made only of spaces, which would otherwise be lost from a string
    // field. The encoding is forced because the declaration says utf-16 while the bytes are UTF-8.
    const pugi::xml_parse_result parsed = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed) {
        r.error = std::string("not XML (") + parsed.description() + " at byte " +
                  std::to_string(parsed.offset) + ")";
        return r;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "SaveState") {
        r.error = root ? "the root element is <" + std::string(root.name()) + ">, not <SaveState>"
                       : std::string("there is no root element");
        return r;
    }
    SaveState s;
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
        // The kept whitespace also makes nodes of the indentation between elements, and those are
        // passed over here.
        if (node.type() != pugi::node_element) continue;
        const std::string_view tag = node.name();
        ForEachSaveField([&](const char* name, auto member) {
            // If an element occurs twice, the later one is read over the earlier.
            if (tag == name) ReadValue(node, s.*member, name, r.warnings);
        });
    }
    r.state = s;
    return r;
}

std::optional<std::string> Helper::Encrypt(std::string_view text, std::string_view passphrase,
                                           std::string* error) {
    auto bytes = RunCipher(text, passphrase, true, error);
    if (!bytes) return std::nullopt;
    // Four characters for every three bytes begun, plus the terminating zero EVP_EncodeBlock
    // writes: 16 bytes need 24 + 1. The returned count leaves the zero out, so the resize drops
    // it.
    std::string out(4 * ((bytes->size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes->data()),
                                  static_cast<int>(bytes->size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> Helper::Decrypt(std::string_view base64, std::string_view passphrase,
                                           std::string* error) {
    // Whitespace is allowed between Base64 characters, as standard decoders allow it.
    std::string clean;
    clean.reserve(base64.size());
    for (char c : base64)
        if (!IsXmlSpace(c)) clean += c;
    // Base64 ends in at most two '=' signs. Any further one falls in the range checked below and
    // makes the text invalid.
    std::size_t pad = 0;
    while (pad < clean.size() && pad < 2 && clean[clean.size() - 1 - pad] == '=') ++pad;
    bool valid = !clean.empty() && clean.size() % 4 == 0;
    for (std::size_t i = 0; valid && i < clean.size() - pad; ++i) valid = IsBase64Char(clean[i]);
    if (!valid) {
        if (error) *error = "it is not Base64 text";
        return std::nullopt;
    }
    std::string bytes(clean.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) {
        if (error) *error = "it is not Base64 text";
        return std::nullopt;
    }
    // EVP_DecodeBlock counts the padding as zero bytes.
    bytes.resize(static_cast<std::size_t>(n) - pad);
    // PKCS#7 pads even empty text to a full block, so a genuine value is never empty here. Twelve
    // characters with one '=' decode to 9 - 1 = 8 bytes, one block.
    if (bytes.empty() || bytes.size() % kBlock != 0) {
        if (error)
            *error = "it is not a whole number of cipher blocks (" + std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    }
    return RunCipher(bytes, passphrase, false, error);
}

// Works on the stored Base64 text as it stands, so a change of whitespace alters the check even
// though Decrypt would ignore it. Returns an empty string if the HMAC cannot be computed.
std::string Helper::Check(std::string_view storedValue, std::string_view key) {
    unsigned char mac[EVP_MAX_MD_SIZE] = {};
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(storedValue.data()), storedValue.size(), mac, &len))
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // High half first, so the byte 0x3f becomes "3f".
        out += kHex[mac[i] >> 4];
        out += kHex[mac[i] & 0xF];
    }
    return out;
}

bool Helper::CheckMatches(std::string_view storedValue, std::string_view check, std::string_view key) {
    const std::string want = Check(storedValue, key);
    // An empty result means the HMAC failed and must not match an empty check. The lengths are
    // compared first because CRYPTO_memcmp reads the same number of bytes from both sides.
    return !want.empty() && want.size() == check.size() &&
           CRYPTO_memcmp(want.data(), check.data(), want.size()) == 0;
}

// An empty value fails in Decrypt as not Base64, so callers that treat it as a first start test
// for it beforehand. The error may come from either step.
SaveRead Helper::ReadStored(std::string_view value, std::string_view passphrase) {
    std::string error;
    auto text = Decrypt(value, passphrase, &error);
    if (!text) {
        SaveRead r;
        r.error = error;
        return r;
    }
    return Deserialize(*text);
}

std::optional<std::string> Helper::WriteStored(const SaveState& state, std::string_view passphrase,
                                               std::string* error) {
    return Encrypt(Serialize(state), passphrase, error);
}

}  // namespace rw
