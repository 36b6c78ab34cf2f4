; The per-user installer of Lumetta. installer/CMakeLists.txt builds it with makensis and defines:
;   VERSION                       the product's version (the project VERSION in CMakeLists.txt)
;   EDITOR_EXE, AGENT_EXE, MANUAL the built programs and the help file
;   CONTENT                       the generated macros that install and remove dist/'s files
;   ICON, OUTFILE                 the installer's icon and the file to write
; No administrator: the programs go to the user's own folder and every registry value to HKCU.
; Silent with /S; /D=FOLDER (last, unquoted) chooses the folder. Exit code 2 when the folder cannot
; be written, a file there that would be replaced is in use, a silent install would replace another
; program's file, or a running program would not end; nothing is changed then, and an agent ended for
; the install runs again. An install into another folder than the installed copy's writes and
; registers the new copy, and only then takes the old one away; when the new copy cannot be written
; (exit code 2), the old one stays as it was.
; Neither program ends, overwrites or deletes anything in a folder that holds no copy of ours.

Target amd64-unicode
Unicode true
RequestExecutionLevel user
SetCompressor /SOLID lzma
; A file that cannot be written stops the install (Retry or Cancel): a copy with a file missing is
; never registered, nor an old copy taken away for it.
AllowSkipFiles off

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include "${CONTENT}"

!define APP_KEY "Software\Orvaneware\Lumetta"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumetta"
!define UNINSTALLER "Uninstall.exe"
!define MANUAL_LINK "$SMPROGRAMS\Lumetta Manual.lnk"
!define EDITOR_LINK "$SMPROGRAMS\Lumetta.lnk"

; The registered copy in another folder that this install replaces ("" for none).
Var OldCopy
; 1 while the agent of $INSTDIR, or of $OldCopy, was ended by this install and not started again.
Var AgentHere
Var AgentOld
; How often EndProgram asked its last program to end.
Var Asked
; 1 when a file of one of our names in $INSTDIR is not ours to replace (a silent install into a
; folder that holds no copy of ours).
Var Foreign
; The file (relative to $INSTDIR) that stops the install, "" while none does.
Var Blocked

Name "Lumetta"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Lumetta"
; An upgrade offers the folder of the installed copy.
InstallDirRegKey HKCU "${APP_KEY}" "InstallDir"
BrandingText "Lumetta ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\lmtsedit.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Lumetta"
; The sign-in entry is written with the files; the box only takes it away again when cleared.
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show my framed photos when I sign in"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION SignInKept
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FinishLeave
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "Orvaneware"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Lumetta"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Lumetta setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright Orvaneware"

; ---- ending the running programs ------------------------------------------------------------------
; Windows neither overwrites nor deletes a running program. Each program ends on WM_CLOSE to its
; main window; its process is then waited for, at most 10 s. Only the programs of one folder are
; ended: another copy's go on running. The editor goes first: it would start the agent again.
!macro END_PROGRAMS_FUNCTIONS un
; $R3 a window. $R5 on return: a handle to its process when that runs from the folder $R7, else 0.
Function ${un}ProcessInFolder
  Push $R4
  Push $R8
  System::Call "user32::GetWindowThreadProcessId(p R3, *i .R4)"
  ; SYNCHRONIZE and PROCESS_QUERY_LIMITED_INFORMATION: its file is read, and the process waited for,
  ; as the file stays locked until it has ended.
  System::Call "kernel32::OpenProcess(i 0x00101000, i 0, i R4) p .R5"
  ${If} $R5 P<> 0
    System::Call "kernel32::QueryFullProcessImageNameW(p R5, i 0, w .R8, *i ${NSIS_MAX_STRLEN}) i .R4"
    ${GetParent} $R8 $R8
    ${If} $R4 = 0
    ${OrIf} $R8 != $R7
      System::Call "kernel32::CloseHandle(p R5)"
      StrCpy $R5 0
    ${EndIf}
  ${EndIf}
  Pop $R8
  Pop $R4
FunctionEnd

