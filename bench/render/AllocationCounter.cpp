// Counts heap allocations of the benchmark process, so a steady frame can show that it makes none.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace RenderBench
{
std::atomic<std::uint64_t> g_allocations{0};
}

void* operator new(std::size_t size)
{
    RenderBench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
