#!/usr/bin/env python3
"""Collects every text the player can see into resources/locale/hourfall.pot.

  tools/locale/collect.py            writes the .pot and adds new texts to every .po as
                                     untranslated entries (msgmerge), then reports
  tools/locale/collect.py --check    writes nothing; lists what the .po files lack and exits 1
                                     when a text has no translation

Texts come from three places:
  - templates (resources/预制体/**.xml): the content of <text>, placeholder="…";
  - tables (resources/XML/*.xml): every attribute value with Chinese in it (item names and
    descriptions, maps, lords, survivors, packs…);
  - code (screens/, battle/, core/, world/, save/, platform/ads/): string literals with Chinese
    in them, one entry per line of a literal (a label is translated line by line when it is
    not found whole), minus node names, resource paths, event names, and what only developers
    read (thrown errors, log lines, the script driver).
A literal with {0}, {1}… is a pattern: the game also finds its filled-in form ("获得木头×3"
through "获得{0}×{1}"), and msgfmt checks that its translation keeps the same placeholders.
"""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LOCALE = os.path.join(ROOT, "resources", "locale")
POT = os.path.join(LOCALE, "hourfall.pot")
CJK = re.compile(r"[\u3400-\u9fff\uf900-\ufaff]")
CODE_DIRS = ["screens", "battle", "core", "world", "save", "platform/ads"]
# What only developers and testers read.
CODE_SKIP = {"core/script.cpp", "core/names.cpp", "core/xml.cpp"}
SKIP_LINE = re.compile(r"\bthrow\b|\b错\(|Log::|std::cerr|static_assert|invalid_argument|runtime_error|out_of_range")
# A literal right after one of these is an identifier, not a text.
ID_BEFORE = re.compile(
    r"(触发事件|触发|监听|移除监听|添加监听|获取组件<[^>]*>|子组件<[^>]*>|find|找|获取|文字|文本|按名|Settings::\w+|设置::\w+"
    r"|get\w*|set(Int|Float|String)|has|remove|加载\w*|打开面板\w*|播放\w*|setSprite)\s*\(\s*(\w+\s*,\s*)*$")
MSGCTXT = re.compile(r"//\s*msgctxt\s+(\S+)")
SET_TEXT = re.compile(r'(设文本\([^;()]*"[^"]*"\s*,|setText\()\s*$')
# A record's field table ({"名字", &道具::名字}) and lookups by key.
ID_AFTER = re.compile(r"^\s*,\s*&|^\s*\]|^\s*\)\s*(->|\.)")
COMPARED = re.compile(r"(==|!=|\.at\(|contains\(|count\(|\[)\s*$")
NODE_PATH = re.compile(r"^[^\s/（）()：:，。]+(/[^\s/（）()：:，。]+)+$")
PATH = re.compile(r"^(预制体|图片|按钮音效|游戏配乐|音效|XML|csv)/")


def cjk(s):
    return bool(CJK.search(s))


def shown(s):
    """Chinese, or a pattern whose literal text is Chinese punctuation ("{0}：{1}")."""
    return cjk(s) or bool(re.search(r"\{\d+\}", s) and re.search(r"[\u3000-\u303f\uff00-\uffef]", s))


class Catalogue:
    def __init__(self):
        self.entries = {}  # (ctx, msgid) -> [refs]

    def add(self, text, ref, ctx=""):
        if not text or not shown(text):
            return
        self.entries.setdefault((ctx, text), [])
        refs = self.entries[(ctx, text)]
        if ref not in refs:
            refs.append(ref)


def rel(p):
    return os.path.relpath(p, ROOT)


def node_names():
    names = set()
    for d, _, files in os.walk(os.path.join(ROOT, "resources", "预制体")):
        for f in files:
            if f.endswith(".xml"):
                for e in ET.parse(os.path.join(d, f)).iter():
                    for a in ("name", "content", "label", "base"):
                        if e.get(a):
                            names.add(e.get(a))
    return names


