#!/usr/bin/env bash
# The probe's helper-library commands on real files.
set -u
probe="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
expect() {  # expect "OUTPUT" "LINE"
  if ! grep -qxF -- "$2" <<<"$1"; then echo "missing line: $2"; echo "in: $1"; fail=1; fi
}
printf '5;1*3:A !1\r\n5;1*3:A !2\r\n5;1*4:A !3\r\n4;1*4:A !3\r\n' > "$dir/DECOUPE.TXT"
out=$("$probe" compact "$dir" 2>/dev/null)
expect "$out" "total=4"
[ -f "$dir/DECOUPE.TXT" ] && { echo "step file left"; fail=1; }
[ "$(cat "$dir/DECOUPE.DPC")" = $'3-5;1*4:A !3\r\n1-4;1*4:A !3\r' ] || { echo "bad DPC"; fail=1; }
out=$("$probe" compact "$dir" 2>/dev/null); expect "$out" "error=53 File not found: $dir/DECOUPE.TXT"

out=$("$probe" ini-write "$dir/v.ini" Recent " 1" "C:\\x.cvb" 2>/dev/null); expect "$out" "ok=True"
out=$("$probe" ini-read "$dir/v.ini" RECENT 1 2>/dev/null); expect "$out" 'value=C:\x.cvb'
out=$("$probe" ini-read "$dir/v.ini" Recent 2 "abcdef" 4 2>/dev/null); expect "$out" "value=abc"
out=$("$probe" ini-read "$dir/v.ini" Recent 2 " " 2>/dev/null); expect "$out" "value="
out=$("$probe" ini-write /nonexistent-folder/v.ini A B C 2>/dev/null); expect "$out" "ok=False"

out=$("$probe" bits SingleSort "[3;1;2]" "[10;11;12]" 1 3 2>/dev/null); expect "$out" "ArrayPointer=11;12;10"
out=$("$probe" bits Bulge2IJ 0 0 4 2 1 2>/dev/null); expect "$out" "I=2"; expect "$out" "J=1"; expect "$out" "R=2"
out=$("$probe" bits Bulge2IJ 10 0 0 10 0,41421357 2>/dev/null); expect "$out" "I=-10"; expect "$out" "R=10"
out=$("$probe" bits ThreadChauffe_orig 33 10 16 2>/dev/null); expect "$out" "heat_on_writes=296"; expect "$out" "control=0"
out=$("$probe" bits ThreadChauffe_orig 50 10 17 2>/dev/null); expect "$out" "heat_on_writes=225"; expect "$out" "heat_off_writes=225"
out=$("$probe" bits StringUnEscape 'a\rb' 2>/dev/null); expect "$out" "result_codes=97 13 98"
out=$("$probe" bits Verif_Integer 45 True --focus=-12 --caret=0 --sel=3 2>/dev/null); expect "$out" "result=45"
out=$("$probe" bits askfor 5 7 --answer=yes 2>/dev/null); expect "$out" "result=6"; expect "$out" "message=0"
out=$("$probe" bits Out_Chaine X1AX2RY1DY2M X2 2>/dev/null); expect "$out" "result=X1AY1DY2M"
exit $fail
