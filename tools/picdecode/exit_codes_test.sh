#!/bin/sh
# Checks picdecode's exit codes and output on tiny files made here.
# usage: exit_codes_test.sh PATH_TO_PICDECODE
set -u
tool="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
passed=0

expect() {  # expect NAME STATUS COMMAND...
  name="$1"; want="$2"; shift 2
  "$@" >/dev/null 2>&1
  got=$?
  if [ "$got" -eq "$want" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL: $name: exit $got, expected $want"
    failed=$((failed + 1))
  fi
}

check() {  # check NAME CONDITION...
  name="$1"; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $name"; failed=$((failed + 1)); fi
}

# 1 × 1 24-bit bitmap holding one red pixel.
printf 'BM\072\000\000\000\000\000\000\000\066\000\000\000' > "$dir/red.bmp"
printf '\050\000\000\000\001\000\000\000\001\000\000\000\001\000\030\000' >> "$dir/red.bmp"
printf '\000\000\000\000\004\000\000\000\000\000\000\000\000\000\000\000' >> "$dir/red.bmp"
printf '\000\000\000\000\000\000\000\000\000\000\377\000' >> "$dir/red.bmp"

# 1 × 1 GIF with two frames: red (index 1), then black (index 0).
printf 'GIF89a\001\000\001\000\200\000\000\000\000\000\377\000\000' > "$dir/two.gif"
printf '\054\000\000\000\000\001\000\001\000\000\002\002\114\001\000' >> "$dir/two.gif"
printf '\054\000\000\000\000\001\000\001\000\000\002\002\104\001\000\073' >> "$dir/two.gif"

printf '<html>not found</html>' > "$dir/page.html"

last3() { tail -c 3 "$1" | od -An -tx1 | tr -d ' \n'; }

expect "no arguments" 1 "$tool"
expect "one argument" 1 "$tool" "$dir/red.bmp"
expect "missing input" 1 "$tool" "$dir/absent.bmp" "$dir/out.pam"
expect "unknown output type" 1 "$tool" "$dir/red.bmp" "$dir/out.xyz"
expect "frame zero" 1 "$tool" --frame 0 "$dir/two.gif" "$dir/out.pam"
expect "frame not a number" 1 "$tool" --frame x "$dir/two.gif" "$dir/out.pam"
expect "unwritable output" 1 "$tool" "$dir/red.bmp" "$dir/no/such/dir/out.pam"
expect "html page" 2 "$tool" "$dir/page.html" "$dir/out.pam"

expect "bmp to pam" 0 "$tool" "$dir/red.bmp" "$dir/red.pam"
check "pam header" grep -q "TUPLTYPE RGB$" "$dir/red.pam"
check "pam pixel" [ "$(last3 "$dir/red.pam")" = "ff0000" ]
expect "bmp to png" 0 "$tool" "$dir/red.bmp" "$dir/red.png"
check "png signature" [ "$(head -c 4 "$dir/red.png" | od -An -tx1 | tr -d ' \n')" = "89504e47" ]

expect "first cycle" 0 "$tool" "$dir/two.gif" "$dir/one.pam"
check "first cycle pixel" [ "$(last3 "$dir/one.pam")" = "ff0000" ]
expect "second cycle" 0 "$tool" --frame 2 "$dir/two.gif" "$dir/two.pam"
check "second cycle pixel" [ "$(last3 "$dir/two.pam")" = "000000" ]

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
