/*
 * Gathers data faults as finished lines and words those about unknown names. Add shows a file
 * under the name given to ReadAs, if there is one, so a caller can report by the name it read.
 * UnknownName asks ClosestName for a likely typo, and ClosestName ranks the candidates by
 * EditDistance.
 */
#include "platform/data_errors.h"

#include <algorithm>
#include <cctype>

namespace rw {

void DataErrors::Add(const std::string& file, const std::string& jsonPath, const std::string& message) {
    const auto shown = shownAs_.find(file);
    lines_.push_back((shown == shownAs_.end() ? file : shown->second) + ": " +
                     (jsonPath.empty() ? "/" : jsonPath) + ": " + message);
}

std::string DataErrors::Joined() const {
    std::string out;
    for (const auto& l : lines_) out += l + "\n";
    return out;
}

static int Lower(char c) {
    return std::tolower(static_cast<unsigned char>(c));
}

// Levenshtein distance, ignoring case, in two rows: prev holds the distances from the first i - 1
// letters of a to every prefix of b. After the swap the finished row is in prev, hence the return.
static std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t sub = prev[j - 1] + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
        }
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

std::string ClosestName(const std::string& word, const std::vector<std::string>& candidates) {
    std::string best;
    // One above the largest distance accepted, since the test below is strict: 2 edits for words
    // up to 8 letters, 4 for one of 12. On a tie the earlier candidate stays.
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

}  // namespace rw
