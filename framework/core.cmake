# Platform-free part of the framework: strings and arrays.
target_sources(framework_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CString.cpp)