def from_templates(cat):
    base = os.path.join(ROOT, "resources", "预制体")
    for d, _, files in sorted(os.walk(base)):
        for f in sorted(files):
            if not f.endswith(".xml"):
                continue
            p = os.path.join(d, f)
            for e in ET.parse(p).iter():
                ctx = e.get("context", "")
                if e.tag == "text" and e.get("translate") != "false":
                    cat.add((e.text or "") + "".join(c.tail or "" for c in e), rel(p), ctx)
                    cat.add(e.get("text", ""), rel(p), ctx)
                if e.get("placeholder"):
                    cat.add(e.get("placeholder"), rel(p))


def from_tables(cat):
    base = os.path.join(ROOT, "resources", "XML")
    for f in sorted(os.listdir(base)):
        if f.endswith(".xml"):
            p = os.path.join(base, f)
            for e in ET.parse(p).iter():
                for v in e.attrib.values():
                    cat.add(v, rel(p))
                if e.text and e.text.strip():
                    cat.add(e.text.strip(), rel(p))


LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESC = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'", "r": "\r", "0": "\0"}


def unescape(s):
    out = bytearray()
    i = 0
    while i < len(s):
        c = s[i]
        if c == "\\" and i + 1 < len(s):
            n = s[i + 1]
            if n == "x":
                m = re.match(r"[0-9a-fA-F]{1,2}", s[i + 2:])
                out.append(int(m.group(0), 16))
                i += 2 + len(m.group(0))
                continue
            out += ESC.get(n, n).encode()
            i += 2
            continue
        out += c.encode()
        i += 1
    return out.decode("utf-8", "replace")


def not_shown_list():
    """tools/locale/not-shown.txt: literals the collector would take that no player sees."""
    p = os.path.join(ROOT, "tools", "locale", "not-shown.txt")
    if not os.path.exists(p):
        return set()
    return {l.rstrip("\n") for l in open(p, encoding="utf-8") if l.strip() and not l.startswith("#")}


TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)+\'', re.S)


def literals(src):
    """(text, line, before, after) for each run of adjacent string literals outside comments."""
    runs, cur = [], None
    for m in TOKEN.finditer(src):
        tok = m.group(0)
        if not tok.startswith('"'):
            cur = None
            continue
        if cur and src[cur[2]:m.start()].strip() == "" :
            cur[0] += unescape(tok[1:-1])
            cur[2] = m.end()
            continue
        cur = [unescape(tok[1:-1]), m.start(), m.end()]
        runs.append(cur)
    for text, a, b in runs:
        line_start = src.rfind("\n", 0, a) + 1
        line_end = src.find("\n", b)
        yield text, src.count("\n", 0, a) + 1, src[line_start:a], src[b:line_end if line_end >= 0 else len(src)]


def from_code(cat, ids):
    not_shown = not_shown_list()
    for top in CODE_DIRS:
        for d, _, files in sorted(os.walk(os.path.join(ROOT, top))):
            for f in sorted(files):
                if not f.endswith((".cpp", ".h")):
                    continue
                p = os.path.join(d, f)
                if rel(p) in CODE_SKIP:
                    continue
                src = open(p, encoding="utf-8").read()
                for text, lineno, before, after in literals(src):
                    # The text set on a label is a text even when a node has the same name.
                    set_on_label = bool(SET_TEXT.search(before))
                    if not shown(text) or PATH.match(text) or (text in ids and not set_on_label) or text in not_shown:
                        continue
                    if SKIP_LINE.search(before + after) or "名类::" in after or NODE_PATH.match(text):
                        continue
                    if len(re.findall(r"[A-Za-z]", re.sub(r"<[^>]*>", "", text))) > len(CJK.findall(text)):  # a developer's note
                        continue
                    if ID_BEFORE.search(before) or ID_AFTER.search(after) or COMPARED.search(before):
                        continue
                    if re.search(r"\{\s*$", before) and re.match(r"\s*\}", after):  # 事件名 x{"x"}
                        continue
                    # A multi-line literal with placeholders is found line by line; one without is
                    # a paragraph and found whole.
                    pieces = text.split("\n") if re.search(r"\{\d+\}", text) else [text.strip("\n")]
                    # "// msgctxt 厨房" after it: the text goes to a label of that context.
                    ctx = MSGCTXT.search(after)
                    for piece in pieces:
                        if shown(piece) and (set_on_label or piece not in ids) and piece not in not_shown:
                            cat.add(piece, "%s:%d" % (rel(p), lineno), ctx.group(1) if ctx else "")


