// The stored settings while they are still being made: a new store waits on the disk a few times
// before it is ready, which the start does beside the data loading and the window. Every call
// waits for the store first; the game joins it (Wait) before the first scene is built, so a store
// that cannot be made still stops the start with its one line.
#pragma once

#include <future>
#include <memory>
#include <string>

#include "platform/settings.h"

namespace rw {

class DeferredSettings final : public SettingsStore {
  public:
    explicit DeferredSettings(std::string path)
        : pending_(
              std::async(std::launch::async, [this, path] { return SqliteSettings::Open(path, error_); })) {}
    ~DeferredSettings() override {
        if (pending_.valid()) pending_.wait();
    }

    // The store, or null with the reason in error().
    SqliteSettings* Wait() const {
        if (pending_.valid()) store_ = pending_.get();
        return store_.get();
    }
    const std::string& error() const { return error_; }

    bool HasKey(const std::string& key) const override { return Store().HasKey(key); }
    std::optional<std::string> Get(const std::string& key) const override { return Store().Get(key); }
    bool Set(const std::string& key, const std::string& value) override { return Store().Set(key, value); }
    bool Delete(const std::string& key) override { return Store().Delete(key); }
    bool DeleteAll() override { return Store().DeleteAll(); }
    std::vector<std::pair<std::string, std::string>> All() const override { return Store().All(); }
    ReadStatus Read(const std::string& key, std::string& value) const override {
        return Store().Read(key, value);
    }
    bool SetAll(const std::vector<std::pair<std::string, std::string>>& values) override {
        return Store().SetAll(values);
    }
    std::vector<WriteResult> TakeWriteResults() override { return Store().TakeWriteResults(); }
    void Flush() override { Store().Flush(); }
    bool WritesLater() const override { return Store().WritesLater(); }
    void Tie(const std::string& key, const std::string& companion) override { Store().Tie(key, companion); }

  private:
    SettingsStore& Store() const {
        if (SqliteSettings* s = Wait()) return *s;
        return none_;  // only when the game goes on after a failed Wait, which it does not
    }

    std::string error_;
    mutable std::unique_ptr<SqliteSettings> store_;
    mutable MemorySettings none_;
    mutable std::future<std::unique_ptr<SqliteSettings>> pending_;  // last: made after what it writes
};

}  // namespace rw
