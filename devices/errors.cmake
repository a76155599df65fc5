# Error classes and their message texts (platform-free), the error box and the error log.
target_sources(devices_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ErrorClass.cpp)
if(KES_WINDOWS)
  target_sources(devices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ErrorReport.cpp)
  target_link_libraries(devices PUBLIC framework app_core)
endif()
