// hf-contact-sheet: every picture the game would load, on one PNG, each with its path.
//   hf-contact-sheet --root resources --root build/x/resources --out sheet.png
// Roots are searched in order like the game does, so a hand-made file under the first
// root shows instead of the generated one. Identical pictures share a cell; nine-slice
// frames are also shown stretched by their borders.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "glyphs.h"
#include "item_table.h"
#include "palette.h"
#include "raster.h"

namespace {

using namespace art;
namespace fs = std::filesystem;

// The three box sizes set the layout pitch: a plain cell advances 224 pixels (200 + 24), so ten
// fit a row, and a row takes 246 pixels with the label strip under its boxes.
constexpr int kSheetW = 2400, kPad = 24, kBox = 200, kLabel = 46;

struct Entry {
  std::vector<std::string> paths;  // resource paths without extension, the first one sorts
  fs::path file;
  // Source pixels in the order left, top, right, bottom, which drawNine relies on.
  int border[4] = {0, 0, 0, 0};
  bool nine = false;
};

std::string sectionOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Numbers before names, numbers by value: "图片/2" before "图片/10" before "图片/刀".
bool pathLess(const std::string& a, const std::string& b) {
  // The name part keeps its leading slash, so its first character is at index 1.
  std::string sa = sectionOf(a), sb = sectionOf(b);
  if (sa != sb) return sa < sb;
  std::string na = a.substr(sa.size()), nb = b.substr(sb.size());
  bool da = na.size() > 1 && std::isdigit(static_cast<unsigned char>(na[1]));
  bool db = nb.size() > 1 && std::isdigit(static_cast<unsigned char>(nb[1]));
  if (da != db) return da;
  // Without leading zeros, a shorter number is a smaller one: "/2" has two characters and "/10"
  // three, so 2 comes first without parsing. Equal lengths fall through to the plain comparison,
  // which is then by value too.
  if (da && na.size() != nb.size()) return na.size() < nb.size();
  return na < nb;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Works in two passes: the first settles which file stands for each resource path, the second
// groups those paths by file content. Grouping only after the first pass keeps overridden files
// out of the sheet.
std::vector<Entry> collect(const std::vector<fs::path>& roots) {
  std::map<std::string, fs::path> byPath;  // first root wins
  for (const auto& root : roots) {
    fs::path pics = root / gen::fromUtf8("图片");
    if (!fs::is_directory(pics)) continue;
    for (const auto& f : fs::recursive_directory_iterator(pics)) {
      if (!f.is_regular_file() || f.path().extension() != ".png") continue;
      // The path is taken relative to its root, so the same picture under two roots gets the same
      // key.
      std::string rel = gen::utf8(fs::relative(f.path(), root));
      rel = rel.substr(0, rel.size() - 4);
      // emplace leaves an existing key alone, which is what gives earlier roots priority.
      byPath.emplace(rel, f.path());
    }
  }
  // Keyed by the complete file bytes, so only byte-identical files merge; the same pixels encoded
  // differently stay apart.
  std::map<std::string, Entry> byContent;
  for (const auto& [rel, file] : byPath) {
    std::string bytes = slurp(file);
    Entry& e = byContent[bytes];
    e.paths.push_back(rel);
    e.file = file;
    // The borders sit beside the picture, for example "a.png.9" for "a.png". All four integers
    // must parse before the entry counts as nine-slice, and one duplicate with such a file is
    // enough to mark the shared cell.
    std::ifstream side(gen::fromUtf8(gen::utf8(file) + ".9"));
    if (side >> e.border[0] >> e.border[1] >> e.border[2] >> e.border[3]) e.nine = true;
  }
  std::vector<Entry> out;
  for (auto& [bytes, e] : byContent) {
    std::sort(e.paths.begin(), e.paths.end(), pathLess);
    out.push_back(std::move(e));
  }
  // paths[0] exists for every entry, since an entry is created only when a path is added to it.
  // The inner sort must come first, because it decides which path that is.
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return pathLess(a.paths[0], b.paths[0]); });
  return out;
}

