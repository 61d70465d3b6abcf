# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The shell tests' reading of the one table of the tools the tests need (tools.tsv beside this
# file), which the runners read through missing_tool() in __init__.py: sourced by a test, then
#   not_installed TOOL
# sets missing to what that runner says of a missing tool, its Debian package and why the tests
# need it, for the test to print before it is skipped. A tool the table does not name stops the
# test as failed: its package would be unknown to .ci/run as well.
tools_table=$(dirname "${BASH_SOURCE[0]}")/tools.tsv

not_installed() {
  local tool package why
  while IFS=$'\t' read -r tool package why; do
    if [ "$tool" = "$1" ]; then
      missing="$1 is not installed (Debian package $package: $why)"
      return
    fi
  done <"$tools_table"
  echo "FAIL $1 is not in $tools_table, the table of the tools the tests need"
  exit 1
}
