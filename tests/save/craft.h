#pragma once
// Hand-made NRBF bytes for tests: each call appends one field.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

struct Craft {
  std::vector<std::uint8_t> b;

  Craft& u8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Craft& i32(std::int32_t v) { return put(v); }
  Craft& i64(std::int64_t v) { return put(v); }
  template <class T>
  Craft& put(T v) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    b.insert(b.end(), raw, raw + sizeof(T));
    return *this;
  }
  Craft& lps(std::string_view s) {
    std::size_t n = s.size();
    do {
      u8(std::uint8_t((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
      n >>= 7;
    } while (n);
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Craft& bytes(std::initializer_list<std::uint8_t> v) {
    b.insert(b.end(), v);
    return *this;
  }
  Craft& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
  Craft& library(std::int32_t id, std::string_view name) { return u8(12).i32(id).lps(name); }
  Craft& string(std::int32_t id, std::string_view text) { return u8(6).i32(id).lps(text); }
  Craft& ref(std::int32_t id) { return u8(9).i32(id); }
  Craft& null() { return u8(10); }
  Craft& end() { return u8(11); }
  // ClassWithMembersAndTypes "A" in library 2 with one member "m" of binary type bt; the
  // caller appends the type details (if any) with extra, then the library id follows.
  Craft& one_member_class(std::int32_t id, std::uint8_t bt, std::initializer_list<std::uint8_t> extra = {}) {
    u8(5).i32(id).lps("A").i32(1).lps("m").u8(bt);
    bytes(extra);
    return i32(2);
  }
  // Header, library 2 "L", and the class above as the root object; its value comes next.
  static Craft root_with(std::uint8_t bt, std::initializer_list<std::uint8_t> extra = {}) {
    Craft c;
    c.header().library(2, "L").one_member_class(1, bt, extra);
    return c;
  }
};
