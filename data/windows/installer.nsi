; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer, for NSIS 3 (makensis). Inputs, each a /D on makensis' command line:
;   PRODUCT    the product's title, as the program's window shows it
;   VERSION    the program's version, three numbers (1.0.0)
;   PUBLISHER  who publishes it, as its version information says
;   EXE        the built tabrelles.exe
;   ICON       the program's .ico, shown by the installer and the uninstaller
;   NOTICES    a folder of text files only: the notices of the code linked into the program
;   OUTFILE    the installer to write
;   LICENSE    the program's licence, shown and installed (default: LICENSE of this repository)
;   URL        the address Windows' list of programs shows for the program
;   MSI_UPGRADE_CODE  the upgrade code of the Windows Installer package (tabrelles.wxs), which
;              installs into the same folder: one of the two at a time
;   SIGN       optional: a command that signs the file named after it, in place; it signs the
;              uninstaller as it is built in, and the finished installer
; downloads.py installer gives them all.

Unicode true
; The 32-bit stub would run on 32-bit Windows too, but not under a 64-bit-only Wine, where this
; installer is tested; the program is 64-bit anyway.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!ifndef PRODUCT | VERSION | PUBLISHER | EXE | ICON | NOTICES | OUTFILE | URL | MSI_UPGRADE_CODE
  !error "makensis needs /DPRODUCT= /DVERSION= /DPUBLISHER= /DEXE= /DICON= /DNOTICES= /DOUTFILE= /DURL= /DMSI_UPGRADE_CODE="
!endif
!ifdef SIGN
  !uninstfinalize `${SIGN} "%1"` = 0
  !finalize `${SIGN} "%1"` = 0
!endif
!ifndef LICENSE
  !define LICENSE "${__FILEDIR__}/../../LICENSE"
!endif

!define PROGRAM_EXE "tabrelles.exe"
!define UNINSTALLER "uninstall.exe"
; Laid out as in the portable zip: the program's licence among those of what it links in.
!define NOTICES_FOLDER "licences"
!define PROGRAM_LICENSE "tabrelles-GPL-3.0.txt"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tabrelles"
; In the uninstall entry, when the install created folders above its own: the highest of them.
!define CREATED_PARENT "CreatedParentFolder"

; File and Delete lines for each notice, so that the uninstaller removes exactly those files.
!tempfile NOTICE_LINES
!system 'python3 "${__FILEDIR__}/notice_lines.py" "${NOTICES}" "${NOTICE_LINES}"' = 0
!include "${NOTICE_LINES}"
!delfile "${NOTICE_LINES}"

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh
!include WordFunc.nsh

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
!define MUI_PAGE_HEADER_TEXT "Installation en cours"
!define MUI_PAGE_HEADER_SUBTEXT "Veuillez patienter pendant l'installation des ${PRODUCT}."
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "Les ${PRODUCT} sont installés"
!define MUI_FINISHPAGE_TITLE_3LINES
!define MUI_FINISHPAGE_TEXT "Vous les trouverez dans le menu Démarrer, sous le nom «${U+00A0}${PRODUCT}${U+00A0}».$\r$\n$\r$\nCliquez sur Fermer pour quitter l'installation."
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_HEADER_TEXT "Désinstallation des ${PRODUCT}"
!define MUI_PAGE_HEADER_SUBTEXT "Les ${PRODUCT} vont être retirés de cet ordinateur."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Les ${PRODUCT} vont être désinstallés du dossier suivant. Les fichiers que vous y avez mis vous-même restent. Cliquez sur Désinstaller pour commencer."
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_HEADER_TEXT "Désinstallation en cours"
!define MUI_PAGE_HEADER_SUBTEXT "Veuillez patienter pendant la désinstallation des ${PRODUCT}."
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "French"
; The folder browser's own text, which no page setting reaches.
LangString ^DirBrowseText ${LANG_FRENCH} "Sélectionnez le dossier où installer les ${PRODUCT} :"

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

; Removes the folders above FOLDER, from its parent up to TOP, while they are empty: the ones the
; install created to reach FOLDER, TOP the highest of them. Nothing when TOP is empty.
!macro REMOVE_CREATED_PARENTS FOLDER TOP
  StrCpy $R1 "${FOLDER}"
  StrCpy $R2 "${TOP}"
  ${If} $R2 != ""
    ${Do}
      ${GetParent} $R1 $R1
      ${If} $R1 == ""
        ${Break}
      ${EndIf}
      ClearErrors
      RMDir $R1
      ${If} ${Errors}
      ${OrIf} $R1 == $R2
        ${Break}
      ${EndIf}
    ${Loop}
  ${EndIf}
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
  SetRegView 64
  SetShellVarContext all
  ; An older installer would set the version back, and its uninstaller would not know the newer
  ; one's files. ERROR_PRODUCT_VERSION: another version of this product is already installed.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 != ""
    ${VersionCompare} $0 "${VERSION}" $1
    ${If} $1 == 1
      MessageBox MB_OK|MB_ICONSTOP "Une version plus récente des ${PRODUCT}, la $0, est déjà installée sur cet ordinateur. Pour revenir à la version ${VERSION}, désinstallez d'abord l'autre. Rien n'a été installé." /SD IDOK
      SetErrorLevel 1638
      Quit
    ${EndIf}
  ${EndIf}
  ; The Windows Installer package installs into the same folder, under an entry of its own.
  System::Call 'msi::MsiEnumRelatedProductsW(w "${MSI_UPGRADE_CODE}", i 0, i 0, w .r1) i .r0'
  ${If} $0 == 0
    MessageBox MB_OK|MB_ICONSTOP "Les ${PRODUCT} sont déjà installés sur cet ordinateur par leur paquet Windows Installer (.msi) : désinstallez-les d'abord. Rien n'a été installé." /SD IDOK
    SetErrorLevel 1638
    Quit
  ${EndIf}
  !insertmacro WAIT_FOR_PROGRAM_CLOSED
FunctionEnd

Section "Programme" SecProgram
  ; A previous installation, wherever it is, goes first: its uninstaller knows its own files.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "${CREATED_PARENT}"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
    ExecWait '"$0\${UNINSTALLER}" /S _?=$0'
    ; Run in place (_?=), the old uninstaller cannot delete itself, nor so its folder.
    Delete "$0\${UNINSTALLER}"
    RMDir "$0"
    !insertmacro REMOVE_CREATED_PARENTS "$0" "$1"
  ${EndIf}

  ; The highest of the folders above $INSTDIR that do not exist yet, which the install creates:
  ; the uninstaller removes them again when it leaves them empty.
  StrCpy $1 ""
  StrCpy $2 "$INSTDIR"
  ${Do}
    ${GetParent} $2 $2
    ${If} $2 == ""
    ${OrIf} ${FileExists} "$2\*.*"
      ${Break}
    ${EndIf}
    StrCpy $1 $2
  ${Loop}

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
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${URL}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_EXE},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} $1 != ""
    WriteRegStr HKLM "${UNINSTALL_KEY}" "${CREATED_PARENT}" "$1"
  ${EndIf}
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
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "${CREATED_PARENT}"
  Delete "$INSTDIR\${PROGRAM_EXE}"
  Delete "$INSTDIR\${NOTICES_FOLDER}\${PROGRAM_LICENSE}"
  !insertmacro UNINSTALL_NOTICES
  RMDir "$INSTDIR\${NOTICES_FOLDER}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  !insertmacro REMOVE_CREATED_PARENTS "$INSTDIR" "$0"
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
