# Checks that the source folders include each other only the way the layering allows:
#   cmake -DSOURCE_DIR=<checkout> -P cmake/checklayers.cmake
# Prints one line per include that goes the wrong way and fails when there is any.
#
# The rules:
#  - core includes no other folder;
#  - nothing but the simulator itself, the programs' start-up (src/app, korvel-cli's main) and
#    the tools includes sim/ (tests, benchmarks and fuzz harnesses are outside src/);
#  - no folder but the program (src/app) includes editor/ (the main window opens the others);
#  - nothing in src/ includes cli/ or app/ but those folders themselves;
#  - inside link: protocol includes nothing else of link; port only protocol; transfer and setup
#    no windows; transfer and setup not each other.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<checkout> -P checklayers.cmake")
endif()

# korvel_forbid(<folder glob> <regex of forbidden includes> <except regex of files>)
set(_bad 0)
function(korvel_forbid pattern forbidden except)
  file(GLOB_RECURSE _files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${pattern}/*.cpp ${SOURCE_DIR}/${pattern}/*.h)
  foreach(_f ${_files})
    if(except AND _f MATCHES "${except}")
      continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${_f} _lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(_l ${_lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" _inc "${_l}")
      if(_inc MATCHES "${forbidden}")
        message("${_f}: includes ${_inc}")
        math(EXPR _bad "${_bad} + 1")
      endif()
    endforeach()
  endforeach()
  set(_bad ${_bad} PARENT_SCOPE)
endfunction()

korvel_forbid(src/core "^(link|sim|trunk|search|panel|exchange|onlinedb|print|editor|cli|app)/" "")
korvel_forbid(src "^sim/" "^src/(sim|app)/|^src/cli/climain\\.cpp$")
korvel_forbid(src "^editor/" "^src/(editor|app)/")
korvel_forbid(src "^(cli|app)/" "^src/(cli|app)/")
korvel_forbid(src/link/protocol "^link/(port|transfer|setup|windows)/" "")
korvel_forbid(src/link/port "^link/(transfer|setup|windows)/" "")
korvel_forbid(src/link/transfer "^link/(setup|windows)/" "")
korvel_forbid(src/link/setup "^link/(transfer|windows)/" "")

if(_bad GREATER 0)
  message(FATAL_ERROR "${_bad} include(s) against the layering")
endif()
message("layering: every include goes the allowed way")
