#!/bin/sh
# The library's dynamic symbol table must hold exactly the functions its public
# headers mark HALVEX_API, under their declared signatures, and nothing else:
# no class, no template instance, no internal sender.
# Usage: check-exports.sh <libHalvex.so> <public header directory>
set -eu
lib=$1
headers=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Declared: every name that follows HALVEX_API and a return type, outside
# comments and preprocessor lines.
sed -e 's://.*$::' -e '/^#/d' "$headers"/*.h | tr '\n' ' ' | sed 's/;/;\n/g' | grep 'HALVEX_API' \
    | sed -E 's/.*HALVEX_API[^(]*[ *&]([A-Za-z_][A-Za-z0-9_]*)[[:space:]]*\(.*/\1/' \
    | sort -u >"$tmp/declared"

# Exported: every defined dynamic symbol, as a plain name.
nm -DC --defined-only "$lib" | awk '{ $1 = ""; $2 = ""; sub(/^  /, ""); print }' \
    | sed 's/(.*//' | sort -u >"$tmp/exported"

status=0
if ! cmp -s "$tmp/declared" "$tmp/exported"; then
    echo "declared but not exported:"; comm -23 "$tmp/declared" "$tmp/exported"
    echo "exported but not declared:"; comm -13 "$tmp/declared" "$tmp/exported"
    status=1
fi
# Every exported symbol is a plain function, not data and not a weak instance.
if nm -D --defined-only "$lib" | awk '$2 != "T"' | grep -q .; then
    echo "symbols other than plain functions:"; nm -DC --defined-only "$lib" | awk '$2 != "T"'
    status=1
fi
count=$(wc -l <"$tmp/exported")
echo "$count exported functions, all declared"
exit $status