def po_quote(s):
    s = s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t").replace("\r", "\\r")
    if "\n" in s:
        parts = s.split("\n")
        lines = [p + "\\n" for p in parts[:-1]] + ([parts[-1]] if parts[-1] else [])
        return '""\n' + "\n".join('"%s"' % l for l in lines)
    return '"%s"' % s


def write_pot(cat):
    out = ['msgid ""', 'msgstr ""', '"Project-Id-Version: hourfall\\n"', '"MIME-Version: 1.0\\n"',
           '"Content-Type: text/plain; charset=UTF-8\\n"', '"Content-Transfer-Encoding: 8bit\\n"', ""]
    for (ctx, text), refs in cat.entries.items():
        out.append("#: " + " ".join(r.replace(" ", "_") for r in refs[:3]))
        if re.search(r"\{\d+\}", text):
            out.append("#, python-brace-format")
        if ctx:
            out.append("msgctxt " + po_quote(ctx))
        out.append("msgid " + po_quote(text))
        out.append('msgstr ""')
        out.append("")
    os.makedirs(LOCALE, exist_ok=True)
    with open(POT, "w", encoding="utf-8") as fh:
        fh.write("\n".join(out))


def read_po(path):
    """(ctx, msgid) -> msgstr, for the entries that are not obsolete."""
    entries, cur, key = {}, {}, None
    def flush():
        if "msgid" in cur and cur["msgid"]:
            entries[(cur.get("msgctxt", ""), cur["msgid"])] = cur.get("msgstr", "")
    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if line.startswith("#~"):
            continue
        if not line.strip():
            flush(); cur, key = {}, None
            continue
        if line.startswith("#"):
            continue
        m = re.match(r'^(msgctxt|msgid|msgstr)\s+"(.*)"$', line)
        if m:
            if m.group(1) == "msgctxt" and "msgid" in cur:
                flush(); cur = {}
            key = m.group(1)
            cur[key] = unescape(m.group(2))
        elif line.startswith('"') and key:
            cur[key] += unescape(line[1:-1])
    flush()
    return entries


def report(cat, check_only):
    missing_total = 0
    for f in sorted(os.listdir(LOCALE)):
        if not f.endswith(".po"):
            continue
        po = read_po(os.path.join(LOCALE, f))
        missing = [k for k in cat.entries if not po.get(k)]
        unused = [k for k in po if k not in cat.entries]
        missing_total += len(missing)
        print("%s: %d texts, %d translated, %d untranslated, %d no longer used" %
              (f, len(cat.entries), len(cat.entries) - len(missing), len(missing), len(unused)))
        for ctx, text in missing:
            where = cat.entries[(ctx, text)][0]
            print("  untranslated  %s  %s%s" % (where, ("[%s] " % ctx) if ctx else "", text.replace("\n", "\\n")))
        for ctx, text in unused:
            print("  unused        %s%s" % (("[%s] " % ctx) if ctx else "", text.replace("\n", "\\n")))
    return 1 if (check_only and missing_total) else 0


def main():
    check_only = "--check" in sys.argv[1:]
    cat = Catalogue()
    ids = node_names()
    from_templates(cat)
    from_tables(cat)
    from_code(cat, ids)
    if not check_only:
        write_pot(cat)
        print("wrote %s (%d texts)" % (rel(POT), len(cat.entries)))
        for f in sorted(os.listdir(LOCALE)):
            if f.endswith(".po"):
                po = os.path.join(LOCALE, f)
                subprocess.run(["msgmerge", "--quiet", "--update", "--no-fuzzy-matching", "--no-wrap", "--backup=none", po, POT],
                               check=True)
                # Texts the game no longer has go (git remembers them).
                subprocess.run(["msgattrib", "--no-obsolete", "--no-wrap", "--output-file", po, po], check=True)
    sys.exit(report(cat, check_only))


if __name__ == "__main__":
    main()
