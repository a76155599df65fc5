# The port log's text and saving it as a text file.
target_sources(ports_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PortLog.cpp)
