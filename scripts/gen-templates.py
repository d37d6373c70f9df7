#!/usr/bin/env python3
"""Generates the templates that ship with the program and their search indexes.

Runs template-maker (built from scripts/template-maker.cpp) to write bundle/SharedSupport/Templates:
blank projects of each kind and a few designed ones, native documents with their thumbnails and search
text. Then runs the program's own index builder (-action indexLayouts) on the same bundle, which writes
Templates/Blanks.index and Templates/Predesigned.index as the bundle setting "TemplateCollectionsInfo"
names them.

    python3 scripts/gen-templates.py <build folder>
"""

import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
BUNDLE = os.path.join(ROOT, "bundle")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", PLUMEWICK_BUNDLE=BUNDLE)
    subprocess.run([os.path.join(build, "scripts", "template-maker"), BUNDLE], check=True, env=environment)
    subprocess.run([os.path.join(build, "plumewick"), "-action", "indexLayouts"], check=True, env=environment)


if __name__ == "__main__":
    main()