; $R0 window class, $R1 window title ("" for any), $R7 the folder. $R2 on return: 1 when no such
; program of that folder runs any more.
Function ${un}EndProgram
  Push $R3
  Push $R4
  Push $R5
  Push $R6
  StrCpy $R2 1
  StrCpy $R6 0
  ${Do}
    StrCpy $R3 0
    ${Do}
      FindWindow $R3 "$R0" "$R1" 0 $R3
      ${IfThen} $R3 = 0 ${|} ${ExitDo} ${|}
      Call ${un}ProcessInFolder
      ${IfThen} $R5 P<> 0 ${|} ${ExitDo} ${|}
    ${Loop}
    ${IfThen} $R3 = 0 ${|} ${ExitDo} ${|}
    ${If} $R6 = 3
      ; Asked three times and a window is still there: it refuses to end.
      System::Call "kernel32::CloseHandle(p R5)"
      StrCpy $R2 0
      ${ExitDo}
    ${EndIf}
    IntOp $R6 $R6 + 1
    SendMessage $R3 ${WM_CLOSE} 0 0 /TIMEOUT=5000
    System::Call "kernel32::WaitForSingleObject(p R5, i 10000) i .R4"
    System::Call "kernel32::CloseHandle(p R5)"
    ${If} $R4 <> 0
      StrCpy $R2 0
      ${ExitDo}
    ${EndIf}
  ${Loop}
  StrCpy $Asked $R6
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
FunctionEnd

; $R7 the folder. $R2 on return: 1 when neither program runs from it any more. $R3 on return: 1
; when its agent was running and has ended.
Function ${un}EndPrograms
  Push $R0
  Push $R1
  StrCpy $R3 0
  StrCpy $R0 "TLMTSEditorWndClass"
  StrCpy $R1 ""
  Call ${un}EndProgram
  ${If} $R2 = 1
    StrCpy $R0 "TLMTAgentWndClass"
    StrCpy $R1 "LMTAgentWndClass"
    Call ${un}EndProgram
    ${If} $R2 = 1
    ${AndIf} $Asked > 0
      StrCpy $R3 1
    ${EndIf}
  ${EndIf}
  ${If} $R2 <> 1
    MessageBox MB_OK|MB_ICONSTOP "Lumetta is still running and did not end when asked.$\r$\n$\r$\nClose the Lumetta window, choose Exit in a framed photo's menu, and try again." /SD IDOK
  ${EndIf}
  Pop $R1
  Pop $R0
FunctionEnd

; ---- a copy of ours -------------------------------------------------------------------------------
; A folder holds a copy of ours when our uninstaller is there, naming this product in its version
; resource, and either our agent is there too or the folder is the registered copy's (InstallDir and
; the Apps entry's uninstaller name it): a registered copy that lost files (a scanner's quarantine)
; can still be removed or installed again. Files of the same names in any other folder (a stale
; InstallDir, an uninstaller copied elsewhere) are someone else's: no program there is ended,
; nothing deleted.
; $R7 the folder. $R2 on return: 1 when it holds a copy of ours.
Function ${un}IsOurCopy
  Push $R0
  Push $R1
  StrCpy $R0 "$R7\${UNINSTALLER}"
  Call ${un}IsOurFile
  ${If} $R2 = 1
    ReadRegStr $R0 HKCU "${APP_KEY}" "InstallDir"
    ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "UninstallString"
    ${If} $R0 != "$R7\"
    ${OrIf} $R1 != '"$R7\${UNINSTALLER}"'
      StrCpy $R0 "$R7\lmtagent.exe"
      Call ${un}IsOurFile
    ${EndIf}
  ${EndIf}
  Pop $R1
  Pop $R0
FunctionEnd

