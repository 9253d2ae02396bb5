#!/usr/bin/env bash
# The engine library exports exactly the entry's two names, IDRAVIK and
# _IDRAVIK: nothing of the engine's inside, of the C++ runtime or of the
# compiler's support code. Reads an ELF shared object (its dynamic symbol
# table) or a Windows DLL (its export table); a DLL must moreover need no DLL
# but the system's own (the C++ runtime is linked into it).
#
#   tests/engine/export_table_test.sh LIBRARY
set -euo pipefail
library=$1
objdump=${OBJDUMP:-objdump}
expected=$'IDRAVIK\n_IDRAVIK'
# DLLs every Windows installation carries.
system_dlls='^(KERNEL32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+|ADVAPI32|USER32|ntdll)\.dll$'

format=$("$objdump" -f "$library" | sed -n 's/.*file format \(.*\)$/\1/p')
case "$format" in
  elf*)
    # Defined dynamic symbols: the address is not zero and the section is not *UND*.
    exported=$("$objdump" -T "$library" | awk '/^[0-9a-f]+ / && $0 !~ /\*UND\*/ { print $NF }' | sort -u)
    needed=""
    ;;
  pei-*|pe-*)
    exported=$("$objdump" -p "$library" \
      | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort -u)
    needed=$("$objdump" -p "$library" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u)
    ;;
  *)
    echo "$library: not a shared library objdump can read (format: ${format:-unknown})" >&2
    exit 1
    ;;
esac

status=0
if [ "$exported" != "$expected" ]; then
  echo "$library exports:" >&2
  printf '  %s\n' $exported >&2
  echo "expected exactly IDRAVIK and _IDRAVIK" >&2
  status=1
fi
for dll in $needed; do
  if ! [[ $dll =~ $system_dlls ]]; then
    echo "$library needs $dll, which Windows does not carry" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "$library: exports IDRAVIK and _IDRAVIK only (${format})"
exit $status
