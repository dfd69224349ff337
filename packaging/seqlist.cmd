@echo off
rem seqlist.cmd: runs seqlist.exe, from the folder this file is in, with
rem the console switched to code page 936 (GBK), so that its Chinese shows
rem on any Windows. The previous code page is put back afterwards, and the
rem program's exit status is passed on. Double-click it, or run it from a
rem console; the program's input and output are the console's own.
setlocal
set "previous="
for /f "tokens=2 delims=:." %%c in ('chcp') do set /a previous=%%c >nul
chcp 936 >nul 2>&1
"%~dp0seqlist.exe"
set "status=%errorlevel%"
if defined previous chcp %previous% >nul 2>&1
exit /b %status%
