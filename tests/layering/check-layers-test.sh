#!/bin/bash
# Runs the layering check on a small tree with known faults and compares its report line by line.
# Usage: check-layers-test.sh <check-layers.sh> <QtWidgets include folder>
set -uo pipefail

check=${1:?check script}
widgets_dir=${2:?QtWidgets include folder}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() { mkdir -p "$(dirname "$tree/src/$1")" && printf '%b' "$2" >"$tree/src/$1"; }

put main.cpp '#include <QApplication>\n#include "app/Window.h"\n'
put platform/Kv.h '#include <QString>\n#include "widgets/Alert.h"\n'
put widgets/Alert.cpp '#include <QMessageBox>\n#include "persistence/ds_File.h"\n'
put export/Jpeg.cpp '#include "widgets/Alert.h"\n#include "editors/Box.h"\n'
put foundation/Cycle.cpp '#include "foundation/Cycle.h"\n#include "platform/Kv.h"\n  #  include "engine/Draw.h"\n#include "../model/Model.h"\n'
put engine/Draw.cpp '#include <QAction>\n#include <QPainter>\n#include <QWidget>\n#include <QtWidgets/QLabel>\n#include <qwidget.h>\n'
put model/Model.h '#include "Local.h"\n#include "engine/Draw.h"\n#include "document/Doc.h"\n'
put document/Doc.cpp '#include "model/Model.h"\n#include <QApplication>\n'
put workspace/Window.cpp '#include <QMainWindow>\n#include "document/Doc.h"\n#include "printing/Print.h"\n#include "app/App.h"\n'
put gadgets/Thing.cpp '#include "foundation/Cycle.h"\n'

expected='src/document/Doc.cpp:2: #include <QApplication> is a QtWidgets header, which document may not include
src/engine/Draw.cpp:3: #include <QWidget> is a QtWidgets header, which engine may not include
src/engine/Draw.cpp:4: #include <QtWidgets/QLabel> is a QtWidgets header, which engine may not include
src/engine/Draw.cpp:5: #include <qwidget.h> is a QtWidgets header, which engine may not include
src/export/Jpeg.cpp:2: #include "editors/Box.h" reaches from export up into editors
src/foundation/Cycle.cpp:3: #include "engine/Draw.h" reaches from foundation up into engine
src/foundation/Cycle.cpp:4: #include "../model/Model.h" climbs out of its folder with ".."
src/gadgets/Thing.cpp:1: folder "gadgets" has no place in the layer order
src/model/Model.h:3: #include "document/Doc.h" reaches from model up into document
src/platform/Kv.h:2: #include "widgets/Alert.h" reaches from platform up into widgets
src/workspace/Window.cpp:3: #include "printing/Print.h" reaches from workspace up into printing
src/workspace/Window.cpp:4: #include "app/App.h" reaches from workspace up into app'

actual=$(bash "$check" "$tree" "$widgets_dir")
status=$?
if [[ $status -ne 1 ]]; then
    echo "the check ended with status $status, expected 1"
    exit 1
fi
if [[ $actual != "$expected" ]]; then
    diff <(echo "$expected") <(echo "$actual")
    exit 1
fi
