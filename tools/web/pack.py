#!/usr/bin/python3
"""Packs the game's resources for the browser build, the phone's download in mind.

    pack.py --generated DIR --handmade DIR --font TTC --latin-font TTF --sources DIR... \
            --trace-core FILE --trace-early FILE --cache DIR --stage DIR --out DIR

Pictures are shrunk for what they are: the item and card pictures (no nine-slice sidecar)
become lossy WebP, a twentieth of the PNG; frames and icons keep PNG, quantised by pngquant.
Generated sounds become Ogg Vorbis. The font is cut in two: the characters the game's own
texts hold (tables, templates, code) and, for what a player may type, the rest of GB 2312;
the Latin font English is set in is cut to Latin-1 and what the translations hold. The
translations travel compiled (locale/*.mo, with the tables in "core"), their .po sources stay.
Each result is cached by its input's digest, so a second run redoes only what changed.

The files go into three parts, each one blob and an index: "core", what the front page reads
(the page fetches it before the game starts); "early", what a new game's first screens read;
"late", the rest. The two trace files list what those runs read (hourfall --resource-trace).
--stage gets the whole processed tree (resources/ and fonts/), --out the parts and parts.json.
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

RECIPE = "2"  # changing how a file is made: bump, and the cache is redone


def digest(data):
    return hashlib.sha256(data).hexdigest()


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return r.returncode, r.stderr.decode("utf-8", "replace")


class Cache:
    def __init__(self, root):
        self.root = Path(root)
        self.root.mkdir(parents=True, exist_ok=True)
        self.used = set()

    def get(self, key, make, suffix):
        """The cached result for `key`, made by make(path) when missing."""
        path = self.root / (key + suffix)
        self.used.add(path.name)
        if not path.exists():
            tmp = path.with_name(path.name + ".tmp")
            make(tmp)
            os.replace(tmp, path)
        return path

    def prune(self):
        for p in self.root.iterdir():
            if p.name not in self.used:
                p.unlink()


def webp(src, dst):
    code, err = run(["cwebp", "-quiet", "-q", "80", "-alpha_q", "90", "-m", "6", "-mt", str(src), "-o", str(dst)])
    if code != 0:
        sys.exit(f"pack: cwebp failed on {src}: {err}")


def quantised(src, dst):
    # 99: the picture cannot keep the quality asked for in 256 colours; it stays as it is.
    code, err = run(["pngquant", "--quality", "75-100", "--speed", "1", "--strip", "--force", "--output", str(dst), str(src)])
    if code == 99 or (code == 0 and dst.stat().st_size >= src.stat().st_size):
        shutil.copyfile(src, dst)
    elif code != 0:
        sys.exit(f"pack: pngquant failed on {src}: {err}")


def vorbis(src, dst):
    code, err = run(["oggenc", "-Q", "-q", "4", "-o", str(dst), str(src)])
    if code != 0:
        sys.exit(f"pack: oggenc failed on {src}: {err}")


def resource_files(generated, handmade):
    """Relative path -> source file; a hand-made file wins over a generated one of the same
    name, whatever its extension (resources/图片/x.png over the generated x.png or x.wav's ogg)."""
    def walk(root):
        out = {}
        for dirpath, dirnames, filenames in os.walk(root):
            dirnames[:] = [d for d in dirnames if not d.startswith(".")]
            for f in filenames:
                # Notes for people and the translations' sources: the game reads the compiled .mo.
                if f.startswith(".") or f.endswith((".md", ".po", ".pot")):
                    continue
                full = Path(dirpath) / f
                out[full.relative_to(root).as_posix()] = full
        return out

    gen, hand = walk(generated), walk(handmade)
    stems = {stem_of(r) for r in hand}
    files = {r: p for r, p in gen.items() if stem_of(r) not in stems or r in hand}
    files.update(hand)
    return files, set(hand)


def stem_of(rel):
    for ext in (".png.9", ".png", ".webp", ".wav", ".ogg"):
        if rel.endswith(ext):
            return rel[: -len(ext)] + ("#9" if ext == ".png.9" else "")
    return rel


def process(rel, src, handmade, all_rels, cache):
    """(relative name in the package, processed file)."""
    data = src.read_bytes()
    key = digest(RECIPE.encode() + rel.encode() + data)
    if rel.endswith(".png") and not handmade:
        framed = (rel + ".9") in all_rels
        icon = rel.startswith("图片/应用图标")  # the site's own icons must stay PNG
        if not framed and not icon and (rel.count("/") == 1 or rel.startswith("图片/卡牌/")):
            return rel[:-4] + ".webp", cache.get(key, lambda d: webp(src, d), ".webp")
        return rel, cache.get(key, lambda d: quantised(src, d), ".png")
    if rel.endswith(".wav") and not handmade:
        return rel[:-4] + ".ogg", cache.get(key, lambda d: vorbis(src, d), ".ogg")
    return rel, src


def game_characters(sources):
    """Every character outside ASCII in the texts the game can show."""
    chars = set()
    exts = {".xml", ".cpp", ".h", ".txt", ".map", ".md"}
    for root in sources:
        for dirpath, dirnames, filenames in os.walk(root):
            dirnames[:] = [d for d in dirnames if not d.startswith(".") and d != "build"]
            for f in filenames:
                if Path(f).suffix not in exts:
                    continue
                try:
                    text = (Path(dirpath) / f).read_text("utf-8")
                except UnicodeDecodeError:
                    continue
                chars.update(c for c in text if ord(c) >= 0x80)
    return chars


def gb2312():
    out = set()
    for hi in range(0xA1, 0xF8):
        for lo in range(0xA1, 0xFF):
            try:
                out.update(bytes([hi, lo]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return out


def translated_characters(handmade):
    """Every character of the translations (the msgstr lines of resources/locale/*.po)."""
    chars = set()
    for po in Path(handmade, "locale").glob("*.po"):
        for line in po.read_text("utf-8").splitlines():
            if line.startswith(("msgstr", '"')):
                chars.update(line)
    return chars


def subset_font(ttc, chars, dst):
    from fontTools import subset, ttLib
    font = ttLib.TTFont(str(ttc), fontNumber=0, lazy=False)
    cmap = font.getBestCmap()
    opts = subset.Options()
    opts.name_IDs = ["*"]
    opts.notdef_outline = True
    opts.glyph_names = False
    opts.hinting = False
    opts.drop_tables += ["DSIG"]
    s = subset.Subsetter(opts)
    s.populate(unicodes=[ord(c) for c in chars if ord(c) in cmap])
    s.subset(font)
    font.save(str(dst))


def latin_font(ttf, handmade, cache):
    """The Latin face English is set in, cut to Latin-1, punctuation and what the translations use."""
    ttf = Path(ttf)
    chars = set(chr(c) for c in list(range(0x20, 0x7F)) + list(range(0xA0, 0x180)) + list(range(0x2000, 0x2070)))
    chars |= translated_characters(handmade)
    key = digest((digest(RECIPE.encode() + ttf.read_bytes()) + "".join(sorted(chars))).encode())
    return cache.get(key, lambda d: subset_font(ttf, chars, d), ".ttf")


def fonts(ttc, sources, cache):
    ttc = Path(ttc)
    game = set(chr(c) for c in range(0x20, 0x7F)) | game_characters(sources)
    # Punctuation and symbols a label may hold however it was spelled.
    game |= set(chr(c) for c in list(range(0xA0, 0x100)) + list(range(0x2000, 0x2070)) +
                list(range(0x2190, 0x2200)) + list(range(0x3000, 0x3040)) + list(range(0xFF00, 0xFFF0)))
    typed = gb2312() - game
    base = digest(RECIPE.encode() + ttc.read_bytes())
    key_game = digest((base + "".join(sorted(game))).encode())
    key_typed = digest((base + "".join(sorted(typed))).encode())
    return {
        "wqy-microhei.ttf": cache.get(key_game, lambda d: subset_font(ttc, game, d), ".ttf"),
        "wqy-microhei-typed.ttf": cache.get(key_typed, lambda d: subset_font(ttc, typed, d), ".ttf"),
    }, len(game), len(typed)


def read_trace(path):
    if not path or not Path(path).exists():
        return set()
    return {stem_of(line.strip()) for line in Path(path).read_text("utf-8").splitlines() if line.strip()}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--generated", required=True)
    ap.add_argument("--handmade", required=True)
    ap.add_argument("--font", required=True)
    ap.add_argument("--latin-font", required=True)
    ap.add_argument("--sources", nargs="+", required=True)
    ap.add_argument("--trace-core", default="")
    ap.add_argument("--trace-early", default="")
    ap.add_argument("--cache", required=True)
    ap.add_argument("--stage", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()

    cache = Cache(a.cache)
    files, handmade = resource_files(Path(a.generated), Path(a.handmade))
    staged = {}  # name in the package ("resources/...", "fonts/...") -> file
    for rel, src in sorted(files.items()):
        name, path = process(rel, src, rel in handmade, files, cache)
        staged["resources/" + name] = path
    font_files, n_game, n_typed = fonts(a.font, a.sources, cache)
    for name, path in font_files.items():
        staged["fonts/" + name] = path
    staged["fonts/lato.ttf"] = latin_font(a.latin_font, a.handmade, cache)
    cache.prune()

    # The whole tree, for the battle benchmark's preload and for a look.
    stage = Path(a.stage)
    if stage.exists():
        shutil.rmtree(stage)
    for name, path in staged.items():
        dst = stage / name
        dst.parent.mkdir(parents=True, exist_ok=True)
        try:
            os.link(path, dst)
        except OSError:
            shutil.copyfile(path, dst)

    core_trace, early_trace = read_trace(a.trace_core), read_trace(a.trace_early)
    if not core_trace:
        sys.exit("pack: the front page's trace is empty (hourfall --resource-trace)")

    def part_of(name):
        if name in ("fonts/wqy-microhei.ttf", "fonts/lato.ttf"):
            return "core"  # an English player's first screen is set in Lato
        if name.startswith("fonts/"):
            return "late"
        rel = name[len("resources/"):]
        is_media = rel.endswith((".png", ".webp", ".ogg", ".wav"))
        if not is_media:
            return "core"  # tables, templates, sidecars: small, and any screen may need them
        # The front page's music waits for the first touch anyway: it comes right after.
        if stem_of(rel) in core_trace and not rel.startswith("游戏配乐/"):
            return "core"
        if stem_of(rel) in core_trace or stem_of(rel) in early_trace:
            return "early"
        return "late"

    out = Path(a.out)
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    parts = []
    for part in ("core", "early", "late"):
        names = sorted(n for n in staged if part_of(n) == part)
        blob = bytearray()
        index = []
        for n in names:
            data = staged[n].read_bytes()
            index.append([n, len(blob), len(data)])
            blob += data
        url = f"{part}.{digest(bytes(blob))[:12]}.pack"
        (out / url).write_bytes(blob)
        parts.append({"name": part, "url": url, "size": len(blob), "files": index})
        print(f"pack: {part}: {len(names)} files, {len(blob) / 1048576:.2f} MB")
    (out / "parts.json").write_text(json.dumps(parts, ensure_ascii=False, separators=(",", ":")), "utf-8")
    print(f"pack: font cut to {n_game} characters of the game's texts + {n_typed} more for typing")


if __name__ == "__main__":
    main()
