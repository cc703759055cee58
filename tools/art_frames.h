#pragma once
// Nine-slice frames of the interface (cards, buttons, panels, bars, tabs, input fields) and
// the two backpack tiles. Each frame is a picture plus the widths of its four borders, which
// the renderer keeps unscaled while it stretches the middle.

#include <string>
#include <vector>

#include "raster.h"

namespace art {

struct NineSlice {
  std::string path;  // resource path without extension, e.g. "图片/框/按钮"
  Canvas image;
  int left = 0, top = 0, right = 0, bottom = 0;
};

std::vector<NineSlice> frames();

// The sidecar next to "<x>.png" is "<x>.png.9" holding "left top right bottom".
std::string nineSidecarText(const NineSlice& n);

}  // namespace art
