#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace platform::memory {
namespace {

using Units = std::basic_string<char32_t, std::char_traits<char32_t>, HugePageAllocator<char32_t>>;

// A buffer that grows from small to large and back goes through both kinds
// of memory; each must be given back the way it was taken (the sanitizer
// build tells a mismatch), and what was written must survive each move.
TEST(HugePageAllocatorTest, LargeBuffersStartOnAHugePageAndKeepTheirContents) {
  constexpr std::size_t huge = kHugePage / sizeof(char32_t);
  const auto onHugePage = [](const Units& s) {
    return (s.capacity() + 1) * sizeof(char32_t) < kHugePage ||
           reinterpret_cast<std::uintptr_t>(s.data()) % kHugePage == 0;
  };
  // The third is small until it grows by one.
  for (std::size_t n : {std::size_t{1}, std::size_t{1000}, huge - 2, huge + 3, 3 * huge}) {
    Units s;
    s.resize_and_overwrite(n, [](char32_t* d, std::size_t room) {
      for (std::size_t i = 0; i < room; ++i) d[i] = static_cast<char32_t>(i % 0x10FFFF);
      return room;
    });
    ASSERT_EQ(s.size(), n);
    EXPECT_TRUE(onHugePage(s)) << n;
    s.push_back(U'x');  // grows into a new buffer
    EXPECT_TRUE(onHugePage(s)) << n;
    for (std::size_t i = 0; i < n; i += 4093) ASSERT_EQ(s[i], static_cast<char32_t>(i % 0x10FFFF));
    EXPECT_EQ(s.back(), U'x');
  }
}

}  // namespace
}  // namespace platform::memory
