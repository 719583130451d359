#pragma once
// Where scene objects and their components live. A big map holds hundreds of thousands of them and a
// fixed step reaches a few hundred at random, each one a cache miss; spread over the heap in 4 KB
// pages, each was a walk of the page tables as well. Here they are cut from 2 MB blocks in the order
// they are made, so an instance's objects lie next to each other, and on Linux the blocks ask for
// 2 MB pages. The room of a dropped object goes to the next object of its size. One thread, as the
// scenes run.
#include <cstddef>
#include <cstdint>

namespace fi::ObjectPool {

/// Room for an object of `bytes`, aligned as the heap aligns (16 bytes).
void* Allocate(std::size_t bytes);
/// Gives back room that Allocate handed out for the same number of bytes.
void Release(void* room, std::size_t bytes) noexcept;
/// How often the pool itself handed out room (not passing it on to the heap), for tests that count
/// allocations.
uint64_t HandedOut();

}  // namespace fi::ObjectPool
