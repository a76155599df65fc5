# Error classes and their message texts (platform-free), the error box and the error log.
# The device code reads the program's settings names, messages and setting records (base_core).
target_sources(devices_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ErrorClass.cpp)
target_link_libraries(devices_core PUBLIC base_core)
if(KES_WINDOWS)
  target_sources(devices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ErrorReport.cpp)
  target_link_libraries(devices PUBLIC framework base_core)
endif()
