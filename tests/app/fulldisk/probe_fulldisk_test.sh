#!/usr/bin/env bash
# A project, a settings key and a CUT export saved on a "full disk": the
# probe runs with a file-size limit of 0 (SIGXFSZ ignored, so a write fails
# with "File too large"). Each save must say it failed, name the file and the
# reason, leave the old file byte for byte and leave no temporary file.
set -u
probe="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export VORLIX_HOME="$dir" QT_QPA_PLATFORM=offscreen LC_ALL=C
fail=0
expect() {  # expect "OUTPUT" "LINE"
  if ! grep -qxF -- "$2" <<<"$1"; then echo "missing line: $2"; echo "in: $1"; fail=1; fi
}
full() { bash -c 'trap "" XFSZ; ulimit -f 0; exec "$@"' _ "$@" 2>/dev/null; }
unchanged() {  # unchanged FILE COPY
  cmp -s "$1" "$2" || { echo "changed: $1"; fail=1; }
}
cd "$dir"
printf '0 0\r\n0.5 0.06\r\n1 0\r\n0.5 -0.02\r\n0 0\r\n' > root.dat
cp root.dat tip.dat
printf '[Aile]\r\nCorde Emplanture=200\r\nEpaisseur Emplanture=24\r\nCorde Saumon=150\r\nEpaisseur Saumon=18\r\nEmplanture=%s\r\nSaumon=%s\r\n' \
  "$dir/root.dat" "$dir/tip.dat" > p.cvb
printf '[Langue]\r\nLangue=0\r\n[Projet]\r\nMachine=Default\r\nCVB=0\r\n' > VORLIX.INI
printf 'T:0,00 XG:1 YG:2 XD:3 YD:4 \r\n' > OUT.CUT
mkdir keep && cp p.cvb VORLIX.INI OUT.CUT keep/

out=$(full "$probe" project-save "$dir/p.cvb" "$dir/p.cvb")
expect "$out" "saved=0"
expect "$out" "message=Enregistrement impossible :\\n$dir/p.cvb\\nFile too large"
unchanged p.cvb keep/p.cvb
unchanged VORLIX.INI keep/VORLIX.INI

out=$(full "$probe" ini-write "$dir/VORLIX.INI" Projet Machine /m/A.TAB)
expect "$out" "ok=False"
expect "$out" "error=The file cannot be written: $dir/VORLIX.INI: File too large"
unchanged VORLIX.INI keep/VORLIX.INI

out=$(full "$probe" cut-export "$dir/p.cvb" "$dir/OUT.CUT")
expect "$out" "written=0"
expect "$out" "message=Enregistrement impossible :\\n$dir/OUT.CUT\\nFile too large"
unchanged OUT.CUT keep/OUT.CUT

# A cut's step file that the disk cannot hold: the build and the estimate
# say they stopped and leave no part of the step file behind, nor the run
# file of the previous cut (a file-size limit of 60 KB lets the build start
# writing it).
mkdir cut
printf '[Avance]\r\nX1_Avance=3\r\nX2_Avance=5\r\nY1_Avance=7\r\nY2_Avance=9\r\nX1_mm=0,01\r\nX2_mm=0,01\r\nY1_mm=0,01\r\nY2_mm=0,01\r\n[Sens]\r\nX1_Sens=2\r\nX2_Sens=4\r\nY1_Sens=6\r\nY2_Sens=8\r\n' > cut/VORLIX.INI
printf '1 0\r\n0.5 0.06\r\n0 0\r\n0.5 -0.02\r\n1 0\r\n' > cut/root.dat
printf '[Cut]\r\nRoot=root.dat\r\nTip=root.dat\r\n[Placement]\r\nX_BA_Cote0=210\r\nX_BdF_Cote0=10\r\nX_BA_CoteW=210\r\nX_BdF_CoteW=10\r\nY_Haut_Cote0=30\r\nY_Bas_Cote0=10\r\nY_Haut_CoteW=30\r\nY_Bas_CoteW=10\r\n' > cut/cut.job
partial() { bash -c 'trap "" XFSZ; ulimit -f 60; exec "$@"' _ "$@" 2>/dev/null; }
printf '1-1;2*15:X1A !1\r\n' > cut/DECOUPE.DPC
out=$(partial "$probe" build-cut "$dir/cut" "$dir/cut/cut.job")
expect "$out" "stopped=1"
for f in DECOUPE.TXT DECOUPE.DPC; do [ -e "cut/$f" ] && { echo "build-cut left cut/$f"; fail=1; }; done
printf '1-1;2*15:X1A !1\r\n' > cut/DECOUPE.DPC
out=$(partial "$probe" estimate "$dir/cut" "$dir/cut/cut.job")
for f in DECOUPE.TXT DECOUPE.DPC; do [ -e "cut/$f" ] && { echo "estimate left cut/$f"; fail=1; }; done
# Finer steps: the disk fills while the outline is being written (not at the
# file's close); the previous cut's run file goes all the same.
sed -i 's/_mm=0,01/_mm=0,005/g' cut/VORLIX.INI
printf '1-1;2*15:X1A !1\r\n' > cut/DECOUPE.DPC
out=$(partial "$probe" build-cut "$dir/cut" "$dir/cut/cut.job")
expect "$out" "stopped=1"
grep -q '^message=.*File too large.*segment of side' <<<"$out" || { echo "not stopped while writing: $out" | grep -v '^step=\|^run='; fail=1; }
for f in DECOUPE.TXT DECOUPE.DPC; do [ -e "cut/$f" ] && { echo "build-cut (finer steps) left cut/$f"; fail=1; }; done
sed -i 's/_mm=0,005/_mm=0,01/g' cut/VORLIX.INI
# With room, the build goes through.
out=$("$probe" build-cut "$dir/cut" "$dir/cut/cut.job" 2>/dev/null | grep -v '^step=\|^run=')
grep -q '^total=[1-9]' <<<"$out" || { echo "no cut built with room: $out"; fail=1; }
rm -rf cut

# Nothing left behind but the files themselves.
[ "$(ls -A "$dir" | tr '\n' ' ')" = "OUT.CUT VORLIX.INI keep p.cvb root.dat tip.dat " ] || { echo "left: $(ls -A "$dir")"; fail=1; }

# With room, the same saves go through.
out=$("$probe" ini-write "$dir/VORLIX.INI" Projet Machine /m/A.TAB 2>/dev/null); expect "$out" "ok=True"
out=$("$probe" cut-export "$dir/p.cvb" "$dir/OUT.CUT" 2>/dev/null); expect "$out" "written=1"
cmp -s OUT.CUT keep/OUT.CUT && { echo "CUT file not written"; fail=1; }
exit $fail
