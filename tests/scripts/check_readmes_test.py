#!/usr/bin/env python3
"""scripts/check-readmes run on small planted trees: each case writes a tree, runs the check and
expects its exit code and the file:line and fault of every line it must print."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from planted_tree import run_cases  # noqa: E402

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-readmes")

MODULE = "# m\n\n## Does not do yet\n\nNothing known.\n"
# A tree that keeps every rule: each module folder with its README, links to a page, a folder, an
# anchor of a page, a page named from the root, and links the check must not follow.
CLEAN = {
    "README.md": ("# top\n\n[gl](tables/gl/README.md), [docs](docs/build.md#batches), [tool](tool/),\n"
                  "[site](https://example.org/x), [mail](mailto:a@b.is), [here](#top), [root](/docs/build.md)\n"
                  "`[code](nowhere.md)` is code.\n\n```\n[fenced](nowhere.md)\n```\n"),
    "docs/build.md": "# build\n\n[back](../README.md)\n",
    "tables/gl/README.md": MODULE + "\n[tests](../../tests/tables/gl/)\n",
    "tests/tables/gl/gl_test.cpp": "",
    "tables/ap/README.md": MODULE,
}
for folder in ["booking", "edocs", "links", "tool", "tools/install", "recman", "engine", "facade", "lookups"]:
    CLEAN[folder + "/README.md"] = MODULE


def tree(changes, without=()):
    """CLEAN with the given files added or replaced and the named ones left out."""
    return {k: v for k, v in {**CLEAN, **changes}.items() if k not in without}


CASES = [
    # (name, files, exit code, substrings of the output)
    ("clean tree passes", CLEAN, 0, []),
    ("a module folder of tables/ without its README", tree({"tables/pr/pr.cpp": ""}), 1,
     ["tables/pr/README.md:1: missing"]),
    ("a named module folder without its README", tree({"recman/btr.cpp": ""}, without=["recman/README.md"]), 1,
     ["recman/README.md:1: missing"]),
    ("a README without the gaps heading", tree({"tables/ap/README.md": "# ap\n\n## Does not do\n"}), 1,
     ['tables/ap/README.md:1: no heading "Does not do yet"']),
    ("a link to a page that is not there", tree({"tables/ap/README.md": MODULE + "\nsee [gl](../gl/READ.md)\n"}), 1,
     ['tables/ap/README.md:7: link "../gl/READ.md" leads nowhere']),
    ("a link to an anchor of a page that is not there", tree({"docs/build.md": "# b\n\n[x](layers.md#ranks)\n"}), 1,
     ['docs/build.md:3: link "layers.md#ranks" leads nowhere']),
    ("a link of a README outside the module folders", tree({"bench/README.md": "[t](../tests/bench/)\n"}), 1,
     ['bench/README.md:1: link "../tests/bench/" leads nowhere']),
]


def main():
    return run_cases(CHECK, CASES, exact=False)


if __name__ == "__main__":
    sys.exit(main())
