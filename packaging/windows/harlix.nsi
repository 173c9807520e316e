; The harlix installer for 64-bit Windows: the program folder in
; Program Files\harlix, a Start-menu entry, an entry in "Apps & features"
; with its uninstaller. `setup.exe /S` installs silently (`/D=C:\path`, last,
; picks the folder), and `uninstall.exe /S` removes it silently.
; Built by scripts/windows/package.sh:
;   makensis -DVERSION=0.1.0 -DDIST=<program folder> -DFILES=<uninstall list> -DOUTFILE=<setup.exe> harlix.nsi

; A 64-bit installer for a 64-bit program (it also runs where only 64-bit
; programs do, such as Debian's wine64).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"

!define PRODUCT "harlix"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\harlix"

Name "harlix ${VERSION} (Vantrel dev tools)"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\harlix"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "harlix ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "harlix (Vantrel dev tools)"
VIAddVersionKey "FileDescription" "harlix ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "harlix"
VIAddVersionKey "LegalCopyright" "harlix developers"

!define MUI_ICON "harlix.ico"
!define MUI_UNICON "harlix.ico"
!define MUI_ABORTWARNING
; "Start harlix" starts it as the user who installed it, not as the
; administrator the installer runs as: an elevated harlix would make its
; journal where only administrators may write it.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start harlix"
!define MUI_FINISHPAGE_RUN_FUNCTION StartAsUser
; Room for the journal's place above the check box, which otherwise
; covers its last line.
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_TEXT "harlix is installed in $INSTDIR and in the Start menu.$\r$\n$\r$\nIts journal (kv_data.kvf) is kept in the folder it is started in, or, started from the Start menu, in your own folder %LOCALAPPDATA%\harlix."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "harlix will be removed from the folder below. The journals (kv_data.kvf) stay: those in each user's folder %LOCALAPPDATA%\harlix, and any in the folder below."

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "harlix needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
FunctionEnd

; The desktop's own Explorer starts the program, at the level of the user
; logged in, whatever the installer's.
Function StartAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\harlix.exe"'
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "harlix"
  SetOutPath "$INSTDIR"
  File /r "${DIST}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; Started from the Start menu, harlix runs in its folder, where it makes
  ; no journal: it keeps kv_data.kvf in %LOCALAPPDATA%\harlix.
  CreateShortCut "$SMPROGRAMS\harlix.lnk" "$INSTDIR\harlix.exe" "" "$INSTDIR\harlix.exe" 0 \
    SW_SHOWNORMAL "" "harlix - service tool for Vantrel controllers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "harlix (Vantrel dev tools)"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "harlix"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\harlix.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\harlix.lnk"
  ; Exactly the files the installer put there; a journal or anything else
  ; the user keeps in the folder stays, and so does the folder then.
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; Say what stays, rather than leave a folder behind without a word.
  StrCpy $0 ""
  ${If} ${FileExists} "$INSTDIR\*.*"
    FindFirst $1 $2 "$INSTDIR\*.*"
    ${DoWhile} $2 != ""
      ${If} $2 != "."
      ${AndIf} $2 != ".."
        StrCpy $0 "$0$\r$\n    $2"
        DetailPrint "Kept: $INSTDIR\$2"
      ${EndIf}
      FindNext $1 $2
    ${Loop}
    FindClose $1
  ${EndIf}
  DetailPrint "Kept: the journals in each user's folder %LOCALAPPDATA%\harlix"
  ${If} $0 != ""
    MessageBox MB_ICONINFORMATION "harlix was removed. These files were not installed with it and stay in $INSTDIR:$0$\r$\n$\r$\nThe journals in each user's folder %LOCALAPPDATA%\harlix stay too." /SD IDOK
  ${EndIf}
SectionEnd
