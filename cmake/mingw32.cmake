# Cross toolchain: 32-bit Windows programs built with mingw-w64 (POSIX thread model).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KES_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${KES_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KES_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KES_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KES_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Every test and tool executable runs through Wine in the build tree's prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
