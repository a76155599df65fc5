# The view manager (tree, builds, rows), its two panes (the device list and the view tree) and
# the rules of node names.
if(KES_WINDOWS)
  target_sources(app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/LeftView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NodeNames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Orvex32View.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PanePopup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewManagerBuild.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewManagerRows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewManagerTree.cpp)
  target_link_libraries(app PUBLIC framework base_core devices ports menus ws2_32)
endif()
