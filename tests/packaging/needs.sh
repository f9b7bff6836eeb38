# Sourced by the packaging checks: 'needs TOOL PACKAGE' ends the check as skipped (77)
# with a message when TOOL is not installed.
needs() {
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "SKIP: $1 is not installed (Debian package $2; tools/install-deps.sh all installs it)"
    exit 77
  fi
}