; $R0 a file. $R2 on return: 1 when its version resource names this product (ProductName), in the
; resource's first language: the programs' resources are Unicode (040904B0), the uninstaller's are
; NSIS's (040904E4).
Function ${un}IsOurFile
  Push $0
  Push $1
  Push $2
  Push $3
  StrCpy $R2 0
  System::Call "version::GetFileVersionInfoSizeW(w R0, *i .r2) i .r0"
  ${If} $0 > 0
    System::Alloc $0
    Pop $1
    System::Call "version::GetFileVersionInfoW(w R0, i 0, i r0, p r1) i .r2"
    ${If} $2 <> 0
      System::Call "version::VerQueryValueW(p r1, w '\VarFileInfo\Translation', *p .r2, *i .r3) i .r0"
      ${If} $0 <> 0
      ${AndIf} $3 >= 4
        System::Call "*$2(&i2 .r2, &i2 .r3)"
        IntFmt $2 "%04X" $2
        IntFmt $3 "%04X" $3
        System::Call "version::VerQueryValueW(p r1, w '\StringFileInfo\$2$3\ProductName', *p .r2, *i .r3) i .r0"
        ${If} $0 <> 0
          System::Call "kernel32::lstrcpynW(w .r3, p r2, i ${NSIS_MAX_STRLEN})"
          ${IfThen} $3 S== "Lumetta" ${|} StrCpy $R2 1 ${|}
        ${EndIf}
      ${EndIf}
    ${EndIf}
    System::Free $1
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; ---- taking a copy away ---------------------------------------------------------------------------
; Takes away the copy of ours in the folder $R7, whose programs have ended: the files we install
; there (any others stay, and with them the folder), the sign-in and the
; Uninstall entries where they name that folder, and, when it is the registered copy (InstallDir),
; InstallDir and the Start menu shortcuts. Another copy's entries stay, and so do the photo sets.
Function ${un}RemoveCopy
  Push $R8
  ReadRegStr $R8 HKCU "${RUN_KEY}" "Lumetta"
  ${IfThen} $R8 == '"$R7\lmtagent.exe"' ${|} DeleteRegValue HKCU "${RUN_KEY}" "Lumetta" ${|}
  ReadRegStr $R8 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${IfThen} $R8 == $R7 ${|} DeleteRegKey HKCU "${UNINSTALL_KEY}" ${|}
  ReadRegStr $R8 HKCU "${APP_KEY}" "InstallDir"
  ${If} $R8 == "$R7\"
  ${OrIf} $R8 == ""
    DeleteRegValue HKCU "${APP_KEY}" "InstallDir"
    Delete "${EDITOR_LINK}"
    Delete "${MANUAL_LINK}"
  ${EndIf}

  Delete "$R7\lmtsedit.exe"
  Delete "$R7\lmtagent.exe"
  Delete "$R7\manual.chm"
  !insertmacro LUMETTA_DELETE_CONTENT $R7
  Delete "$R7\${UNINSTALLER}"
  RMDir "$R7"
  Pop $R8
FunctionEnd
!macroend
!insertmacro END_PROGRAMS_FUNCTIONS ""
!insertmacro END_PROGRAMS_FUNCTIONS "un."

; ---- the install folder ---------------------------------------------------------------------------
; Whether $INSTDIR can be made and written, tried without leaving anything behind: the folders made
; for the trial are taken away again. $R0 on return: 1 when it can.
Function FolderWritable
  Push $R1
  Push $R2
  ; The nearest folder that exists already.
  StrCpy $R1 $INSTDIR
  ${DoUntil} ${FileExists} "$R1\*.*"
    ${GetParent} $R1 $R1
    ${IfThen} $R1 == "" ${|} ${ExitDo} ${|}
  ${Loop}
  StrCpy $R0 0
  ClearErrors
  CreateDirectory "$INSTDIR"
  ${IfNot} ${Errors}
    FileOpen $R2 "$INSTDIR\lumetta-setup.tmp" w
    ${IfNot} ${Errors}
      FileClose $R2
      Delete "$INSTDIR\lumetta-setup.tmp"
      StrCpy $R0 1
    ${EndIf}
  ${EndIf}
  StrCpy $R2 $INSTDIR
  ${DoWhile} $R2 != $R1
    ${IfThen} $R2 == "" ${|} ${ExitDo} ${|}
    RMDir "$R2"
    ${GetParent} $R2 $R2
  ${Loop}
  Pop $R2
  Pop $R1
