# Writes a man page from a template and the program's own --help, so the page lists every
# option and command the program has.
#   cmake -DPROGRAM=<exe> -DTEMPLATE=<page.1.in> -DOUTPUT=<page.1> -DVERSION=<x.y.z>
#         [-DSTOP_AT=<regex>] -P manpage.cmake
# The help becomes roff: an unindented line is a paragraph ("Options:" and the like are
# subheadings), an indented "SYNOPSIS  description" line is a tagged entry and deeper
# indented lines continue the entry before them. Help lines from STOP_AT on are left out (the
# template documents them). A command whose help says "(see NAME --help)" gets the usage
# lines that "NAME --help" prints as entries of their own. The template receives
# @KORVEL_VERSION@ and @HELP_ROFF@.

# roff text: backslashes, minus signs (not hyphens: "--home" must render as typed) and a
# leading dot or quote.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REPLACE "\"" "\\(dq" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(help_to_roff help out)
  # One list item per line: semicolons must not split items, nor brackets join them.
  string(REPLACE ";" "<semicolon>" help "${help}")
  string(REPLACE "[" "<open>" help "${help}")
  string(REPLACE "]" "<close>" help "${help}")
  string(REPLACE "\n" ";" lines "${help}")
  set(roff "")
  set(in_entry FALSE)
  set(in_paragraph FALSE)
  foreach(line IN LISTS lines)
    string(REPLACE "<semicolon>" ";" line "${line}")
    string(REPLACE "<open>" "[" line "${line}")
    string(REPLACE "<close>" "]" line "${line}")
    if(line MATCHES "^[Uu]sage: ")
      continue()
    endif()
    if(DEFINED STOP_AT AND NOT STOP_AT STREQUAL "" AND line MATCHES "${STOP_AT}")
      break()
    endif()
    string(STRIP "${line}" stripped)
    if(stripped STREQUAL "")
      set(in_entry FALSE)
      set(in_paragraph FALSE)
      continue()
    endif()
    roff_escape("${stripped}" text)
    if(NOT line MATCHES "^ ")
      set(in_entry FALSE)
      if(stripped MATCHES "^[A-Z][A-Za-z ]*:$")
        string(REGEX REPLACE ":$" "" heading "${stripped}")
        string(APPEND roff ".SS \"${heading}\"\n")
        set(in_paragraph FALSE)
      elseif(in_paragraph)
        string(APPEND roff "${text}\n")
      else()
        string(APPEND roff ".PP\n${text}\n")
        set(in_paragraph TRUE)
      endif()
      continue()
    endif()
    set(in_paragraph FALSE)
    if(in_entry AND line MATCHES "^       ")
      string(APPEND roff "${text}\n")
    elseif(stripped MATCHES "^(.*[^ ])   *([^ ].*)$")
      roff_escape("${CMAKE_MATCH_1}" tag)
      roff_escape("${CMAKE_MATCH_2}" description)
      string(APPEND roff ".TP\n.B ${tag}\n${description}\n")
      set(in_entry TRUE)
    else()
      string(APPEND roff ".TP\n.B ${text}\n")
      set(in_entry TRUE)
    endif()
  endforeach()
  set(${out} "${roff}" PARENT_SCOPE)
endfunction()

# A command's own help may load the settings: they come from a folder of the build.
set(ENV{KORVEL_HOME} "${OUTPUT}.home")
set(ENV{KORVEL_USER_CONFIG} "${OUTPUT}.home")
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc
                ENCODING UTF-8)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${rc})")
endif()
help_to_roff("${help}" HELP_ROFF)

string(REGEX MATCHALL "\\(see [a-z-]+ --help\\)" referrals "${help}")
foreach(referral IN LISTS referrals)
  string(REGEX REPLACE "^\\(see ([a-z-]+) --help\\)$" "\\1" command "${referral}")
  execute_process(COMMAND "${PROGRAM}" ${command} --help OUTPUT_VARIABLE out ERROR_VARIABLE err
                  ENCODING UTF-8)
  string(REGEX MATCHALL "usage: [^\n]*" usages "${out}\n${err}")
  if(NOT usages)
    message(FATAL_ERROR "${PROGRAM} ${command} --help shows no usage")
  endif()
  string(APPEND HELP_ROFF ".SS \"${command}\"\n")
  foreach(usage IN LISTS usages)
    string(REGEX REPLACE "^usage: [^ ]+ " "" usage "${usage}")
    roff_escape("${usage}" usage)
    string(APPEND HELP_ROFF ".TP\n.B ${usage}\n")
  endforeach()
endforeach()

set(KORVEL_VERSION "${VERSION}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)

# Installed compressed, as man pages are on Debian.
execute_process(COMMAND gzip -9 -n -c "${OUTPUT}" OUTPUT_FILE "${OUTPUT}.gz" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip ${OUTPUT} failed (${rc})")
endif()
