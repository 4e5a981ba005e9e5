@echo off
rem Rastrelle page renderer, colour (Windows).
rem
rem Rastrelle starts this script without arguments in a working folder that
rem holds the document to convert as current.pdf.  Every page is rendered to
rem current00001.pcx, current00002.pcx, ... (24-bit, lossless) beside it.  current.pdf is
rem deleted at the end, whatever the outcome, and only after the last page
rem is complete: Rastrelle waits for it to disappear.  On failure the exit
rem code is not 0, the reason goes to stderr and no page file is left.
rem The settings and the reasons for them are the same as in pdf2tiff.sh.
setlocal

rem Resolution in dots per inch: a sharp page at screen size, modest files.
set RESOLUTION=144
rem The Ghostscript console program.
set GS=gswin64c

set STATUS=0
"%GS%" -v >nul 2>&1
if errorlevel 1 (
    echo pdf2tiff.bat: Ghostscript ^(%GS%^) was not found. Please install Ghostscript and make sure %GS% can be found on the PATH. 1>&2
    set STATUS=127
    goto finish
)
if not exist current.pdf goto nopdf

rem Pages left over from an earlier run would be taken for pages of this one.
if exist current*.pcx del /q current*.pcx
if exist current*.ppm del /q current*.ppm
if exist current*.jpg del /q current*.jpg

"%GS%" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pcx24b -r%RESOLUTION% -sOutputFile=current%%05d.pcx current.pdf
if errorlevel 1 (
    echo pdf2tiff.bat: Ghostscript failed 1>&2
    set STATUS=1
    goto finish
)
rem Ghostscript reports success for many files it cannot read: it just
rem writes no page.
if not exist current00001.pcx (
    echo pdf2tiff.bat: no page could be rendered; the file may be damaged, password protected or not a PDF 1>&2
    set STATUS=1
    goto finish
)

goto finish

:nopdf
echo pdf2tiff.bat: there is no current.pdf in "%CD%" 1>&2
set STATUS=2
goto finish

:finish
if not "%STATUS%"=="0" if exist current*.pcx del /q current*.pcx
rem Last of all: the signal that this run is over.
if exist current.pdf del /q current.pdf
exit /b %STATUS%
