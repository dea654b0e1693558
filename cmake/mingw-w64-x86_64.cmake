# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (posix threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
# wxWidgets for MSW lives outside the MinGW root, in a cache folder.
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
# Self-contained: no MinGW runtime DLLs beside the executable. Sections start
# on a page of the file, so that Wine maps the image as Windows does, each page
# read in as it is first touched; at MinGW's 512-byte alignment Wine reads the
# whole file into memory at start.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--file-alignment,4096")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
