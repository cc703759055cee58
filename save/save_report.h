#pragma once
// Looking into a save graph without the game: the fingerprint that any implementation of the
// format can print for the same file, and a JSON rendering of everything in it.

#include <string>
#include <vector>

#include "world/save_data.h"

// One line per entry, sorted by byte order: "C=N" for each record class C with the number of
// distinct objects of C in the graph, and "C.f=S" for each int, long or bool field f of C with
// the sum over those objects (bools count 0 and 1; sums wrap at 64 bits). Every record class
// is listed, also with 0 objects.
std::vector<std::string> 存档指纹(const 存档数据& 根);

// The graph as JSON. A record or shared map is written in full where it is first met, with
// "$type" and "$id", and as {"$ref": id} afterwards, so two graphs with the same values and
// the same sharing give the same text. Map keys become JSON strings, in the map's order;
// tuples are arrays; dates are {"ticks": n, "kind": k}; non-finite floats are strings.
std::string 存档JSON(const 存档数据& 根);
