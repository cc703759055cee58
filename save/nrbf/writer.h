#pragma once
// Writes a Graph, from its root, as an MS-NRBF stream that .NET's BinaryFormatter reads:
// class metadata once per class (ClassWithId afterwards), every object once however often it
// is referenced (optionally in place of its first reference), structs inline at each use, and
// runs of nulls in arrays packed.

#include "save/nrbf/graph.h"

#include <cstdint>
#include <vector>

namespace nrbf {

struct WriteOptions {
  // Equal texts in different string objects are written once and referenced afterwards.
  bool share_equal_strings = true;
  // A class instance is written where it is first referenced, not queued behind its referrer
  // as .NET does: 5 bytes less per object (no MemberReference). Arrays stay queued, since
  // .NET's reader does not take an array in place inside an ISerializable object such as a
  // Dictionary. Chains deeper than a few dozen objects fall back to the queue.
  bool inline_first_use = false;
};

// Throws Error when a value does not fit its declared type, a struct contains itself, a
// string is not UTF-8, or the graph has no root.
std::vector<std::uint8_t> write(const Graph& g, const WriteOptions& options = {});
// The same into out, whose contents are replaced (its capacity is reused).
void write(const Graph& g, std::vector<std::uint8_t>& out, const WriteOptions& options = {});

}  // namespace nrbf
