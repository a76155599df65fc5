# The add, advanced and delete port dialogs: their choices (platform-free) and their windows.
target_sources(ports_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PortDialogLogic.cpp)
