# Platform-free part of the framework: strings, arrays and the command-line reader.
target_sources(framework_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CString.cpp ${CMAKE_CURRENT_LIST_DIR}/CommandLineInfo.cpp)
