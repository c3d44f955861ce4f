# cmake -DCLI=<configurator-cli> -DSOURCE=<packaging dir> -DOUT=<dir> -DGZIP=<gzip> -P man_pages.cmake
#
# Writes the manual pages and the Debian changelog into OUT, compressed as
# Debian wants them (gzip -9n):
#   configurator-cli.1.gz  from the program's own help: the overview and the
#                          --help text of every command it lists
#   configurator.1.gz, device_updater.1.gz   from SOURCE/man (written by hand:
#                          the windowed programs take no options to describe)
#   changelog.gz           from SOURCE/debian/changelog
cmake_minimum_required(VERSION 3.19)
foreach(var CLI SOURCE OUT GZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "man_pages.cmake: ${var} is not set")
  endif()
endforeach()
file(MAKE_DIRECTORY "${OUT}")

# Text for roff: backslashes doubled, a leading dot or quote protected.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(run_help out)
  execute_process(COMMAND "${CLI}" ${ARGN}
                  OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CLI} ${ARGN} failed (${rc})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The --help text of one command as roff: the usage line in bold, the
# description as a paragraph, and every option or argument as a tagged
# paragraph (continuation lines of a wrapped description joined).
function(command_section name out)
  run_help(help ${name} --help)
  string(REPLACE ";" "\\;" help "${help}")
  string(REPLACE "\n" ";" lines "${help}")
  set(roff ".SS ${name}\n")
  set(part "head")
  set(item "")
  set(item_text "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^Usage: (.*)$")
      roff_escape("${CMAKE_MATCH_1}" usage)
      string(APPEND roff ".PP\n.B ${usage}\n")
    elseif(line MATCHES "^(Options|Arguments):$")
      set(part "list")
    elseif(line STREQUAL "")
      continue()
    elseif(part STREQUAL "head")
      roff_escape("${line}" text)
      string(APPEND roff ".PP\n${text}\n")
    elseif(line MATCHES "^  ([^ ].*[^ ])   *([^ ].*)$")
      roff_escape("${CMAKE_MATCH_1}" tag)
      roff_escape("${CMAKE_MATCH_2}" text)
      string(APPEND roff ".TP\n.B ${tag}\n${text}\n")
    elseif(line MATCHES "^  ([^ ].*)$")
      roff_escape("${CMAKE_MATCH_1}" tag)
      string(APPEND roff ".TP\n.B ${tag}\n")
    elseif(line MATCHES "^ +(.*)$")
      roff_escape("${CMAKE_MATCH_1}" text)
      string(APPEND roff "${text}\n")
    endif()
  endforeach()
  set(${out} "${roff}" PARENT_SCOPE)
endfunction()

# --- configurator-cli.1: the overview names the commands.
run_help(overview --help)
string(REPLACE ";" "\\;" overview "${overview}")
string(REPLACE "\n" ";" lines "${overview}")
set(commands "")
set(in_commands FALSE)
foreach(line IN LISTS lines)
  if(line STREQUAL "Commands:")
    set(in_commands TRUE)
  elseif(in_commands AND line MATCHES "^  ([a-z][a-z0-9-]*) ")
    list(APPEND commands "${CMAKE_MATCH_1}")
  elseif(in_commands AND line STREQUAL "")
    set(in_commands FALSE)
  endif()
endforeach()
if(NOT commands)
  message(FATAL_ERROR "no commands in the help of ${CLI}")
endif()

set(page ".TH CONFIGURATOR\\-CLI 1 \"\" \"Velmor\" \"Velmor Configurator\"
.SH NAME
configurator\\-cli \\- configure Velmor protocol gateways without a display
.SH SYNOPSIS
.B configurator\\-cli
.I command
.RI [ options ]
.br
.B configurator\\-cli
.BR \\-\\-help \" | \" \\-\\-version
.SH DESCRIPTION
.B configurator\\-cli
is the core of the Velmor converter configurator without a window: it
compiles projects into device files, writes update jobs, checks the tables
of a project the way the editors' OK does, exports and imports tables as CSV
and reads GSDML files. Scripts and CI pipelines use it.
.PP
Every command takes
.B \\-\\-help
(its own options and arguments) and
.BR \\-\\-version .
.SH COMMANDS
")
foreach(name IN LISTS commands)
  command_section(${name} section)
  string(APPEND page "${section}")
endforeach()
string(APPEND page ".SH EXIT STATUS
.TP
.B 0
The command did its work.
.TP
.B 1
The work could not be done; the reason is on standard error.
.TP
.B 2
The command line is wrong.
.SH SEE ALSO
.BR configurator (1),
.BR device_updater (1)
")
file(WRITE "${OUT}/configurator-cli.1" "${page}")

configure_file("${SOURCE}/man/configurator.1" "${OUT}/configurator.1" COPYONLY)
configure_file("${SOURCE}/man/device_updater.1" "${OUT}/device_updater.1" COPYONLY)
configure_file("${SOURCE}/debian/changelog" "${OUT}/changelog" COPYONLY)
foreach(file configurator-cli.1 configurator.1 device_updater.1 changelog)
  execute_process(COMMAND "${GZIP}" -9nf "${OUT}/${file}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()
