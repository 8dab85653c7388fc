# Includes are written from the top of the tree ("store/PhotoIndex.h"), but
# the top of the tree is never an include directory. Each library gets an
# include root of its own in the build folder that holds only a link to its
# folder, and gives that root to itself and, through linking, to the
# libraries above it. A file that includes a folder its library does not
# link finds nothing there and fails to compile.

# tolvane_include_root(VAR NAME PATH): sets VAR to the include root of NAME,
# which holds PATH (a folder, or one header) of the source tree.
function(tolvane_include_root var name path)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
  get_filename_component(parent ${root}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  set(${var} ${root} PARENT_SCOPE)
endfunction()

# tolvane_library(NAME PATH [EXCLUDE REGEX] [DEPENDS target...]): the
# library NAME of the .cpp files in PATH (but those matching REGEX), or a
# header-only library when there are none, linking DEPENDS publicly.
function(tolvane_library name path)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCLUDE" "DEPENDS")
  tolvane_include_root(root ${name} ${path})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${path}/*.cpp)
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${arg_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${arg_DEPENDS})
  endif()
endfunction()
