#include "bench/app/AllocationTracker.h"

#include <cxxabi.h>
#include <dlfcn.h>
#ifndef __EMSCRIPTEN__
#include <execinfo.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

namespace
{

#ifdef __EMSCRIPTEN__
// A wasm program cannot walk its own stack: its allocations are counted, only not traced to their source.
int backtrace(void**, int)
{
    return 0;
}
#endif

constexpr int kDepth = 28;
constexpr std::size_t kStacks = 1u << 15;

struct Stack
{
    std::array<void*, kDepth> frames;
    int depth;
};

std::atomic<std::uint64_t> g_allocations{0};
std::atomic<bool> g_recording{false};
std::uint64_t g_seen = 0;
std::size_t g_kept = 0;
Stack* g_stacks = nullptr;
thread_local bool t_inside = false;

void Record()
{
    if (t_inside || !g_recording.load(std::memory_order_relaxed))
        return;
    t_inside = true;
    ++g_seen;
    if (g_kept < kStacks)
    {
        Stack& s = g_stacks[g_kept++];
        s.depth = backtrace(s.frames.data(), kDepth);
    }
    t_inside = false;
}

void* Allocate(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    void* p = nullptr;
    const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    if (posix_memalign(&p, a, size ? size : 1) == 0)
        return p;
    throw std::bad_alloc();
}

std::string Demangle(const char* name)
{
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string text = status == 0 && out ? out : name;
    std::free(out);
    return text;
}

// The qualified name without its argument list; lambdas keep the function they live in.
std::string Qualified(const std::string& demangled)
{
    int depth = 0;
    for (std::size_t i = 0; i < demangled.size(); ++i)
    {
        const char c = demangled[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (c == '(' && depth == 0)
            return demangled.substr(0, i);
    }
    return demangled;
}

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// Frames of the standard and third-party libraries and of the allocator itself say nothing about who
// asked; a helper of a file's own (anonymous namespace) is charged to the named function that called it.
bool Infrastructure(const std::string& name)
{
    static const char* const kPrefixes[] = {"std::",
                                            "__gnu_cxx::",
                                            "operator new",
                                            "void std::",
                                            "void* std::",
                                            "bool std::",
                                            "auto std::",
                                            "nlohmann::",
                                            "fmt::",
                                            "SnowBench::",
                                            "(anonymous namespace)::"};
    for (const char* p : kPrefixes)
        if (StartsWith(name, p))
            return true;
    return false;
}

std::string Layer(const std::string& name)
{
    if (StartsWith(name, "Snow::"))
        return "engine";
    if (StartsWith(name, "Quarn::") || StartsWith(name, "CsvConverter::"))
        return "framework";
    if (StartsWith(name, "benchmark::") || StartsWith(name, "main"))
        return "bench";
    return "game";
}

}  // namespace

namespace SnowBench
{

std::uint64_t AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

void AllocationRecorder::Begin()
{
    if (!g_stacks)
    {
        g_stacks = static_cast<Stack*>(std::calloc(kStacks, sizeof(Stack)));
        // The first backtrace loads the unwinder, which allocates; do it before recording starts.
        void* warm[4];
        backtrace(warm, 4);
    }
    g_seen = 0;
    g_kept = 0;
    g_recording.store(true, std::memory_order_relaxed);
}

void AllocationRecorder::End()
{
    g_recording.store(false, std::memory_order_relaxed);
}

std::uint64_t AllocationRecorder::Seen()
{
    return g_seen;
}

std::vector<AllocationSource> AllocationRecorder::Sources()
{
    std::map<void*, std::string> names;
    auto nameOf = [&](void* address) -> const std::string&
    {
        auto it = names.find(address);
        if (it != names.end())
            return it->second;
        Dl_info info{};
        std::string name = "?";
        if (dladdr(address, &info) && info.dli_sname)
            name = Qualified(Demangle(info.dli_sname));
        return names.emplace(address, std::move(name)).first->second;
    };

    std::map<std::pair<std::string, std::string>, std::uint64_t> grouped;
    for (std::size_t i = 0; i < g_kept; ++i)
    {
        const Stack& s = g_stacks[i];
        std::string layer = "other";
        std::string function = "?";
        for (int f = 1; f < s.depth; ++f)
        {
            const std::string& name = nameOf(s.frames[static_cast<std::size_t>(f)]);
            if (name == "?" || Infrastructure(name))
                continue;
            layer = Layer(name);
            function = name;
            break;
        }
        ++grouped[{layer, function}];
    }
    std::vector<AllocationSource> out;
    for (auto& [key, count] : grouped) out.push_back({key.first, key.second, count});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.count > b.count; });
    return out;
}

}  // namespace SnowBench

// Counting replacements of the global allocation functions; every other form forwards to these.
void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align);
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
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
