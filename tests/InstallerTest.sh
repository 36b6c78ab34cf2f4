#!/usr/bin/env bash
# The installer under Wine, silently, in a fresh prefix of its own with a stored photo set: a
# first install, an install again while the agent runs, upgrades while a file of the copy is in use
# (silently, then through the keyboard with Retry), a folder that cannot be written, the uninstall,
# then an install in a folder with spaces and accents beside a stale InstallDir, installs elsewhere
# that fail midway, the move to another folder, an uninstaller run outside its copy, the uninstall of
# a copy that lost its agent, a silent install among another program's files of our names, and an
# install among the user's own files (the folder page's question through the keyboard, then
# silently) and its uninstall. None of the prefix's processes holds ctest's output, and every one
# of them ends with the script, on failure too (wineserver -k, then -w, before the prefix is deleted).
# WORK_DIR is named after the test: tools/lumetta fails the run, naming the test, when a process of
# a prefix under the build folder is still running after ctest, and finds the test by that name.
#   InstallerTest.sh SETUP_EXE PROBE_EXE WORK_DIR DIST_DIR VERSION
set -euo pipefail

SETUP=$(realpath "$1") PROBE=$(realpath "$2") WORK=$(realpath -m "$3") DIST=$(realpath "$4") VERSION=$5
. "$(dirname "${BASH_SOURCE[0]}")/PrivatePrefix.sh"
# Wine takes the command line's and the file names' encoding from the locale.
export LC_ALL=C.UTF-8
APP='Software\Orvaneware\Lumetta'
RUN='Software\Microsoft\Windows\CurrentVersion\Run'
UNINSTALL='Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumetta'
SET_ID='{0F1E2D3C-4B5A-4968-8778-695A4B3C2D1E}'

FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
expect() { # what, expected, actual
  [ "$2" = "$3" ] && echo "ok: $1" || fail "$1: expected [$2], got [$3]"
}