FunctionEnd

Function RefuseFolder
  MessageBox MB_OK|MB_ICONSTOP "Lumetta cannot be installed in $\"$INSTDIR$\": that folder cannot be created or written to.$\r$\n$\r$\nChoose a folder of your own, for example $\"$LOCALAPPDATA\Programs\Lumetta$\"." /SD IDOK
FunctionEnd

; $R0 on return: 1 when the folder can be written; else the user has been told.
Function CheckFolder
  Call FolderWritable
  ${IfThen} $R0 <> 1 ${|} Call RefuseFolder ${|}
FunctionEnd

; A folder that holds files but no copy of ours is taken only when the user says so: files of
; the same names as ours are replaced, and the uninstall takes them away with ours.
; $R0 on return: 1 to go on.
Function ConfirmOtherFiles
  Push $R2
  Push $R7
  StrCpy $R0 1
  StrCpy $R7 $INSTDIR
  Call IsOurCopy
  ${If} $R2 <> 1
    ${DirState} "$INSTDIR" $R2
    ${If} $R2 = 1
      ${If} ${Cmd} `MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 "The folder $\"$INSTDIR$\" already holds other files. Lumetta's files will be put beside them, and any of the same names replaced; uninstalling Lumetta later takes those away too.$\r$\n$\r$\nInstall Lumetta in this folder anyway?" IDNO`
        StrCpy $R0 0
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Pop $R7
  Pop $R2
FunctionEnd

Function DirectoryLeave
  Push $R0
  Call CheckFolder
  ${If} $R0 = 1
    Call ConfirmOtherFiles
  ${EndIf}
  ${If} $R0 <> 1
    Pop $R0
    Abort
  ${EndIf}
  Pop $R0
FunctionEnd

; NSIS takes /D= only when the path is a valid folder path (no part of it an existing file, say) and
; otherwise installs into the default folder without a word: a requested folder not taken is refused.
Function .onInit
  System::Call "kernel32::GetCommandLineW() w .R0"
  StrLen $R1 $R0
  StrCpy $R2 0
  ${DoWhile} $R2 < $R1
    StrCpy $R3 $R0 4 $R2
    ${If} $R3 == " /D="
      IntOp $R2 $R2 + 4
      StrCpy $R3 $R0 "" $R2
      StrCpy $R4 $R3 "" -1
      ${IfThen} $R4 == "\" ${|} StrCpy $R3 $R3 -1 ${|}
      ${If} $R3 != $INSTDIR
        StrCpy $INSTDIR $R3
        Call RefuseFolder
        SetErrorLevel 2
        Quit
      ${EndIf}
      ${ExitDo}
    ${EndIf}
    IntOp $R2 $R2 + 1
  ${Loop}
FunctionEnd

; ---- the files to be replaced ---------------------------------------------------------------------
; $R0 a file we install, relative to $INSTDIR; $R1 1 to check that it can be replaced now. Leaves
; its name in $Blocked when the install cannot go on for it: it is someone else's ($Foreign), or it
; cannot be opened for writing (another program holds it, or a folder has its name) and the user
; chose Cancel rather than Retry (silently at once). A file not there yet stops nothing.
Function SurveyTarget
  ${IfThen} $Blocked != "" ${|} Return ${|}
  Push $0
  Push $1
  StrCpy $1 "$INSTDIR\$R0"
  System::Call "kernel32::GetFileAttributesW(w r1) i .r0"
  ${If} $0 <> -1
    ${If} $Foreign = 1
      StrCpy $Blocked $R0
    ${ElseIf} $R1 = 1
      ${Do}
        ; GENERIC_WRITE, shared with no one, OPEN_EXISTING: fails while anyone else has it open.
        System::Call "kernel32::CreateFileW(w r1, i 0x40000000, i 0, p 0, i 3, i 0, p 0) p .r0"
        ${If} $0 P<> -1
          System::Call "kernel32::CloseHandle(p r0)"
          ${ExitDo}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$\"$1$\" is in use by another program, so it cannot be replaced.$\r$\n$\r$\nClose the program that has it open and choose Retry, or choose Cancel to leave Lumetta as it is." /SD IDCANCEL IDRETRY +2
        StrCpy $Blocked $R0
      ${LoopUntil} $Blocked != ""
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Every file the install writes but the two programs, which may be running: what stops the install
; is found before anything is ended or written. $Blocked on return: "" when nothing does.
Function SurveyTargets
  Push $R0
  Push $R1
  StrCpy $Blocked ""
  StrCpy $R1 0
  StrCpy $R0 "lmtsedit.exe"
  Call SurveyTarget
  StrCpy $R0 "lmtagent.exe"
  Call SurveyTarget
  StrCpy $R1 1
  StrCpy $R0 "manual.chm"
  Call SurveyTarget
  StrCpy $R0 "${UNINSTALLER}"
  Call SurveyTarget
  !insertmacro LUMETTA_EACH_CONTENT_FILE SurveyTarget
  Pop $R1
  Pop $R0
