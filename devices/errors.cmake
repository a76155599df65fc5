# Error classes and their message texts (platform-free), the error box and the error log.
target_sources(devices_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ErrorClass.cpp)
