#!/usr/bin/env python3
"""Writes the manual page of clipwright-cli from the program's own --help text.

The synopsis, description, options and exit status come from --help, so that the page says what
the program says; the sections that --help has no room for (examples, files, see also) come from
the template. Usage: clipwright-cli-manpage.py TEMPLATE PROGRAM VERSION DATE OUTPUT(.gz)
"""

import gzip
import os
import re
import subprocess
import sys

ITEM = re.compile(r"^  (?P<tag>-\S.*?|\d+)(?:\s{2,}(?P<body>\S.*))?$")
OPTION = re.compile(r"(?<![\w\\])(--?[a-z][a-z-]*)")


def escape(text):
    """Plain text as roff: backslashes, hyphens, and characters beyond ASCII."""
    out = text.replace("\\", "\\e").replace("-", "\\-")
    out = "".join(c if ord(c) < 128 else "\\[u%04X]" % ord(c) for c in out)
    return "\\&" + out if out[:1] in (".", "'") else out


def markup(text, metavars):
    """Escaped text with options in bold and the placeholders of the synopsis in italics."""
    out = OPTION.sub(lambda m: "\\fB" + m.group(1) + "\\fR", text)
    out = escape(out).replace("\\efB", "\\fB").replace("\\efR", "\\fR")
    for var in sorted(metavars, key=len, reverse=True):
        var_roff = escape(var)
        out = re.sub(r"(?<![\w\\])" + re.escape(var_roff) + r"(?![\w])",
                     "\\\\fI" + var_roff.replace("\\", "\\\\") + "\\\\fR", out)
    return out


def indent_of(line):
    return len(line) - len(line.lstrip(" "))


def parse(help_text):
    """Splits --help into the usage lines and a list of (heading, blocks): a block is a
    paragraph (list of lines) or an item (tag, body lines with their indentation)."""
    lines = help_text.rstrip("\n").split("\n")
    if not lines or not lines[0].startswith("Usage: "):
        sys.exit("clipwright-cli-manpage: --help does not start with 'Usage: '")
    usage = [lines[0][len("Usage: "):]]
    i = 1
    while i < len(lines) and lines[i].strip() and lines[i][0] == " ":
        usage.append(lines[i].strip())
        i += 1

    sections = [["DESCRIPTION", []]]
    seen_item = False
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        following = lines[i + 1] if i + 1 < len(lines) else ""
        heading = (indent_of(line) == 0 and line.endswith(":") and len(line) < 40
                   and (not following.strip() or indent_of(following) > 0))
        if heading:
            sections.append([line[:-1].upper(), []])
            i += 1
            continue
        match = ITEM.match(line)
        if match:
            if not seen_item and sections[-1][0] == "DESCRIPTION":
                sections.append(["OPTIONS", []])
            seen_item = True
            body = []
            if match.group("body"):
                body.append((match.start("body"), match.group("body")))
            i += 1
            while (i < len(lines) and lines[i].strip() and indent_of(lines[i]) > 2
                   and not ITEM.match(lines[i])):
                body.append((indent_of(lines[i]), lines[i].strip()))
                i += 1
            sections[-1][1].append(("item", match.group("tag"), body))
            continue
        paragraph = []
        while i < len(lines) and lines[i].strip() and not ITEM.match(lines[i]):
            paragraph.append(lines[i].strip())
            i += 1
        sections[-1][1].append(("text", paragraph))
    return usage, sections


def render(help_text, template, version, date):
    usage, sections = parse(help_text)
    tags = [block[1] for _, blocks in sections for block in blocks if block[0] == "item"]
    metavars = set(re.findall(r"\b[A-Z][A-Z]+(?:[=:.][A-Za-z]+)*", " ".join(usage + tags)))

    out = [".SH SYNOPSIS"]
    program, _, rest = usage[0].partition(" ")
    out.append(".B " + escape(program))
    out.extend(markup(part, metavars) for part in [rest] + usage[1:] if part)
    for name, blocks in sections:
        out.append(".SH " + escape(name))
        for n, block in enumerate(blocks):
            if block[0] == "text":
                if n:
                    out.append(".PP")
                out.extend(markup(line, metavars) for line in block[1])
                continue
            _, tag, body = block
            out.append(".TP")
            out.append(markup(tag, metavars))
            base = body[0][0] if body else 0
            # Lines indented deeper than the body (the list of keys) keep their lines.
            verbatim = False
            for depth, text in body:
                if depth > base and not verbatim:
                    out.append(".nf")
                    verbatim = True
                elif depth <= base and verbatim:
                    out.append(".fi")
                    verbatim = False
                out.append(("\\ \\ " if verbatim else "") + markup(text, metavars))
            if verbatim:
                out.append(".fi")

    page = template.replace("@PROJECT_VERSION@", version).replace("@RELEASE_DATE@", date)
    marker = ".\\\" @FROM_HELP@\n"
    if marker not in page:
        sys.exit("clipwright-cli-manpage: the template has no @FROM_HELP@ line")
    return page.replace(marker, "\n".join(out) + "\n")


def main():
    template_path, program, version, date, output = sys.argv[1:6]
    # In a sanitizer build a leak report at exit would fail the run; the page needs the text.
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    help_text = subprocess.run([program, "--help"], check=True, capture_output=True, text=True,
                               env=env).stdout
    with open(template_path, encoding="utf-8") as f:
        page = render(help_text, f.read(), version, date)
    data = page.encode("ascii")
    if output.endswith(".gz"):
        # No name and no time stamp in the header: the same page gives the same bytes.
        with open(output, "wb") as raw, gzip.GzipFile(filename="", mode="wb", compresslevel=9,
                                                       fileobj=raw, mtime=0) as f:
            f.write(data)
    else:
        with open(output, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
