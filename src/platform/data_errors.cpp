/*
 * Builds the lines that describe data faults and words the messages for wrong or absent names. Add
 * joins file, JSON path and message into one string, cleans it with ValidUtf8 and stores it;
 * Joined puts the stored lines together. UnknownName and MissingEntry only return text and record
 * nothing themselves. UnknownName takes its hint from ClosestName, which ranks the candidates by
 * EditDistance.
 */
#include "platform/data_errors.h"

#include <algorithm>
#include <cctype>

namespace rw {

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length; 0 marks a byte that cannot start a character, such as a
        // stray continuation byte.
        const std::size_t len = b < 0x80             ? 1
                                : (b & 0xE0) == 0xC0 ? 2
                                : (b & 0xF0) == 0xE0 ? 3
                                : (b & 0xF8) == 0xF0 ? 4
                                                     : 0;
        bool ok = len > 0 && i + len <= text.size();
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either.
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // A length of 0 has already cleared ok. The bytes C0 80 decode to 0, below the 0x80 a
        // two-byte form must reach, so they are refused.
        ok = ok && cp >= kLeast[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (ok) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            // Skipping one byte, not len, keeps what follows a broken start: E2 41 becomes U+FFFD
            // and then "A".
            out += "\xEF\xBF\xBD";  // U+FFFD
            ++i;
        }
    }
    return out;
}

void DataErrors::Add(const std::string& file, const std::string& jsonPath, const std::string& message) {
    // The name is swapped as the line is built, so ReadAs has to come before the faults it should
    // affect.
    const auto shown = shownAs_.find(file);
    // Paths and messages quote what the data said, which may be any bytes: the line stays UTF-8.
    lines_.push_back(ValidUtf8((shown == shownAs_.end() ? file : shown->second) + ": " +
                               (jsonPath.empty() ? "/" : jsonPath) + ": " + message));
}

std::string DataErrors::Joined() const {
    std::string out;
    for (const auto& l : lines_) out += l + "\n";
    return out;
}

static int Lower(char c) {
    // tolower is undefined for negative values other than EOF, which a plain char can hold.
    return std::tolower(static_cast<unsigned char>(c));
}

static std::size_t EditDistance(const std::string& a, const std::string& b) {
    // Two rows are enough: prev[j] is the distance from the first i - 1 characters of a to the
    // first j of b.
    std::vector<std::size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t sub = prev[j - 1] + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
        }
        // The finished row is now prev, which is also right for an empty a, where the loop never
        // runs.
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

std::string ClosestName(const std::string& word, const std::vector<std::string>& candidates) {
    std::string best;
    // One more than the largest distance accepted: 2 for "idel", so "idle" (two substitutions)
    // still matches, and 4 for a 12-letter word. On a tie the earlier candidate stays.
    std::size_t bestDist = std::max<std::size_t>(2, word.size() / 3) + 1;
    for (const auto& c : candidates) {
        const std::size_t d = EditDistance(word, c);
        if (d < bestDist) {
            bestDist = d;
            best = c;
        }
    }
    return best;
}

// Short lists are shown whole when no name is close; longer ones would drown the message.
constexpr std::size_t kListedNames = 8;

std::string UnknownName(const std::string& what, const std::string& name,
                        const std::vector<std::string>& known, const std::string& owner) {
    std::string out = "unknown " + what + " \"" + name + "\"";
    if (!owner.empty()) out += " of " + owner;
    if (const std::string hint = ClosestName(name, known); !hint.empty())
        return out + " (did you mean \"" + hint + "\"?)";
    if (known.empty() || known.size() > kListedNames) return out;
    out += " (known: ";
    for (std::size_t i = 0; i < known.size(); ++i) out += (i ? ", \"" : "\"") + known[i] + "\"";
    return out + ")";
}

std::string MissingEntry(const std::string& name, const std::string& what) {
    return "missing required entry \"" + name + "\" (" + what + ")";
}

}  // namespace rw