// Draws `src` into (x, y, w, h) keeping its borders unscaled, as the renderer does.
void drawNine(Canvas& dst, const Canvas& src, const int b[4], float x, float y, float w, float h) {
  // Four cut lines per axis give nine slices. A 64-wide source with side borders of 10 is cut at
  // 0, 10, 54, 64; drawn 200 wide at x = 0 it lands on 0, 10, 190, 200, so only the 44-pixel
  // middle stretches, to 180.
  const float sx[4] = {0, float(b[0]), float(src.width() - b[2]), float(src.width())};
  const float sy[4] = {0, float(b[1]), float(src.height() - b[3]), float(src.height())};
  const float dx[4] = {x, x + b[0], x + w - b[2], x + w};
  const float dy[4] = {y, y + b[1], y + h - b[3], y + h};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      int cw = static_cast<int>(sx[i + 1] - sx[i]), ch = static_cast<int>(sy[j + 1] - sy[j]);
      // A zero border gives an empty slice, and a target narrower than its two borders gives a
      // reversed one; neither is drawn.
      if (cw <= 0 || ch <= 0 || dx[i + 1] <= dx[i] || dy[j + 1] <= dy[j]) continue;
      Canvas part(cw, ch);
      for (int py = 0; py < ch; ++py)
        for (int px = 0; px < cw; ++px) part.at(px, py) = src.at(static_cast<int>(sx[i]) + px, static_cast<int>(sy[j]) + py);
      dst.draw(part, dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]);
    }
}

struct Cell {
  // Points into the vector passed to render, which must stay unchanged while cells exist.
  const Entry* entry;
  Canvas image;
  int w, h;  // box size
};

// Tries sizes from 20 down to 11 and takes the first that fits. At 11 the text is returned even if
// still too wide, so maxW is a goal and not a guarantee.
Canvas fitLabel(Glyphs& g, const std::string& text, int maxW, Rgba colour) {
  for (int px = 20; px >= 11; --px) {
    Canvas c = g.text(text, px, colour);
    if (c.width() <= maxW) return c;
  }
  return g.text(text, 11, colour);
}

