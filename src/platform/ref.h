// Checked weak references to engine objects.
//
// Every GameObject and Component is Tracked: it owns a small life token that turns dead when the
// engine really destroys it (at the end of the frame of a Destroy call, or at once for DestroyNow).
// A Ref<T> keeps the token, so Ref::get() reads null once the target is gone. Components hold Refs,
// never raw pointers that outlive a frame.
//
// Ask first (`if (ref)`, `get()`), then follow. Following a Ref (-> or *) to a target that has
// been destroyed is a mistake in the program: debug builds stop there and say so; release builds
// read null, as get() does.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace rw {

namespace detail {
[[noreturn]] inline void DeadRefFollowed() {
    std::fputs("realmwave: program fault: a Ref was followed to an object already destroyed\n", stderr);
    std::abort();
}
}  // namespace detail

struct LifeToken {
    bool alive = true;
};

class Tracked {
  public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { life_->alive = false; }

    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    bool Alive() const { return life_->alive; }

  private:
    friend class Engine;
    // Called by the engine when the object is taken out of play, before its memory goes.
    void MarkDead() { life_->alive = false; }

  private:
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Follow(); }
    T& operator*() const { return *Follow(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? static_cast<const Tracked*>(target)->Life() : nullptr;
    }
    const std::shared_ptr<LifeToken>& token() const { return life_; }

  private:
    template <class U>
    friend class Ref;
    T* Follow() const {
#ifndef NDEBUG
        if (ptr_ && !(life_ && life_->alive)) detail::DeadRefFollowed();
#endif
        return get();
    }

    std::shared_ptr<LifeToken> life_;
    T* ptr_ = nullptr;
};

}  // namespace rw
