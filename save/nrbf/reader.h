#pragma once
// Reads one MS-NRBF stream into a Graph. Every input is treated as hostile: each length and
// count is checked against the bytes left before anything is allocated, references must
// resolve to objects of the declared kind, and every fault is an Error with its byte offset.

#include "save/nrbf/graph.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace nrbf {

struct ReadOptions {
  // Asked once per class record with the class name as the file spells it; false rejects the
  // file. Empty: every class is accepted.
  std::function<bool(std::string_view)> accept_class;
  // Elements of arrays of references may be nulls packed into a few bytes, so their count
  // cannot be bounded by the bytes left; instead all such elements of one read share this
  // budget. 0: 4 per input byte plus 2^20 (16 MB of values at most beyond
  // what the bytes themselves can hold).
  std::size_t max_array_slots = 0;
  // Not null: a string value that is not valid UTF-8 is read with U+FFFD for its bad bytes
  // and counted here, instead of failing the file (names of classes and members still must be
  // valid).
  std::size_t* repaired_strings = nullptr;
  // The caller gives the bytes up: what has been read may go back to the system as the read
  // goes on (the bytes then read as zeros), so a big file and its graph are not held whole at
  // once. The graph keeps no pointer into the bytes.
  bool discard_input = false;
};

// Bytes after MessageEnd are ignored, as .NET does.
Graph read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});

}  // namespace nrbf
