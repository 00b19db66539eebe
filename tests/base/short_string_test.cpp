// Short strings cut at their capacity, never beyond it.
#include "base/short_string.h"

#include <string>

#include <gtest/gtest.h>

TEST(ShortString, CutsAtCapacity) {
  ShortString<78> town(std::string(100, 't'));
  EXPECT_EQ(town.size(), 78u);
  town = "Oslo";
  EXPECT_EQ(town, "Oslo");
  town += std::string(200, 'x');
  EXPECT_EQ(town.size(), 78u);
  EXPECT_EQ(town.view().substr(0, 5), "Oslox");
  town.push_back('!');
  EXPECT_EQ(town.size(), 78u);
  EXPECT_EQ(town[77], 'x');

  ShortStr s(std::string(255, 'a'));
  EXPECT_EQ(s.size(), 255u);
  s.assign(std::string(256, 'b'));
  EXPECT_EQ(s.size(), 255u);
  EXPECT_EQ(s[254], 'b');
  // Assigning a part of itself.
  s = "abcdef";
  s.assign(s.view().substr(2));
  EXPECT_EQ(s, "cdef");
  // Bytes above 127 are ordinary characters.
  ShortString<3> b("\xB0\xC0\xFF\x01");
  EXPECT_EQ(b.str(), "\xB0\xC0\xFF");
}
