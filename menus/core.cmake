# Platform-free parts of the owner-drawn menus: reading a menu template, choosing by mnemonic.
target_sources(menus_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MenuTemplate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuMnemonic.cpp)
