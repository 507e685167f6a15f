#!/usr/bin/env bash
# Checks the built programs without running them: every import is one that
# Windows XP has (the list is reviewed by hand; a new import fails here until it
# is checked and added), the hook library's exports carry their plain names, and
# the 32-bit files ask for no newer subsystem than Windows XP's 5.01.
# Usage: check-binaries.sh OBJDUMP TARGET BINDIR ALLOWLIST
set -u
objdump=$1 target=$2 bin=$3 allow=$4
fail=0
files=("$bin/tarnwell.dll" "$bin/Tarnwell.exe")
# The 64-bit package's 32-bit helper and its hook library are held to the
# same imports.
[ "$target" = win64 ] && files+=("$bin/tarnwell32.exe" "$bin/tarnwell32.dll")

for f in "${files[@]}"; do
    [ -f "$f" ] || { echo "missing: $f"; fail=1; continue; }
    od=$objdump
    case $f in *tarnwell32.*) od=i686-w64-mingw32-objdump ;; esac
    dump=$("$od" -p "$f") || { echo "objdump failed on $f"; fail=1; continue; }
    # "DLL Name: X" starts a block; indented rows after it name the functions.
    imports=$(awk '/DLL Name:/ {dll=tolower($3)} /^\t[ 0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ {print dll ":" $NF}
                   /^\t[0-9a-f]+ +[0-9]+ +[A-Za-z_]/ {print dll ":" $NF}' <<<"$dump" | sort -u)
    [ -n "$imports" ] || { echo "no imports read from $f"; fail=1; }
    while read -r imp; do
        [ -z "$imp" ] && continue
        if ! grep -qxF "$imp" "$allow"; then
            echo "$(basename "$f"): import not known to exist on Windows XP: $imp"; fail=1
        fi
    done <<<"$imports"
    if [ "$target" = win32 ]; then
        major=$(awk '/MajorSubsystemVersion/ {print $2}' <<<"$dump")
        minor=$(awk '/MinorSubsystemVersion/ {print $2}' <<<"$dump")
        if [ $((major * 100 + minor)) -gt 501 ]; then
            echo "$(basename "$f"): subsystem version $major.$minor is newer than Windows XP (5.01)"; fail=1
        fi
    fi
done

exports=$(awk '/\[Ordinal\/Name Pointer\] Table/ {on=1; next} on && /^\t\[/ {print $NF} on && /^$/ {on=0}' \
          <<<"$("$objdump" -p "$bin/tarnwell.dll")" | sort | tr '\n' ' ')
if [ "$exports" != "RemoveHook SetHook " ]; then
    echo "tarnwell.dll exports '$exports', expected exactly RemoveHook and SetHook"; fail=1
fi
if [ "$target" = win64 ]; then
    exports=$(awk '/\[Ordinal\/Name Pointer\] Table/ {on=1; next} on && /^\t\[/ {print $NF} on && /^$/ {on=0}' \
              <<<"$(i686-w64-mingw32-objdump -p "$bin/tarnwell32.dll")" | sort | tr '\n' ' ')
    if [ "$exports" != "HookThread UnhookThread " ]; then
        echo "tarnwell32.dll exports '$exports', expected exactly HookThread and UnhookThread"; fail=1
    fi
fi
for f in "${files[@]}"; do
    od=$objdump
    case $f in *tarnwell32.*) od=i686-w64-mingw32-objdump ;; esac
    if "$od" -p "$f" | grep -qiE 'DLL Name: (libstdc|libgcc|libwinpthread)'; then
        echo "$(basename "$f") needs a runtime DLL; the runtime must be linked in"; fail=1
    fi
done
[ $fail = 0 ] && echo "binaries of $target: imports, exports and subsystem version are as required"
exit $fail
