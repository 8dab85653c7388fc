#!/usr/bin/env bash
# installed.sh BUILD: installs the build into a fresh folder the way a package
# does (cmake --install --strip, as the README gives it, with DESTDIR) and
# checks what lands there: both programs, stripped, which start from there
# and answer --version, their modules, the desktop entry, the icon and the AppStream file,
# checked by their validators when they are installed.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage/root cmake --install "$build" --prefix /usr --strip >/dev/null
root=$stage/root/usr
for file in bin/tolvane bin/tolvane-cli share/applications/tolvane.desktop \
  share/icons/hicolor/scalable/apps/tolvane.svg share/metainfo/org.tolvane.Tolvane.metainfo.xml; do
  [[ -f $root/$file ]] || { echo "not installed: $file"; exit 1; }
done

for program in tolvane tolvane-cli; do
  if readelf -S "$root/bin/$program" | grep -q '\.symtab'; then echo "not stripped: bin/$program"; exit 1; fi
  "$root/bin/$program" --version | grep -q "^$program [0-9]" || { echo "$program --version: no version"; exit 1; }
done

mkdir "$stage/home" "$stage/tmp"
HOME=$stage/home TMPDIR=$stage/tmp "$root/bin/tolvane" --smoke
"$root/bin/tolvane-cli" --help | grep -q "tolvane-cli"
# Both modules load from the installed tree: the index module's keys, and the
# model module's scan, whose unknown drive is an error.
"$root/bin/tolvane-cli" keys DSCF0001.RAF | grep -q '"best":"DSCF0001"'
if HOME=$stage/home "$root/bin/tolvane-cli" scan --drive none 2>"$stage/err"; then exit 1; fi
grep -q "No drive has the id none" "$stage/err"
# So does the module of picture libraries, which a JPEG without a capture time
# in its own headers is handed to: without it the header fails.
[[ -f $root/lib/tolvane/tolvane-image-libraries.so ]] || { echo "not installed: lib/tolvane/tolvane-image-libraries.so"; exit 1; }
printf '\xff\xd8\xff\xd9%012d' 0 >"$stage/undated.jpg"
"$root/bin/tolvane-cli" header "$stage/undated.jpg" | grep -q '"captured":""' ||
  { echo "tolvane-cli header: the picture libraries did not load from the installed tree"; exit 1; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/tolvane.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/org.tolvane.Tolvane.metainfo.xml"
fi
echo "installed and started"
