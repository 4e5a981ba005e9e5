@echo off
rem Rastrelle page renderer, black and white (Windows).
rem
rem Rastrelle starts this script without arguments in a working folder that
rem holds the document to convert as current.pdf.  Every page is rendered to
rem pure black and white and saved as a one-bit PBM file in the subfolder
rem current: current\page00001.pbm, current\page00002.pbm, ...  Nothing else
rem is written there.  current.pdf is deleted at the end, whatever the
rem outcome, and only after the last page is complete: Rastrelle waits for it
rem to disappear.  On failure the exit code is not 0, the reason goes to
rem stderr and no page file is left.
rem The settings and the reasons for them are the same as in convert.sh.
setlocal

rem Resolution in dots per inch: a sharp page at screen size, modest files.
set RESOLUTION=144
rem Grey levels below this fraction of white become black, the rest white.
set THRESHOLD=0.49216
rem The Ghostscript console program.
set GS=gswin64c

set STATUS=0
"%GS%" -v >nul 2>&1
if errorlevel 1 (
    echo convert.bat: Ghostscript ^(%GS%^) was not found. Please install Ghostscript and make sure %GS% can be found on the PATH. 1>&2
    set STATUS=127
    goto finish
)
if not exist current.pdf goto nopdf
if not exist current\ mkdir current
if not exist current\ goto nofolder

rem Pages left over from an earlier run would be taken for pages of this one.
if exist current\page*.pbm del /q current\page*.pbm
if exist current\page*.jpg del /q current\page*.jpg

rem The transfer function maps every grey level to 0 or 1; interpolation of
rem images is off because it would blend the two again; UseFastColor makes
rem red count as dark, as in convert.sh.
"%GS%" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pbmraw -dNOINTERPOLATE -dUseFastColor -r%RESOLUTION% -sOutputFile=current/page%%05d.pbm -c "{ %THRESHOLD% lt { 0 } { 1 } ifelse } settransfer" -f current.pdf
if errorlevel 1 (
    echo convert.bat: Ghostscript failed 1>&2
    set STATUS=1
    goto finish
)
rem Ghostscript reports success for many files it cannot read: it just
rem writes no page.
if not exist current\page00001.pbm (
    echo convert.bat: no page could be rendered; the file may be damaged, password protected or not a PDF 1>&2
    set STATUS=1
    goto finish
)

goto finish

:nopdf
echo convert.bat: there is no current.pdf in "%CD%" 1>&2
set STATUS=2
goto finish

:nofolder
echo convert.bat: cannot create the folder current in "%CD%" 1>&2
set STATUS=1
goto finish

:finish
if not "%STATUS%"=="0" if exist current\page*.pbm del /q current\page*.pbm
rem Last of all: the signal that this run is over.
if exist current.pdf del /q current.pdf
exit /b %STATUS%
