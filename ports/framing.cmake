# Telnet and RFC 2217 framing of a virtual port's link: platform-free byte code.
target_sources(ports_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TelnetFraming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Rfc2217.cpp)