// Loads all pictures, places them, and only then creates the sheet, because its height is known
// once the last row is placed.
void render(const std::vector<Entry>& entries, const fs::path& out) {
  Glyphs glyphs;
  std::vector<Cell> cells;
  for (const auto& e : entries) {
    Canvas img = Canvas::loadPng(e.file);
    int w = kBox;
    if (e.nine) w = kBox * 2 + kPad;                           // original and a stretched copy
    else if (img.width() >= 2 * img.height()) w = kBox * 3 + 2 * kPad;  // banners
    cells.push_back({&e, std::move(img), w, kBox});
  }
  // Flow layout, a new row for each new section.
  struct Placed { size_t cell; int x, y; };
  std::vector<Placed> placed;
  std::vector<std::pair<std::string, int>> headers;
  int x = kPad, y = 110, rowH = 0;
  std::string section;
  for (size_t i = 0; i < cells.size(); ++i) {
    std::string s = sectionOf(cells[i].entry->paths[0]);
    // A row ends on a new section or when the cell would cross the right margin at 2376. rowH is 0
    // until something has been placed, so the first header stays at y = 110 and its pictures start
    // at 154.
    if (s != section || x + cells[i].w > kSheetW - kPad) {
      if (rowH) y += rowH + kPad;
      x = kPad;
      rowH = 0;
      if (s != section) {
        headers.push_back({s, y});
        y += 44;
        section = s;
      }
    }
    placed.push_back({i, x, y});
    x += cells[i].w + kPad;
    rowH = std::max(rowH, cells[i].h + kLabel);
  }
  int height = y + rowH + kPad;
  Canvas sheet(kSheetW, height);
  sheet.clear(pal::background);
  Canvas title = glyphs.text("hourfall · " + std::to_string(entries.size()) + " pictures", 44, pal::text);
  sheet.draw(title, kPad, 30, title.width(), title.height());
  for (const auto& [name, hy] : headers) {
    Canvas h = glyphs.text(name, 28, pal::accent);
    sheet.draw(h, kPad, hy + 4, h.width(), h.height());
  }
  for (const auto& p : placed) {
    const Cell& c = cells[p.cell];
    sheet.fill(roundedBox(p.x, p.y, c.w, c.h, 10), Rgba::hex("#1e2125"));
    int boxW = c.entry->nine ? kBox : c.w;
    // The factor is capped at 1, so small pictures keep their size. A 500x400 one in a 200 box
    // gets min(184/500, 184/400) = 0.368 and is drawn about 184x147.
    float k = std::min({1.0f, float(boxW - 16) / c.image.width(), float(c.h - 16) / c.image.height()});
    float w = c.image.width() * k, h = c.image.height() * k;
    sheet.draw(c.image, p.x + (boxW - w) / 2, p.y + (c.h - h) / 2, w, h);
    if (c.entry->nine) {
      const int* b = c.entry->border;
      // The stretched copy is 216 wide or more if the borders need it. A 48-high picture with
      // borders 12 and 12 gives max(48, 32) * 0.8 = 38.4 high; the cap of 184 keeps tall ones
      // inside the box.
      float tw = kBox + kPad - 8.0f, th = std::max<float>(c.image.height(), b[1] + b[3] + 8.0f);
      th = std::min<float>(th * 0.8f, c.h - 16);
      float sw = std::max<float>(tw, b[0] + b[2] + 8.0f);
      drawNine(sheet, c.image, b, p.x + kBox + 4, p.y + (c.h - th) / 2, sw, th);
    }
    std::string label = c.entry->paths[0];
    // Only the second path is added, without its section, to keep the label short.
    if (c.entry->paths.size() > 1) label += "  =  " + c.entry->paths[1].substr(sectionOf(c.entry->paths[1]).size() + 1);
    if (c.entry->nine) {
      const int* b = c.entry->border;
      label += "  [" + std::to_string(b[0]) + " " + std::to_string(b[1]) + " " + std::to_string(b[2]) + " " + std::to_string(b[3]) + "]";
    }
    Canvas l = fitLabel(glyphs, label, c.w, pal::muted);
    sheet.draw(l, p.x + (c.w - l.width()) / 2.0f, p.y + c.h + 8, l.width(), l.height());
  }
  sheet.savePng(out);
  std::printf("hf-contact-sheet: %zu pictures -> %s\n", entries.size(), gen::utf8(out).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<fs::path> roots;
    fs::path out;
    for (int i = 1; i < argc; ++i) {
      std::string a = argv[i];
      // Checked before the ++i below, which would otherwise step past the last argument.
      if ((a == "--root" || a == "--out") && i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      if (a == "--root") roots.push_back(gen::fromUtf8(argv[++i]));
      else if (a == "--out") out = gen::fromUtf8(argv[++i]);
      else if (a == "--help" || a == "-h") {
        std::puts("hf-contact-sheet --root DIR [--root DIR...] --out SHEET.png\n"
                  "Renders every picture under DIR/图片 (first root wins) into one PNG grid with its path.");
        return 0;
      } else throw std::runtime_error("unknown argument " + a + " (see --help)");
    }
    if (roots.empty() || out.empty()) throw std::runtime_error("--root and --out are required");
    if (SDL_Init(0) != 0) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    auto entries = collect(roots);
    // An empty result is an error, so a mistyped root fails instead of writing a blank sheet.
    if (entries.empty()) throw std::runtime_error("no pictures under the given roots");
    render(entries, out);
    // The fonts are closed by now, because the Glyphs object is local to render.
    SDL_Quit();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hf-contact-sheet: error: %s\n", e.what());
    return 1;
  }
}
