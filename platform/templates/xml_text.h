#pragma once
// What no XML file of the game may hold, whoever reads it (templates, data tables): bytes that
// are not UTF-8, NUL, control characters other than tab and line breaks, a value of absurd
// length. Each fault is found in the raw text and then placed on its element and attribute, so
// the message leads whoever edits the file to the spot.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace plat::xmltext {

// No hand-written file comes near these; past them the file is junk or hostile.
inline constexpr std::size_t kMaxFileBytes = std::size_t(8) << 20;
inline constexpr std::size_t kMaxValueBytes = 4096;

struct Fault {
  std::ptrdiff_t offset = 0;  // into the text
  int line = 1;               // 1-based
  std::string element;        // the element's name, empty when before the first one
  std::string attribute;      // empty when not inside an attribute's value
  std::string what;           // e.g. "the byte FF is not UTF-8"
};

// The first fault of `text`, or nothing. Parses a copy of its own to place the fault, so it
// works whether or not the text parses.
std::optional<Fault> findFault(std::string_view text);

// An element or text beside the root element (pugixml takes them and drops them silently).
std::optional<Fault> findOutsideRoot(std::string_view text);

// A fault pugixml's parse found, placed on the element and attribute it is in. When the tags do
// not match, the fault is the element left open (a row that should have ended in "/>"), on its
// own line, not the end tag that found it open; an end tag that closes nothing is the fault
// itself, inside the element that was open. `what` is pugixml's description with that added.
Fault placeParseFault(std::string_view text, const pugi::xml_parse_result& result);

}  // namespace plat::xmltext
