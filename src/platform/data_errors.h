// Collects data faults, one line each: "data/x.json: /json/path: what was expected".
#pragma once

#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// `text` with every byte that is not part of a UTF-8 character replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

class DataErrors {
  public:
    void Add(const std::string& file, const std::string& jsonPath, const std::string& message);
    void AddLine(const std::string& line) { lines_.push_back(ValidUtf8(line)); }
    // Faults reported for `readAs` name `file` instead: a file read under another name (a
    // character folder's files, data.h).
    void ReadAs(const std::string& readAs, const std::string& file) { shownAs_[readAs] = file; }
    // A collector of its own for work done on another thread, naming files as this one does;
    // Append takes its lines back, after this one's.
    DataErrors Fork() const {
        DataErrors f;
        f.shownAs_ = shownAs_;
        return f;
    }
    void Append(DataErrors&& other) {
        lines_.insert(lines_.end(), std::make_move_iterator(other.lines_.begin()),
                      std::make_move_iterator(other.lines_.end()));
        other.lines_.clear();
    }
    bool empty() const { return lines_.empty(); }
    std::size_t size() const { return lines_.size(); }
    const std::vector<std::string>& lines() const { return lines_; }
    std::string Joined() const;

  private:
    std::vector<std::string> lines_;
    std::map<std::string, std::string> shownAs_;
};

// The closest of `candidates` to `word` by edit distance, when close enough to be a likely typo.
std::string ClosestName(const std::string& word, const std::vector<std::string>& candidates);

// The one wording of a name that is not among the known ones:
//   unknown sprite "hero/idel" (did you mean "hero/idle"?)
//   unknown field "sped" of AnimState (did you mean "speed"?)
//   unknown layer "Gorund" (known: "Default", "Ground")     <- no close name, a short list
// `what` is the kind of name, `owner` (optional) what it was looked up in.
std::string UnknownName(const std::string& what, const std::string& name,
                        const std::vector<std::string>& known, const std::string& owner = "");

// The one wording of an entry that must be given and is not:
//   missing required entry "lines" (the conversation's lines)
std::string MissingEntry(const std::string& name, const std::string& what);

}  // namespace rw
