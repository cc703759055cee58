#pragma once
// Little-endian byte output into a growing buffer, and a bounds-checked cursor over input.

#include "save/nrbf/error.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf {

static_assert(std::endian::native == std::endian::little, "the codec copies little-endian values as they are");

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool valid_utf8(std::string_view text);
// The text with each byte that is no part of a well-formed sequence replaced by U+FFFD.
std::string repair_utf8(std::string_view text);
// Hands the whole pages inside [begin, begin + bytes) back to the system; they read as zeros
// afterwards (or keep their bytes where the system cannot take them back). For buffers whose
// owner is done with that part for good.
void discard_pages(const void* begin, std::size_t bytes);
// Makes the whole pages inside [begin, begin + bytes) resident at once, ahead of their first
// writes (a fault per page otherwise). Nothing where the system cannot.
void prepare_pages(void* begin, std::size_t bytes);

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : buf_(out) { buf_.resize(std::max<std::size_t>(buf_.capacity(), 4096)); }
  ~ByteWriter() = default;

  void u8(std::uint8_t v) { *room(1) = v; }
  void i32(std::int32_t v) { put(v); }
  void u64(std::uint64_t v) { put(v); }
  template <class T>
  void put(T v) {
    std::memcpy(room(sizeof(T)), &v, sizeof(T));
  }
  void bytes(const void* p, std::size_t n) {
    if (n) std::memcpy(room(n), p, n);
  }
  // Length-prefixed string: 7-bit varint byte length, then the UTF-8 bytes.
  void lps(std::string_view s) {
    std::uint8_t* p = room(5 + s.size());
    std::size_t n = s.size();
    std::size_t used = 0;
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      p[used++] = n ? (b | 0x80) : b;
    } while (n);
    std::memcpy(p + used, s.data(), s.size());
    pos_ -= 5 - used;
  }
  // Trims the buffer to what was written.
  void finish() { buf_.resize(pos_); }
  std::size_t size() const { return pos_; }

 private:
  std::uint8_t* room(std::size_t n) {
    if (buf_.size() - pos_ < n) buf_.resize(std::max(buf_.size() * 2, pos_ + n));
    std::uint8_t* p = buf_.data() + pos_;
    pos_ += n;
    return p;
  }
  std::vector<std::uint8_t>& buf_;
  std::size_t pos_ = 0;
};

class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> data) : begin_(data.data()), p_(data.data()), end_(data.data() + data.size()) {}

  std::size_t offset() const { return std::size_t(p_ - begin_); }
  const std::uint8_t* position() const { return p_; }
  std::size_t left() const { return std::size_t(end_ - p_); }

  void need(std::size_t n, const char* what) const {
    if (left() < n)
      throw Error(offset(), std::string("file ends inside ") + what + " (" + std::to_string(n) + " bytes needed, " +
                                std::to_string(left()) + " left)");
  }
  std::uint8_t u8(const char* what) {
    need(1, what);
    return *p_++;
  }
  std::int32_t i32(const char* what) { return get<std::int32_t>(what); }
  template <class T>
  T get(const char* what) {
    need(sizeof(T), what);
    T v;
    std::memcpy(&v, p_, sizeof(T));
    p_ += sizeof(T);
    return v;
  }
  const std::uint8_t* take(std::size_t n, const char* what) {
    need(n, what);
    const std::uint8_t* p = p_;
    p_ += n;
    return p;
  }
  // Length-prefixed UTF-8 string; the view points into the input. Unchecked: the bytes may be
  // any, for a reader that mends them.
  std::string_view lps(const char* what, bool check_utf8 = true);

 private:
  const std::uint8_t* begin_;
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

}  // namespace nrbf
