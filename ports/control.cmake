# Hosting of the virtual serial port control by its class id (OLE in-place site and event sink).
if(KES_WINDOWS)
  target_sources(ports PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VSPortAx.cpp)
  target_link_libraries(ports PUBLIC framework ole32 oleaut32 uuid)
endif()
