// What the core needs of a C++ runtime, from the C library: new and delete on malloc and free.
// With these here the program needs no C++ runtime library at run time, only the C library,
// and loading one more shared library would cost more than the whole run.
#include <cstdlib>
#include <new>

// The core allocates only with new (std::nothrow) and never throws, so no throwing operator new
// is defined to pair with delete.
// NOLINTBEGIN(cert-dcl54-cpp,cert-dcl58-cpp,misc-new-delete-overloads,cppcoreguidelines-no-malloc)
void* operator new(std::size_t count, const std::nothrow_t& /*unused*/) noexcept { return std::malloc(count); }
void* operator new[](std::size_t count, const std::nothrow_t& /*unused*/) noexcept { return std::malloc(count); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t /*unused*/) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t /*unused*/) noexcept { std::free(p); }

namespace std {
const nothrow_t nothrow{};
}  // namespace std
// NOLINTEND(cert-dcl54-cpp,cert-dcl58-cpp,misc-new-delete-overloads,cppcoreguidelines-no-malloc)
