#pragma once
// Free lists of single objects: an allocator for std::allocate_shared whose
// freed blocks are kept, one list per block size, and handed out again, so the
// scripts, listener records and pictures made for every new actor reuse the
// memory of those that went before instead of asking the heap each time. The
// objects themselves are constructed fresh each time; only their storage is
// reused.
//
// Blocks are never given back to the system; the list heads are globals, so the
// kept blocks stay reachable (no leak at exit). Under AddressSanitizer the lists
// are left out and every block goes back to the heap when freed: the sanitizer's
// own quarantine then stops any use after free, as it does for the rest of the
// program. The lists belong to the engine's thread (scripts, listeners and their
// pictures are made and dropped there only).

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define TARVEX_POOL_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEX_POOL_PASS_THROUGH 1
#endif
#endif

namespace tarvex {

namespace detail {

template <std::size_t Size>
class FreeList {
public:
    static void* take() {
        Node* n = head_;
        if (!n) return ::operator new(Size);
        head_ = n->next;
        return n;
    }
    static void give(void* p) noexcept {
#ifdef TARVEX_POOL_PASS_THROUGH
        ::operator delete(p);
#else
        Node* n = static_cast<Node*>(p);
        n->next = head_;
        head_ = n;
#endif
    }

private:
    struct Node {
        Node* next;
    };
    static_assert(Size >= sizeof(Node));
    static inline Node* head_ = nullptr;
};

}  // namespace detail

template <class T>
struct PoolAllocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "pooled objects keep the heap's alignment");
    // Blocks of the same size share a list, whatever they hold.
    static constexpr std::size_t kBlock = sizeof(T) < sizeof(void*) ? sizeof(void*) : sizeof(T);

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(detail::FreeList<kBlock>::take());
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        detail::FreeList<kBlock>::give(p);
    }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// std::make_shared with the object and its count in a pooled block.
template <class T, class... Args>
std::shared_ptr<T> makePooled(Args&&... args) {
    return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace tarvex
