#pragma once
// Every fault of the codec, on reading or writing, is one of these.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace nrbf {

inline constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);

class Error : public std::runtime_error {
 public:
  // offset: where in the input the fault was found, or kNoOffset when it is not about input bytes.
  Error(std::size_t offset, const std::string& reason);
  explicit Error(const std::string& reason) : Error(kNoOffset, reason) {}

  std::size_t offset() const { return offset_; }
  const std::string& reason() const { return reason_; }

 private:
  std::size_t offset_;
  std::string reason_;
};

}  // namespace nrbf