FunctionEnd

; The two programs, once no program of ours runs from $INSTDIR. $Blocked on return as above.
Function SurveyPrograms
  Push $R0
  Push $R1
  StrCpy $R1 1
  StrCpy $R0 "lmtsedit.exe"
  Call SurveyTarget
  StrCpy $R0 "lmtagent.exe"
  Call SurveyTarget
  Pop $R1
  Pop $R0
FunctionEnd

; The agents this install ended show the framed photos again: the install has failed.
Function RestartEndedAgents
  ${If} $AgentHere = 1
    Exec '"$INSTDIR\lmtagent.exe"'
  ${EndIf}
  ${If} $AgentOld = 1
    Exec '"$OldCopy\lmtagent.exe"'
  ${EndIf}
  StrCpy $AgentHere 0
  StrCpy $AgentOld 0
FunctionEnd

; Ends a failed install with exit code 2; the agents it ended run again.
!macro FAIL TEXT
  Call RestartEndedAgents
  SetErrorLevel 2
  Abort "${TEXT}"
!macroend

; ---- the finish page ------------------------------------------------------------------------------
Function SignInKept
FunctionEnd

Function FinishLeave
  ${NSD_GetState} $mui.FinishPage.ShowReadme $0
  ${If} $0 <> ${BST_CHECKED}
    DeleteRegValue HKCU "${RUN_KEY}" "Lumetta"
  ${EndIf}
FunctionEnd

