target_sources(devices_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DottedQuad.cpp)
