# The bitmap menu of the tree and list popups (Windows): structure, images, measuring, drawing.
if(KES_WINDOWS)
  target_sources(menus PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MenuFont.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VXMenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VXMenuImages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VXMenuDraw.cpp)
  target_link_libraries(menus PUBLIC framework comctl32)
endif()
