# Sourced by a bench script once WINEPREFIX names the build's prefix and before its first Wine
# program. When no server of the prefix runs yet, the bench starts one, and with it the prefix's
# services, desktop and device hosts (and any agent the editor starts), which outlive the bench's
# programs and hold its output open: end_bench_wine, called from the script's EXIT trap, ends
# them all, on failure and Ctrl+C too. A server that ran already belongs to someone else.
BENCH_STARTS_WINE=1
# Signal 0 ends nothing: it only tells whether the server runs.
wineserver -k0 2>/dev/null && BENCH_STARTS_WINE=0
end_bench_wine() {
  [ "$BENCH_STARTS_WINE" = 1 ] || return 0
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
trap 'exit 130' INT TERM
