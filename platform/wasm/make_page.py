#!/usr/bin/env python3
"""Makes tarvelin.html: the page with its script, the program's version and the module, base64,
in one file. The page's policy allows exactly its own script and style, by their hashes."""

import argparse
import base64
import hashlib
import re
import sys
from pathlib import Path


def csp_hash(text):
    return "sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("template", "script", "module", "version", "output"):
        parser.add_argument(name)
    options = parser.parse_args()
    page = Path(options.template).read_text(encoding="utf-8")
    script = "\n" + Path(options.script).read_text(encoding="utf-8")
    module = base64.b64encode(Path(options.module).read_bytes()).decode()
    page = page.replace("<script>\n@SCRIPT@\n</script>", "<script>" + script + "</script>")
    page = page.replace("@MODULE@", module).replace("@VERSION@", options.version)
    style = re.search(r"<style>(.*?)</style>", page, re.S).group(1)
    page = page.replace("@STYLE_HASH@", csp_hash(style)).replace("@SCRIPT_HASH@", csp_hash(script))
    left = re.findall(r"@[A-Z_]+@", page)
    if left:
        sys.exit(f"make_page: placeholders left in the page: {left}")
    Path(options.output).write_bytes(page.encode("utf-8"))


if __name__ == "__main__":
    main()
