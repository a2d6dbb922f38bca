# Runs the engine with each command line of the table below and checks its
# exit status and what it prints on standard output and standard error.
#   cmake -DENGINE=PATH -DVERSION=X.Y.Z [-DCRLF=ON] -P command_line.cmake
# ENGINE may be a list: a command that runs the program (wine64;vorpel.exe).
# With CRLF=ON the output may end its lines in CR LF (a Windows build).
if(NOT ENGINE OR NOT VERSION)
  message(FATAL_ERROR "usage: cmake -DENGINE=PATH -DVERSION=X.Y.Z [-DCRLF=ON] -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

set(failures 0)
set(help_text "")

# check(ARGS STATUS OUT_REGEX ERR_REGEX): ARGS is a ;-list (empty: none);
# each regex must match the whole of that stream.
function(check args status out_re err_re)
  execute_process(COMMAND ${ENGINE} ${args}
    INPUT_FILE ${CMAKE_CURRENT_LIST_DIR}/command_line_input.txt
    RESULT_VARIABLE got_status OUTPUT_VARIABLE out ERROR_VARIABLE err
    TIMEOUT 60)
  if(CRLF)
    string(REPLACE "\r\n" "\n" out "${out}")
    string(REPLACE "\r\n" "\n" err "${err}")
  endif()
  set(problems "")
  if(NOT got_status STREQUAL status)
    list(APPEND problems "exit status ${got_status}, expected ${status}")
  endif()
  if(NOT out MATCHES "^${out_re}$")
    list(APPEND problems "standard output does not match ^${out_re}$")
  endif()
  if(NOT err MATCHES "^${err_re}$")
    list(APPEND problems "standard error does not match ^${err_re}$")
  endif()
  if(problems)
    string(REPLACE ";" "\n  " problems "${problems}")
    message(SEND_ERROR "vorpel ${args}:\n  ${problems}\n"
      "standard output:\n${out}\nstandard error:\n${err}")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
  set(last_err "${err}" PARENT_SCOPE)
endfunction()

string(REPLACE "." "\\." version_re "${VERSION}")
# The usage text: the arguments, both protocols, the benchmark and where the
# documentation is, in its lines.
set(usage "Usage: vorpel \\[bench \\| --help \\| --version\\]\n.*xboard.*UCI.*\n  bench .*\n  --help .*\n  --version .*man 6 vorpel.*\n")

check(--help 0 "${usage}" "")
set(help_out "${last_out}")
check(-h 0 "${usage}" "")
if(NOT last_out STREQUAL help_out)
  message(SEND_ERROR "vorpel -h prints other text than vorpel --help")
endif()
check(--version 0 "Vorpel ${version_re}\n" "")

# An argument not known, and a known one followed by another: one error line
# (naming the unknown argument, or saying that only one is allowed), then the
# usage text, all on standard error; the engine never starts, so the input's
# "uci" is not answered. An unknown first argument is named whatever follows.
# Each case: the arguments, then the error line after "vorpel: ".
foreach(case "--bogus:unknown argument '--bogus'" "help:unknown argument 'help'"
             "-v:unknown argument '-v'" "a.b:unknown argument 'a.b'"
             "--bogus bench:unknown argument '--bogus'"
             "bench extra:only one argument is allowed, but 'extra' follows 'bench'"
             "--help --version:only one argument is allowed, but '--version' follows '--help'"
             "--version bench:only one argument is allowed, but 'bench' follows '--version'"
             "bench bench x:only one argument is allowed, but 'bench' follows 'bench'")
  string(REGEX MATCH "^([^:]*):(.*)$" _ "${case}")
  separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
  set(error "vorpel: ${CMAKE_MATCH_2}")
  string(REGEX REPLACE "([][.*+?^$()|\\\\])" "\\\\\\1" error_re "${error}")
  check("${args}" 2 "" "${error_re}\n\n${usage}")
  if(NOT last_err STREQUAL "${error}\n\n${help_out}")
    message(SEND_ERROR "vorpel ${args}: the error is not followed by the --help text")
  endif()
endforeach()

# No argument: the engine itself, reading its commands.
check("" 0 "id name Vorpel v\\.063\n.*uciok\n" "")
