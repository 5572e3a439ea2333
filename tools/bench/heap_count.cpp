// The counting allocator: replaces the global operator new and delete and, through the C
// library's documented malloc replacement, malloc and its family, forwarding to the C library's
// own allocator so that memory from either side may be freed by the other.
#include "heap_count.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>
#include <new>

// The C library's allocator under its own names; the replacements below forward to them.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* block);
}

namespace {

// Atomics, because a library thread may allocate at any time; lock-free, so no allocation.
std::atomic<bool> armed{false};
std::atomic<uint64_t> news{0};
std::atomic<uint64_t> c_calls{0};
std::atomic<uint64_t> c_bytes{0};

void count_c(std::size_t bytes)
{
    if (!armed.load(std::memory_order_relaxed))
        return;
    c_calls.fetch_add(1, std::memory_order_relaxed);
    c_bytes.fetch_add(bytes, std::memory_order_relaxed);
    heap_allocation_seen(bytes);
}

void count_new()
{
    if (armed.load(std::memory_order_relaxed))
        news.fetch_add(1, std::memory_order_relaxed);
}

bool power_of_two(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

// operator new must not return null: it retries through the new-handler, then throws.
void* new_block(std::size_t size)
{
    count_new();
    if (size == 0)
        size = 1;   // every new returns a distinct pointer
    for (;;) {
        if (void* block = std::malloc(size))
            return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* new_aligned_block(std::size_t size, std::align_val_t alignment)
{
    count_new();
    const std::size_t align = static_cast<std::size_t>(alignment);
    if (size == 0)
        size = 1;
    for (;;) {
        if (void* block = memalign(align, size))
            return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* new_block_or_null(std::size_t size) noexcept
{
    try {
        return new_block(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* new_aligned_block_or_null(std::size_t size, std::align_val_t alignment) noexcept
{
    try {
        return new_aligned_block(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void heap_count_arm()
{
    news.store(0, std::memory_order_relaxed);
    c_calls.store(0, std::memory_order_relaxed);
    c_bytes.store(0, std::memory_order_relaxed);
    armed.store(true, std::memory_order_relaxed);
}

void heap_count_disarm() { armed.store(false, std::memory_order_relaxed); }

HeapCount heap_count_read()
{
    return HeapCount{
        .news = news.load(std::memory_order_relaxed),
        .c_calls = c_calls.load(std::memory_order_relaxed),
        .c_bytes = c_bytes.load(std::memory_order_relaxed),
    };
}

// Kept out of line and non-empty so that a debugger can always stop on it.
[[gnu::noinline]] void heap_allocation_seen(std::size_t bytes)
{
    asm volatile("" : : "r"(bytes) : "memory");
}

// C allocation, counted, then handed to the C library.
extern "C" {

void* malloc(std::size_t size) noexcept
{
    count_c(size);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    count_c(count * size);
    return __libc_calloc(count, size);
}

// Growing, shrinking or moving a block: counted like a fresh allocation.
void* realloc(void* block, std::size_t size) noexcept
{
    count_c(size);
    return __libc_realloc(block, size);
}

void free(void* block) noexcept { __libc_free(block); }

void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    count_c(size);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    count_c(size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept
{
    if (!power_of_two(alignment) || alignment % sizeof(void*) != 0)
        return EINVAL;
    count_c(size);
    void* block = __libc_memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(std::size_t size) noexcept
{
    count_c(size);
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept
{
    count_c(size);
    return __libc_pvalloc(size);
}

}  // extern "C"

// C++ allocation: counted here, and once more as the C call behind it.
void* operator new(std::size_t size) { return new_block(size); }
void* operator new[](std::size_t size) { return new_block(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return new_block_or_null(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return new_block_or_null(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return new_aligned_block(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return new_aligned_block(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return new_aligned_block_or_null(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return new_aligned_block_or_null(size, alignment);
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