; ---- install --------------------------------------------------------------------------------------
Section "Lumetta"
  Call CheckFolder
  ${If} $R0 <> 1
    SetErrorLevel 2
    Abort "The folder cannot be written."
  ${EndIf}
  ; The registered copy in another folder, when it is a copy of ours, is replaced. Its programs end
  ; now, so that one that will not end stops the install before anything has changed; its files
  ; and entries go once this copy is written and registered.
  ReadRegStr $OldCopy HKCU "${APP_KEY}" "InstallDir"
  StrCpy $0 $OldCopy "" -1
  ${IfThen} $0 == "\" ${|} StrCpy $OldCopy $OldCopy -1 ${|}
  ${If} $OldCopy != ""
  ${AndIf} $OldCopy != $INSTDIR
    StrCpy $R7 $OldCopy
    Call IsOurCopy
    ${IfThen} $R2 <> 1 ${|} StrCpy $OldCopy "" ${|}
  ${Else}
    StrCpy $OldCopy ""
  ${EndIf}
  ; A silent install does not ask before it puts files beside another program's (the folder page
  ; does): one of our names there that is not ours stops it.
  StrCpy $Foreign 0
  ${If} ${Silent}
    StrCpy $R7 $INSTDIR
    Call IsOurCopy
    ${IfThen} $R2 <> 1 ${|} StrCpy $Foreign 1 ${|}
  ${EndIf}
  Call SurveyTargets
  ${If} $Blocked != ""
  ${AndIf} $Foreign = 1
    !insertmacro FAIL "$\"$INSTDIR$\" holds another program's $Blocked."
  ${ElseIf} $Blocked != ""
    !insertmacro FAIL "$\"$INSTDIR\$Blocked$\" is in use."
  ${EndIf}

  StrCpy $R7 $INSTDIR
  Call EndPrograms
  StrCpy $AgentHere $R3
  ${If} $R2 = 1
  ${AndIf} $OldCopy != ""
    StrCpy $R7 $OldCopy
    Call EndPrograms
    StrCpy $AgentOld $R3
  ${EndIf}
  ${If} $R2 <> 1
    !insertmacro FAIL "Lumetta is still running."
  ${EndIf}
  Call SurveyPrograms
  ${If} $Blocked != ""
    !insertmacro FAIL "$\"$INSTDIR\$Blocked$\" is in use."
  ${EndIf}

  ClearErrors
  SetOutPath "$INSTDIR"
  File "${EDITOR_EXE}"
  File "${AGENT_EXE}"
  File "${MANUAL}"
  !insertmacro LUMETTA_INSTALL_CONTENT
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ${If} ${Errors}
    !insertmacro FAIL "Not every file could be written."
  ${EndIf}

  ; The programs add "Frameset\" and file names to InstallDir as it stands: it ends with a backslash.
  WriteRegStr HKCU "${APP_KEY}" "InstallDir" "$INSTDIR\"
  ReadRegStr $0 HKCU "${APP_KEY}" "Language"
  ${If} $0 == ""
    WriteRegStr HKCU "${APP_KEY}" "Language" "english.lng"
  ${EndIf}
  WriteRegStr HKCU "${RUN_KEY}" "Lumetta" '"$INSTDIR\lmtagent.exe"'

  CreateShortcut "${EDITOR_LINK}" "$INSTDIR\lmtsedit.exe"
  CreateShortcut "${MANUAL_LINK}" "$INSTDIR\manual.chm"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Lumetta"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Orvaneware"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\lmtsedit.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  ${If} $OldCopy != ""
    StrCpy $R7 $OldCopy
    Call RemoveCopy
  ${EndIf}

  ; The stored framed photos come back at once, not only at the next sign-in.
  Exec '"$INSTDIR\lmtagent.exe"'
SectionEnd

; A file that could not be written stops the install at once (AllowSkipFiles off), past the checks
; in the section: the agents it ended show the framed photos again.
Function .onInstFailed
  Call RestartEndedAgents
FunctionEnd

; ---- uninstall ------------------------------------------------------------------------------------
; An uninstaller outside an installed copy (copied elsewhere, or its copy gone) has nothing of ours
; to take away: it says so and ends with exit code 2.
Function un.onInit
  StrCpy $R7 $INSTDIR
  Call un.IsOurCopy
  ${If} $R2 <> 1
    MessageBox MB_OK|MB_ICONSTOP "This uninstaller is not in an installed copy of Lumetta: there is nothing in $\"$INSTDIR$\" for it to remove.$\r$\n$\r$\nTo remove Lumetta, choose it in Settings > Apps, or run Uninstall.exe in Lumetta's folder." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

; The user's photo sets (PhotoSets) stay: they are the user's data.
; The uninstaller of a copy that is no longer the registered one (another copy was installed
; elsewhere since) leaves that other copy's programs, entries and language alone.
Section "Uninstall"
  StrCpy $R7 $INSTDIR
  Call un.EndPrograms
  ${If} $R2 <> 1
    SetErrorLevel 2
    Abort "Lumetta is still running."
  ${EndIf}

  Call un.RemoveCopy
  ; The language chosen goes with the last registered copy.
  ReadRegStr $0 HKCU "${APP_KEY}" "InstallDir"
  ${IfThen} $0 == "" ${|} DeleteRegValue HKCU "${APP_KEY}" "Language" ${|}
  DeleteRegKey /ifempty HKCU "${APP_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Orvaneware"
SectionEnd
