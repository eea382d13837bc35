#pragma once
// A shared pointer that one thread replaces while others read it: load() and store() under
// a small lock, so every reader gets a whole pointer and keeps the object alive while it uses it.
#include <memory>
#include <mutex>
#include <utility>

namespace gs {

template <class T>
class SharedSlot {
public:
    SharedSlot() = default;
    explicit SharedSlot(std::shared_ptr<T> p) : ptr_(std::move(p)) {}
    SharedSlot(const SharedSlot&) = delete;
    SharedSlot& operator=(const SharedSlot&) = delete;

    std::shared_ptr<T> load() const {
        std::lock_guard l(lock_);
        return ptr_;
    }
    void store(std::shared_ptr<T> p) {
        std::shared_ptr<T> old;
        {
            std::lock_guard l(lock_);
            old = std::exchange(ptr_, std::move(p));
        }
        // The old object (if this was its last owner) is released outside the lock.
    }

private:
    mutable std::mutex lock_;
    std::shared_ptr<T> ptr_;
};

}  // namespace gs
