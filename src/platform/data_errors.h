// Collects data faults, one line each: "data/x.json: /json/path: what was expected".
#pragma once

#include <string>
#include <vector>

namespace rw {

class DataErrors {
  public:
    void Add(const std::string& file, const std::string& jsonPath, const std::string& message);
    void AddLine(std::string line) { lines_.push_back(std::move(line)); }
    bool empty() const { return lines_.empty(); }
    std::size_t size() const { return lines_.size(); }
    const std::vector<std::string>& lines() const { return lines_; }
    std::string Joined() const;

  private:
    std::vector<std::string> lines_;
};

// The closest of `candidates` to `word` by edit distance, when close enough to be a likely typo.
std::string ClosestName(const std::string& word, const std::vector<std::string>& candidates);

}  // namespace rw
