#!/bin/bash
# Checks the include layering of the source tree: a file includes only from its own folder or a lower
# one, and plumewick_core (and src/document) never include a QtWidgets header. Prints one line per
# offending include (file:line: include, reason) and fails when there is any.
# Usage: check-layers.sh <source root> <QtWidgets include folder>
set -euo pipefail

root=${1:?source root}
widgets_dir=${2:?QtWidgets include folder}
src="$root/src"
[[ -d $src ]] || { echo "no src folder under $root"; exit 2; }
[[ -d $widgets_dir ]] || { echo "no QtWidgets headers in $widgets_dir"; exit 2; }

# QtWidgets headers, less the forwarding headers that QtCore and QtGui also ship.
qt_dir=$(dirname "$widgets_dir")
widget_names=$(mktemp)
trap 'rm -f "$widget_names"' EXIT
comm -23 <(ls "$widgets_dir" | sort) <(ls "$qt_dir/QtCore" "$qt_dir/QtGui" 2>/dev/null | sort) >"$widget_names"

cd "$src"
status=0
find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inl' \) | sort |
    sed 's#^\./##' | tr '\n' '\0' | xargs -0 -r awk -v widgets="$widget_names" '
function folder_of(path, parts) {
    if (index(path, "/") == 0)
        return "app" # src/main.cpp belongs to the program
    split(path, parts, "/")
    return parts[1]
}
function report(reason) {
    printf "src/%s:%d: #include %s %s\n", FILENAME, FNR, shown, reason
    failed = 1
}
BEGIN {
    # Low to high in whole ranks; folders of one rank are peers and do not include each other.
    rank["platform"] = 0; rank["foundation"] = 1; rank["engine"] = 2; rank["model"] = 3
    rank["persistence"] = 4; rank["widgets"] = 5; rank["document"] = 6
    rank["workspace"] = 7; rank["printing"] = 7; rank["merge"] = 7; rank["export"] = 7
    rank["collections"] = 7
    rank["editors"] = 8; rank["designer"] = 9; rank["app"] = 10
    while ((getline name < widgets) > 0)
        widget[name] = 1
}
FNR == 1 {
    own = folder_of(FILENAME)
    known = own in rank
    if (!known) {
        printf "src/%s:1: folder \"%s\" has no place in the layer order\n", FILENAME, own
        failed = 1
    }
    no_widgets = known && (rank[own] <= rank["persistence"] || own == "document")
}
/^[ \t]*#[ \t]*include[ \t]*[<"]/ {
    text = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", text)
    opener = substr(text, 1, 1)
    closer = opener == "<" ? ">" : "\""
    end = index(substr(text, 2), closer)
    if (end == 0)
        next
    target = substr(text, 2, end - 1)
    shown = opener target closer
    if (target ~ /(^|\/)\.\.(\/|$)/) {
        report("climbs out of its folder with \"..\"")
        next
    }
    to = ""
    if (index(target, "/") > 0) {
        split(target, parts, "/")
        if (parts[1] in rank)
            to = parts[1]
    }
    if (known && to != "" && to != own && rank[to] >= rank[own])
        report("reaches from " own " up into " to)
    if (no_widgets && (target ~ /^QtWidgets(\/|$)/ || target in widget))
        report("is a QtWidgets header, which " own " may not include")
}
END { exit failed }
' || status=1
exit $status
