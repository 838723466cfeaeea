; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer, for NSIS 3 (makensis). Inputs, each a /D on makensis' command line:
;   VERSION    the program's version, three numbers (1.0.0)
;   PUBLISHER  who publishes it, as its version information says
;   EXE        the built tabrelles.exe
;   ICON       the program's .ico, shown by the installer and the uninstaller
;   NOTICES    a folder of text files only: the notices of the code linked into the program
;   OUTFILE    the installer to write
;   LICENSE    the program's licence, shown and installed (default: LICENSE of this repository)

Unicode true
; The 32-bit stub would run on 32-bit Windows too, but not under a 64-bit-only Wine, where this
; installer is tested; the program is 64-bit anyway.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!ifndef VERSION | PUBLISHER | EXE | ICON | NOTICES | OUTFILE
  !error "makensis needs /DVERSION= /DPUBLISHER= /DEXE= /DICON= /DNOTICES= /DOUTFILE="
!endif
!ifndef LICENSE
  !define LICENSE "${__FILEDIR__}/../../LICENSE"
!endif

!define PRODUCT "Entraînements aux Tabrelles"
!define PROGRAM_EXE "tabrelles.exe"
!define UNINSTALLER "uninstall.exe"
; Laid out as in the portable zip: the program's licence among those of what it links in.
!define NOTICES_FOLDER "licences"
!define PROGRAM_LICENSE "tabrelles-GPL-3.0.txt"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tabrelles"

; File and Delete lines for each notice, so that the uninstaller removes exactly those files.
!tempfile NOTICE_LINES
!system 'python3 "${__FILEDIR__}/notice_lines.py" "${NOTICES}" "${NOTICE_LINES}"' = 0
!include "${NOTICE_LINES}"
!delfile "${NOTICE_LINES}"

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh

Name "${PRODUCT}"
Caption "Installation des ${PRODUCT}"
UninstallCaption "Désinstallation des ${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tabrelles"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation des ${PRODUCT}"
VIAddVersionKey /LANG=1036 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "© ${PUBLISHER}, licence GNU GPL 3 ou ultérieure"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "Voulez-vous vraiment quitter l'installation des ${PRODUCT}${U+00A0}?"

; The product's name is plural: the stock texts' « installer Entraînements ... a été installé »
; would not read as French.
!define MUI_WELCOMEPAGE_TITLE "Bienvenue dans l'installation des ${PRODUCT}"
!define MUI_WELCOMEPAGE_TITLE_3LINES
!define MUI_WELCOMEPAGE_TEXT "Vous allez installer les ${PRODUCT} ${VERSION} sur cet ordinateur, pour tous ses utilisateurs.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
; The GPL asks for no acceptance: the page shows it and goes on with « Suivant ».
!define MUI_PAGE_HEADER_TEXT "Licence"
!define MUI_PAGE_HEADER_SUBTEXT "Ce programme est un logiciel libre, sous la licence publique générale GNU."
!define MUI_LICENSEPAGE_TEXT_TOP "Appuyez sur Page suivante pour lire la suite de la licence."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Vous n'avez pas à accepter cette licence pour utiliser le programme : elle vous permet de le copier, de le modifier et de le redistribuer, aux conditions qu'elle fixe."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_PAGE_HEADER_SUBTEXT "Choisissez le dossier où installer les ${PRODUCT}."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Les ${PRODUCT} seront installés dans le dossier suivant, pour tous les utilisateurs de cet ordinateur. Pour en choisir un autre, cliquez sur Parcourir. Cliquez sur Installer pour commencer."
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "Les ${PRODUCT} sont installés"
!define MUI_FINISHPAGE_TITLE_3LINES
!define MUI_FINISHPAGE_TEXT "Vous les trouverez dans le menu Démarrer, sous le nom «${U+00A0}${PRODUCT}${U+00A0}».$\r$\n$\r$\nCliquez sur Fermer pour quitter l'installation."
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_HEADER_TEXT "Désinstallation des ${PRODUCT}"
!define MUI_PAGE_HEADER_SUBTEXT "Les ${PRODUCT} vont être retirés de cet ordinateur."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Les ${PRODUCT} vont être désinstallés du dossier suivant. Les fichiers que vous y avez mis vous-même restent. Cliquez sur Désinstaller pour commencer."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "French"

; Files of a running program can be neither replaced nor deleted: an install or uninstall that
; went on would stop half-way. Silent, it gives up with ERROR_SHARING_VIOLATION.
!macro WAIT_FOR_PROGRAM_CLOSED
  ${Do}
    FindWindow $0 "" "${PRODUCT}"
    ${If} $0 == 0
      ${Break}
    ${EndIf}
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Les ${PRODUCT} sont ouverts. Fermez-les, puis cliquez sur Réessayer." /SD IDCANCEL IDRETRY`
      SetErrorLevel 32
      Quit
    ${EndIf}
  ${Loop}
!macroend

Function .onInit
  ; Reached on 32-bit Windows by a 32-bit stub only: Windows refuses to start the 64-bit one there,
  ; in its own words (« Cette application ne peut pas s'exécuter sur votre PC »).
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "Les ${PRODUCT} ne fonctionnent que sur Windows 64 bits. Ce Windows est en 32 bits : rien n'a été installé." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_OK|MB_ICONSTOP "L'installation des ${PRODUCT} se fait pour tous les utilisateurs de l'ordinateur : lancez-la avec un compte administrateur. Rien n'a été installé." /SD IDOK
    ; ERROR_ELEVATION_REQUIRED
    SetErrorLevel 740
    Quit
  ${EndIf}
  !insertmacro WAIT_FOR_PROGRAM_CLOSED
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Programme" SecProgram
  ; A previous installation, wherever it is, goes first: its uninstaller knows its own files.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
    ExecWait '"$0\${UNINSTALLER}" /S _?=$0'
    ; Run in place (_?=), the old uninstaller cannot delete itself.
    Delete "$0\${UNINSTALLER}"
    RMDir "$0"
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "/oname=${PROGRAM_EXE}" "${EXE}"
  SetOutPath "$INSTDIR\${NOTICES_FOLDER}"
  File "/oname=${PROGRAM_LICENSE}" "${LICENSE}"
  !insertmacro INSTALL_NOTICES
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortcut "${SHORTCUT}" "$INSTDIR\${PROGRAM_EXE}" "" "$INSTDIR\${PROGRAM_EXE}" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_EXE},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB: the section's files as makensis counted them, and the uninstaller just written.
  SectionGetSize ${SecProgram} $0
  FileOpen $1 "$INSTDIR\${UNINSTALLER}" r
  FileSeek $1 0 END $2
  FileClose $1
  IntOp $2 $2 + 1023
  IntOp $2 $2 / 1024
  IntOp $0 $0 + $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  !insertmacro WAIT_FOR_PROGRAM_CLOSED
  SetRegView 64
  SetShellVarContext all
FunctionEnd

; Only what the installer put there, by name: the folder may be one the user chose, holding files
; of the user's own, which stay, and so does the folder then.
Section "Uninstall"
  Delete "$INSTDIR\${PROGRAM_EXE}"
  Delete "$INSTDIR\${NOTICES_FOLDER}\${PROGRAM_LICENSE}"
  !insertmacro UNINSTALL_NOTICES
  RMDir "$INSTDIR\${NOTICES_FOLDER}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
