#pragma once
// Compares two graphs object by object from their roots: class names and member types (with
// each graph's own library names masked), array types and lengths, primitive values, nulls,
// inline structs, and which objects are shared. Strings compare by text only, since equal
// texts may or may not be one object. Empty when the graphs have the same shape.

#include "save/nrbf/graph.h"

#include <string>

std::string shape_difference(const nrbf::Graph& a, const nrbf::Graph& b);
