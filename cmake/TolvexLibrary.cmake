# tolvex_export_headers(<target>)
# Makes the headers of the library defined in the current folder, and no others, what its
# users include, under the folder's path below platform/ ("base/exception.h",
# "db/paradox/paradoxstore.h"): <build>/include/<target>/<folder>/ holds a link to each of
# the folder's headers and is the library's one public include root. A library reaches a
# header of another only through the libraries it links (CMake's usage requirements), so
# an include of a layer above or beside it does not compile. A link per header rather than
# one to the folder: db/ holds db/paradox/, whose headers are another library's.
function(tolvex_export_headers target)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/platform ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header IN LISTS headers)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