probe() { wine "$PROBE" "$@" 2>>"$LOG" </dev/null | tr -d '\r'; }
has_key() { wine "$PROBE" key "$1" >>"$LOG" 2>&1 </dev/null; }
agents() { probe processes lmtagent.exe | cut -d' ' -f1 | paste -sd' '; }
agent_programs() { probe processes lmtagent.exe | cut -d' ' -f2- | paste -sd'|'; }
# A Windows path of the prefix's C: drive on the host.
host() { local p=${1#[Cc]:}; echo "$WINEPREFIX/drive_c${p//\\//}"; }
# KEY NAME=EXPECTED...: one probe for all the values of KEY; "(absent)" stands for a missing value
# and "*" takes any. The values read are left in VALUES.
expect_values() {
  local key=$1 pair i names=() expected=()
  shift
  for pair in "$@"; do names+=("${pair%%=*}"); expected+=("${pair#*=}"); done
  mapfile -t VALUES < <(probe value "$key" "${names[@]}")
  for i in "${!names[@]}"; do
    [ "${expected[$i]}" = "*" ] || expect "${names[$i]}" "${expected[$i]}" "${VALUES[$i]:-}"
  done
}
# Polls (0.25 s steps, at most 30 s) until the command prints the expected text.
wait_for() {
  local expected=$1 i
  shift
  for i in $(seq 1 120); do
    [ "$("$@")" = "$expected" ] && return 0
    sleep 0.25
  done
  return 1
}
install() { # [FOLDER]: exit code of a silent install
  local args=/S
  [ $# -gt 0 ] && args="/S /D=$1"
  local rc=0
  wine "$PROBE" run "$(winepath -w "$SETUP" 2>>"$LOG")" "$args" >>"$LOG" 2>&1 </dev/null || rc=$?
  echo "$rc"
}

# ---- a fresh prefix: null display driver, fonts, one stored photo set --------------------------
rm -rf "$WORK"
mkdir -p "$WORK"
wineboot -i >>"$LOG" 2>&1 </dev/null || true
wineserver -w
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
photo=$(winepath -w "$DIST/Frameset/example.jpg" 2>>"$LOG")
{
  printf 'REGEDIT4\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\r\n"Graphics"="x11,null"\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"Arial"="Liberation Sans"\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\%s\\PhotoSets\\%s]\r\n' "$APP" "$SET_ID"
  printf '"PhotoFile"="%s"\r\n"Frame"="frame2.ini"\r\n' "${photo//\\/\\\\}"
  printf '"X"=dword:00000064\r\n"Y"=dword:00000064\r\n"Transparency"=dword:00000064\r\n'
} >"$WORK/settings.reg"
wine regedit /S "$(winepath -w "$WORK/settings.reg" 2>>"$LOG")" >>"$LOG" 2>&1 </dev/null
wineserver -k >>"$LOG" 2>&1 || true
wineserver -w
# One server for the whole run.
wineserver -p >>"$LOG" 2>&1 </dev/null
has_key "$APP\\PhotoSets\\$SET_ID" || fail "the photo set was not stored before the install"

local_appdata=$(wine cmd /c echo %LOCALAPPDATA% 2>>"$LOG" </dev/null | tr -d '\r')
DEFAULT_DIR="$local_appdata\\Programs\\Lumetta"
MENU=$(host "$(wine cmd /c echo %APPDATA% 2>>"$LOG" </dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs")

# Checks an install in FOLDER (Windows path): files, registry, shortcuts, the agent with the set,
# the programs' version resources.
check_installed() {
  local dir=$1 hostdir f
  hostdir=$(host "$dir")
  for f in lmtsedit.exe lmtagent.exe english.lng manual.chm Uninstall.exe; do
    [ -f "$hostdir/$f" ] || fail "$dir\\$f missing"
  done
  diff -r "$DIST" "$hostdir" | grep -v "^Only in $hostdir" && fail "the install folder differs from dist/"
  expect_values "$APP" "InstallDir=$dir\\"
  expect_values "$RUN" "Lumetta=\"$dir\\lmtagent.exe\""
  expect_values "$UNINSTALL" DisplayName=Lumetta "DisplayVersion=$VERSION" Publisher=Orvaneware \
    "DisplayIcon=\"$dir\\lmtsedit.exe\"" "InstallLocation=$dir" "UninstallString=\"$dir\\Uninstall.exe\"" \
    "QuietUninstallString=\"$dir\\Uninstall.exe\" /S" NoModify=1 NoRepair=1 "EstimatedSize=*"
  local size=${VALUES[9]:-0} kb
  kb=$(du -sk --apparent-size "$hostdir" | cut -f1) || kb=0
  # In KB: within 5 % of the folder's size.
  [ $((size * 100)) -ge $((kb * 95)) ] && [ $((size * 100)) -le $((kb * 105)) ] \
    && echo "ok: EstimatedSize $size KB" || fail "EstimatedSize [$size] for a folder of $kb KB"
  [ -f "$MENU/Lumetta.lnk" ] && [ -f "$MENU/Lumetta Manual.lnk" ] || fail "Start menu shortcuts missing in $MENU"
  wait_for 1 probe shown TLMTWndClass || true
  expect "framed photos shown" 1 "$(probe shown TLMTWndClass)"
  expect "one agent, from the folder" "$dir\\lmtagent.exe" "$(agent_programs)"
  local common="CompanyName=Orvaneware|ProductName=Lumetta"
  expect "version resources" \
    "Fixed=$VERSION.0|$common|FileDescription=Lumetta editor|FileVersion=$VERSION|ProductVersion=$VERSION|Fixed=$VERSION.0|$common|FileDescription=Lumetta desktop agent|FileVersion=$VERSION|ProductVersion=$VERSION" \
    "$(probe version "$dir\\lmtsedit.exe" "$dir\\lmtagent.exe" | paste -sd'|')"
}

# The files under a host folder, relative to it, sorted, one a line.
files_in() { (cd "$1" 2>/dev/null && find . -type f | sed 's|^\./||' | sort); }
# The same with each file's size and change time: a file written again shows.
stamps() { (cd "$1" 2>/dev/null && find . -type f -printf '%P %s %C@\n' | sort); }
# Holds the Windows file $1 open as a help viewer does (reading, shared for reading only) until release.
hold() {
  : >"$WORK/held"
  (exec wine "$PROBE" hold "$1") >"$WORK/held" 2>>"$LOG" </dev/null &
  wait_for held tr -d '\r' <"$WORK/held" || fail "$1 could not be held"
}
release() { wine "$PROBE" release >>"$LOG" 2>&1 </dev/null; }
dialogs() { probe shown '#32770'; }

# Makes the folder C:\NAME of someone else's FILEs (relative paths; an .exe is a program whose
# version resource does not name ours).
others_folder() {
  local dir f
  dir=$(host "C:\\$1")
  shift
  mkdir -p "$dir"
  for f in "$@"; do
    mkdir -p "$(dirname "$dir/$f")"
    case $f in
      *.exe) cp "$PROBE" "$dir/$f" ;;
      *) echo "not Lumetta's" >"$dir/$f" ;;
    esac
  done
}

# Uninstalls the copy in FOLDER silently, as the installed programs list does, and checks it is gone
# but for the user's FILEs (relative paths) there, which stay, and with them the folder.
check_uninstall() {
  local dir=$1 hostdir quiet i left
  hostdir=$(host "$dir")
  shift
  left=$(printf '%s\n' "$@" | sort)
  quiet=$(probe value "$UNINSTALL" QuietUninstallString)
  # "C:\...\Uninstall.exe" /S: the uninstaller copies itself away and returns at once.
  local uninstaller=${quiet#\"}
  uninstaller=${uninstaller%%\"*}
  wine "$PROBE" run "$uninstaller" "${quiet##*\" }" >>"$LOG" 2>&1 </dev/null || fail "the uninstaller failed to start"
  for i in $(seq 1 120); do
    [ "$(files_in "$hostdir")" = "$left" ] && break
    sleep 0.25
  done
  expect "files left in $dir" "$left" "$(files_in "$hostdir")"
  [ $# = 0 ] && [ -e "$hostdir" ] && fail "$dir is left"
  wait_for "" agents || fail "an agent still runs: $(agents)"
  expect_values "$RUN" "Lumetta=(absent)"
  expect_values "$APP" "InstallDir=(absent)" "Language=(absent)"
  has_key "$UNINSTALL" && fail "the Uninstall key is left" || echo "ok: Uninstall key gone"
  has_key "$APP\\PhotoSets\\$SET_ID" && echo "ok: the photo set is kept" || fail "the photo set was removed"
  [ -e "$MENU/Lumetta.lnk" ] || [ -e "$MENU/Lumetta Manual.lnk" ] && fail "Start menu shortcuts are left" || true
}

echo "== first install, into the default folder $DEFAULT_DIR"
expect "exit code" 0 "$(install)"
check_installed "$DEFAULT_DIR"
expect_values "$APP" Language=english.lng

echo "== install again while the agent and the editor run; a chosen language stays"
old_agent=$(agents)
wine reg add "HKCU\\$APP" /v Language /d other.lng /f >>"$LOG" 2>&1 </dev/null
wine "$(host "$DEFAULT_DIR")/lmtsedit.exe" >>"$LOG" 2>&1 </dev/null &
wait_for 1 probe shown TLMTSEditorWndClass || fail "the editor did not come up"
expect "exit code" 0 "$(install)"
check_installed "$DEFAULT_DIR"
[ "$(agents)" != "$old_agent" ] && echo "ok: the agent was started anew" || fail "the old agent $old_agent still runs"
expect "editors after the install" "" "$(probe processes lmtsedit.exe)"
expect_values "$APP" Language=other.lng

echo "== an upgrade that cannot replace a file in use leaves the copy as it was, its agent running"
# manual.chm is found in use before anything is ended; lmtagent.exe only once the agent has ended.
copy=$(stamps "$(host "$DEFAULT_DIR")")
for held in manual.chm lmtagent.exe; do
  running=$(agents)
  hold "$DEFAULT_DIR\\$held"
  expect "exit code with $held in use" 2 "$(install)"
  release
  expect "the copy after $held in use" "$copy" "$(stamps "$(host "$DEFAULT_DIR")")"
  wait_for 1 probe shown TLMTWndClass || true
  expect "framed photos shown" 1 "$(probe shown TLMTWndClass)"
  expect "one agent, from the folder" "$DEFAULT_DIR\\lmtagent.exe" "$(agent_programs)"
  [ $held = lmtagent.exe ] || expect "the agent was left running" "$running" "$(agents)"
done

echo "== the same through the keyboard: the file in use is named, and Retry goes on once it is free"
hold "$DEFAULT_DIR\\manual.chm"
(wine "$PROBE" run "$(winepath -w "$SETUP")") >>"$LOG" 2>&1 </dev/null &
setup_pid=$!
wait_for 1 dialogs || fail "the folder page did not come up ($(dialogs) dialogs shown)"
probe keys Return
wait_for 2 dialogs || fail "no question about the file in use"
probe texts '#32770' | grep -qF "$DEFAULT_DIR\\manual.chm" && echo "ok: the question names the file" \
  || fail "the question does not name the file: $(probe texts '#32770' | paste -sd'|')"
expect "the copy while asking" "$copy" "$(stamps "$(host "$DEFAULT_DIR")")"
release
probe keys r
finish_page() { probe texts '#32770' | grep -cxF '&Finish'; }
wait_for 1 finish_page || fail "the install did not go on to its end"
# Finish, with "Start Lumetta" ticked as it comes: the editor it starts is ended by the uninstall below.
probe keys Return
rc=0
wait "$setup_pid" || rc=$?
expect "exit code" 0 "$rc"
wait_for 1 probe shown TLMTSEditorWndClass || fail "the editor did not start"
check_installed "$DEFAULT_DIR"

echo "== folders that cannot be written change nothing: a drive that refuses, a path through a file"
ln -s /proc "$WINEPREFIX/dosdevices/p:"
: >"$WINEPREFIX/drive_c/blocker"
running=$(agents)
for folder in 'P:\Lumetta' 'C:\blocker\Lumetta'; do
  rc=$(install "$folder")
  [ "$rc" != 0 ] && echo "ok: exit code $rc for $folder" || fail "exit code 0 for $folder"
  expect_values "$APP" "InstallDir=$DEFAULT_DIR\\" Language=other.lng
  expect_values "$RUN" "Lumetta=\"$DEFAULT_DIR\\lmtagent.exe\""
  expect_values "$UNINSTALL" "InstallLocation=$DEFAULT_DIR"
  expect "the agent still runs" "$running" "$(agents)"
done
[ -f "$WINEPREFIX/drive_c/blocker" ] || fail "C:\\blocker was changed"

echo "== uninstall"
check_uninstall "$DEFAULT_DIR"

echo "== an install beside a stale InstallDir: another program's folder and an empty folder stay"
ACCENTS='C:\Mes Photos Élodie\Lumetta'
OTHER_FILES=(Uninstall.exe lmtagent.exe manual.chm english.lng Frameset/frame2.ini)
others_folder Other "${OTHER_FILES[@]}"
others_folder Empty
for stale in 'C:\Other' 'C:\Empty'; do
  wine reg add "HKCU\\$APP" /v InstallDir /d "$stale\\" /f >>"$LOG" 2>&1 </dev/null
  expect "exit code" 0 "$(install "$ACCENTS")"
done
expect "C:\\Other's files" "$(printf '%s\n' "${OTHER_FILES[@]}" | sort)" "$(files_in "$(host 'C:\Other')")"
[ -d "$(host 'C:\Empty')" ] && echo "ok: C:\\Empty is kept" || fail "C:\\Empty was removed"
check_installed "$ACCENTS"
expect_values "$APP" Language=english.lng

echo "== installs elsewhere that cannot write every file leave the installed copy working"
# A folder in the place of one of our files: one midway, then the last one written.
for blocked in manual.chm Uninstall.exe; do
  rm -rf "$(host 'C:\Blocked')"
  mkdir -p "$(host 'C:\Blocked\Lumetta')/$blocked"
  rc=$(install 'C:\Blocked\Lumetta')
  [ "$rc" != 0 ] && echo "ok: exit code $rc with $blocked blocked" || fail "exit code 0 with $blocked blocked"
  check_installed "$ACCENTS"
done

echo "== install into another folder: the copy moves there, the language chosen stays"
MOVED='C:\Autre dossier\Lumetta'
wine reg add "HKCU\\$APP" /v Language /d other.lng /f >>"$LOG" 2>&1 </dev/null
expect "exit code" 0 "$(install "$MOVED")"
[ -e "$(host "$ACCENTS")" ] && fail "$ACCENTS is left: $(ls -A "$(host "$ACCENTS")" | paste -sd' ')" \
  || echo "ok: the old copy is gone"
check_installed "$MOVED"
expect_values "$APP" Language=other.lng

echo "== an uninstaller copied into a folder of the user's changes nothing, there or in the installed copy"
# The user's files of our names, and our uninstaller copied beside them.
MINE_FILES=(Uninstall.exe manual.chm english.lng Frameset/wood_oak.ini)
others_folder Mine "${MINE_FILES[@]:1}"
cp "$(host "$MOVED")/Uninstall.exe" "$(host 'C:\Mine')/"
agent=$(agents)
rc=0
wine "$PROBE" run 'C:\Mine\Uninstall.exe' '/S _?=C:\Mine' >>"$LOG" 2>&1 </dev/null || rc=$?
expect "exit code" 2 "$rc"
expect "C:\\Mine's files" "$(printf '%s\n' "${MINE_FILES[@]}" | sort)" "$(files_in "$(host 'C:\Mine')")"
expect_values "$APP" "InstallDir=$MOVED\\" Language=other.lng
expect_values "$RUN" "Lumetta=\"$MOVED\\lmtagent.exe\""
expect_values "$UNINSTALL" "InstallLocation=$MOVED"
[ -f "$MENU/Lumetta.lnk" ] && [ -f "$MENU/Lumetta Manual.lnk" ] && echo "ok: shortcuts kept" \
  || fail "the Start menu shortcuts were removed"
expect "the agent still runs" "$agent" "$(agents)"

echo "== a copy that lost its agent (a scanner's quarantine) is still taken away by its uninstaller"
rm "$(host "$MOVED")/lmtagent.exe"
check_uninstall "$MOVED"

echo "== silently, a folder of another program's files of our names stops the install unchanged"
others_folder Foo Uninstall.exe lmtagent.exe notes.txt
foo=$(stamps "$(host 'C:\Foo')")
expect "exit code" 2 "$(install 'C:\Foo')"
expect "C:\\Foo's files" "$foo" "$(stamps "$(host 'C:\Foo')")"
expect_values "$APP" "InstallDir=(absent)"

echo "== a folder of the user's own files: the folder page asks first (No through the keyboard)"
OWN='C:\Mes documents'
OWN_FILES=(Frameset/mine.ini notes.txt)
others_folder 'Mes documents' "${OWN_FILES[@]}"
(wine "$PROBE" run "$(winepath -w "$SETUP")" "/D=$OWN") >>"$LOG" 2>&1 </dev/null &
setup_pid=$!
wait_for 1 dialogs || fail "the folder page did not come up ($(dialogs) dialogs shown)"
probe keys Return
wait_for 2 dialogs && echo "ok: the folder page asks" || fail "the folder page did not ask"
probe keys n
wait_for 1 dialogs || fail "the question stayed"
probe keys Escape
wait_for 2 dialogs || fail "no question on leaving"
probe keys y
for i in $(seq 1 120); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.25; done
kill -0 "$setup_pid" 2>/dev/null && fail "the installer did not end"
expect "the user's files after No" "$(printf '%s\n' "${OWN_FILES[@]}")" "$(files_in "$(host "$OWN")")"
expect_values "$APP" "InstallDir=(absent)"

echo "== the same folder silently: the install goes on, and the uninstall leaves the user's files"
expect "exit code" 0 "$(install "$OWN")"
check_installed "$OWN"
check_uninstall "$OWN" "${OWN_FILES[@]}"

if [ "$FAILURES" -gt 0 ]; then
  echo "$FAILURES check(s) failed; Wine's output is in $LOG"
  exit 1
fi
echo "all installer checks passed"
