# Fails when code outside src/platform/ reaches the host directly: curses,
# POSIX or filesystem headers, or calls that open, list, stat, remove or
# rename host files, read the environment or start programs. Tests are
# left out: they prepare host files for the drives they map.
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
set(forbidden
  "#include[ \t]*<(n?curses|unistd|fcntl|dirent|sys/[a-z]+|filesystem|fstream)(\\.h)?>"
  "(^|[^A-Za-z0-9_.>])(getenv|fopen|freopen|opendir|popen|system|execv[a-z]*|fork|unlink|rename|mkdir|rmdir|chdir|lstat|stat)\\("
  "std::(filesystem|ifstream|ofstream|fstream)"
  "::open[ \t]*\\(")
set(found "")
foreach(source ${sources})
  if(source MATCHES "/src/platform/" OR source MATCHES "_test\\.cpp$" OR source MATCHES "test_support")
    continue()
  endif()
  foreach(pattern ${forbidden})
    file(STRINGS ${source} hits REGEX "${pattern}")
    foreach(hit ${hits})
      string(STRIP "${hit}" hit)
      string(APPEND found "\n  ${source}: ${hit}")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "host access outside src/platform/:${found}")
endif()
